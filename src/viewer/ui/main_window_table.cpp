/*
 * Opens, sorts, filters and closes the table shown in the main window. OpeningTable gets a new
 * table from m_database, closes the old one, binds the new one to DBGrid1 through m_tableModel and
 * m_tableSource, and ends in tableOpened, which enables the controls. closeTable detaches and
 * destroys the table, and tableClosed puts the controls back to their idle state. The filter
 * handlers all lead to filterRoutine, which takes the state of FilterBtn as the one to apply.
 * Engine errors are caught here and shown to the user instead of leaving the handlers.
 */
#include "viewer/ui/main_window.h"

#include "core/message_service.h"
#include "engine/errors.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/lang_message.h"
#include "viewer/window_geometry.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/record_navigator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Item data that marks the primary index when it has no name of its own; indexChosen turns it back
// into an empty index name.
const QString kPrimaryKeyItem = QStringLiteral("<primary>");

// Characters a column shows of a field of each kind, as the grid sizes its columns.
int displayCharacters(const engine::Field& field)
{
    using engine::FieldKind;
    // An Alpha field counts its declared size, held within 1 to 64: size 200 gives 64 and size 0
    // gives 1. The other kinds have fixed counts, with 10 for a kind not listed.
    switch (field.kind()) {
    case FieldKind::Alpha: return std::clamp(field.size(), 1, 64);
    case FieldKind::Short: return 6;
    case FieldKind::LongInt:
    case FieldKind::AutoInc: return 11;
    case FieldKind::Number:
    case FieldKind::Money: return 16;
    case FieldKind::Logical: return 5;
    case FieldKind::Date:
    case FieldKind::Time: return 10;
    case FieldKind::Timestamp: return 18;
    default: return 10;
    }
}

} // namespace

GridLayout TForm1::columnsFor(const engine::Cursor& dataset, DataGrid* grid) const
{
    GridLayout layout;
    const QFontMetrics text(grid->font());
    const QFontMetrics title(grid->horizontalHeader()->font());
    // The loop calls fieldCount() and field() through a non-const reference, but reads just names,
    // kinds and sizes.
    auto& cursor = const_cast<engine::Cursor&>(dataset);
    for (int i = 0; i < cursor.fieldCount(); ++i) {
        const engine::Field& field = cursor.field(i);
        // Text varies in glyph width, so Alpha uses the font's average; the other kinds are
        // measured by the width of a digit.
        const int character = field.kind() == engine::FieldKind::Alpha ? text.averageCharWidth()
                                                                       : text.horizontalAdvance(QLatin1Char('0'));
        // The wider of contents and heading wins, plus 12 pixels. A Short with 8-pixel digits
        // needs 6 * 8 = 48, so its column is 60 wide unless the field name is wider than 48.
        const int width = std::max(displayCharacters(field) * character, title.horizontalAdvance(field.name())) + 12;
        layout << GridColumn{field.name(), field.name(), width, true, {}};
    }
    return layout;
}

// Returns false when the prompt is cancelled and leaves *password untouched, so callers must test
// the result before using it.
bool TForm1::askAdminPassword(QString* password) const
{
    const PromptAnswer answer = pideClave(applicationTitle(),
                                          languageText(QStringLiteral("Password of the user ADMIN:"),
                                                       QStringLiteral("Пароль користувача ADMIN:")));
    if (!answer.accepted)
        return false;
    *password = answer.text;
    return true;
}

// Returns true at once if a table is already active, without comparing its name with m_tableName;
// to switch tables, the current one must be closed first. Returns false without a database or a
// table name, or when the engine refuses to open the table.
bool TForm1::OpeningTable()
{
    if (!m_database || m_tableName.isEmpty())
        return false;
    if (m_table && m_table->active())
        return true;
    // The new table is opened into a local, so m_table is replaced only after the open has
    // succeeded.
    std::unique_ptr<viewer::ViewerTable> opened;
    {
        QLabel* panel = m_status[0];
        const QString before = panel->text();
        panel->setText(tr("Opening table..."));
        // Paints the message now, because openTable runs before control returns to the event loop,
        // where a normal update would be drawn.
        panel->repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            opened = m_database->openTable(m_tableName);
        } catch (const engine::DbError& error) {
            // Each setOverrideCursor needs its own restore, so both the failure and the success
            // path do it. Here it comes before the message, which would otherwise appear under the
            // wait cursor.
            QApplication::restoreOverrideCursor();
            panel->setText(before);
            Edit1->clear();
            if (PageControl1->currentWidget() == TabSheet1)
                setStatus(1, {});
            // No list item stays selected after a failure, so the list doesn't point at a table
            // that isn't open.
            ListBox1->setCurrentItem(nullptr);
            ListBox1->clearSelection();
            viewer::tellEngineFailure(QStringLiteral("Error occured while opening table."),
                                      QStringLiteral("Помилка відкриття таблиці."), error.error().displayText());
            return false;
        }
        QApplication::restoreOverrideCursor();
        panel->setText(before);
    }
    // An inactive table may still be held in m_table. Closing it detaches the source and resets
    // the controls before the new table takes its place; without one this does nothing.
    closeTable();
    m_table = std::move(opened);
    bindTableEvents(*m_table);
    // The layout is built from the new table's fields and set before the source is attached, so
    // the columns are in place when the data arrives.
    m_tableModel->setLayout(columnsFor(*m_table, DBGrid1));
    m_tableSource.setDataSet(m_table.get());
    DBNavigator1->setWritable(!m_table->isReadOnly());
    tableOpened();
    return true;
}

namespace {

// Holds pointers to string literals, which live as long as the program, so the event handlers can
// keep a copy.
struct FailureLines {
    const char* english;
    const char* ukrainian;
};
constexpr FailureLines kPostError{"Post error.", "Помилка збереження."};
constexpr FailureLines kEditError{"Edit error.", "Помилка редагування."};
constexpr FailureLines kDeleteError{"Delete error.", "Помилка вилучення."};
constexpr FailureLines kRefreshError{"Refresh failed.", "Помилка обновлення."};

} // namespace

// Shows the failure in both languages, then reads the table's read-only state again for the
// navigator. The table may be gone, hence the check on m_table.
void TForm1::tellRecordFailure(const char* english, const char* ukrainian, const engine::DbError& error)
{
    viewer::tellEngineFailure(QString::fromUtf8(english), QString::fromUtf8(ukrainian), error.error().displayText());
    // A refused write leaves the table read-only from now on.
    if (m_table)
        DBNavigator1->setWritable(!m_table->isReadOnly());
}

// handler() builds one callback per message pair, copying the pair into it. Each error callback
// tells the user first and then answers Abort. The callbacks capture this window, so they must not
// be called after it is destroyed.
void TForm1::bindTableEvents(viewer::ViewerTable& table)
{
    const auto handler = [this](FailureLines lines) {
        return [this, lines](engine::Table&, const engine::DbError& error) {
            tellRecordFailure(lines.english, lines.ukrainian, error);
            return engine::ErrorAction::Abort;
        };
    };
    table.events.onPostError = handler(kPostError);
    table.events.onEditError = handler(kEditError);
    table.events.onDeleteError = handler(kDeleteError);
    table.events.afterScroll = [this](engine::Table&) { DBNavigator1->updateButtons(); };
}

// Picks the message by the navigator button that failed; a button without a case of its own is
// reported as an edit error.
void TForm1::navigatorFailure(int button, const engine::DbError& error)
{
    switch (button) {
    case RecordNavigator::Delete: tellRecordFailure(kDeleteError.english, kDeleteError.ukrainian, error); break;
    case RecordNavigator::Post: tellRecordFailure(kPostError.english, kPostError.ukrainian, error); break;
    case RecordNavigator::Refresh: tellRecordFailure(kRefreshError.english, kRefreshError.ukrainian, error); break;
    default: tellRecordFailure(kEditError.english, kEditError.ukrainian, error); break;
    }
}

// Needs m_table set and open, since it reads the record count and moves to the first record.
// OpeningTable calls it last, when the model and the source are already bound.
void TForm1::tableOpened()
{
    m_tableSearch.reset();
    showSearchCommands();
    setShade(DBGrid1, true);
    DBGrid1->setEnabled(true);
    m_gridRowHeight = DBGrid1->verticalHeader()->defaultSectionSize();
    TabSheet1->setEnabled(true);
    TabSheet4->setEnabled(true);
    // While the Queries page is in front, the status text and grid commands are left to that page.
    const bool queries = PageControl1->currentWidget() == TabSheet4;
    if (!queries) {
        setStatus(2, m_tableName);
        showGridCommands(true);
    }
    m_sortLabel->setEnabled(true);
    m_filterLabel->setEnabled(true);
    Edit1->setEnabled(true);
    setShade(Edit1, true);
    m_refreshTable->setEnabled(true);
    ROBtn->setChecked(false);
    MultiBtn->setChecked(false);
    if (PageControl1->currentWidget() == TabSheet1) {
        SetNumber(viewer::CountKind::Records, m_table->recordCount());
        ROBtn->setEnabled(true);
        MultiBtn->setEnabled(true);
    }
    m_keyboardEdit->setEnabled(true);
    m_multiSelecting->setEnabled(true);
    m_closeTable->setEnabled(true);
    applyAutoWidth();
    fillIndexSelector();
    selectListItem(listedTableName());
    m_table->first();
    SetFieldsIndexes();
    showNumericFieldsCommand();
    viewersTableOpened();
}

void TForm1::applyAutoWidth()
{
    applyAutoWidth(DBGrid1, m_tableModel);
}

// Fits the window to the columns of the given grid. Nothing is resized when the option is off or
// the window is maximized.
void TForm1::applyAutoWidth(DataGrid* grid, TableModel* model)
{
    QList<int> widths;
    for (int column = 0; column < model->columnCount(); ++column)
        widths << grid->columnWidth(column);
    const int needed = viewer::neededGridWidth(widths);
    if (!m_autowidth->isChecked() || isMaximized())
        return;
    // Without a screen to ask, the window's present width serves as the limit.
    const int screenWidth = screen() ? screen()->availableGeometry().width() : width();
    const viewer::AutoWidth result = viewer::autoWidth(needed, grid->width(), width(), screenWidth);
    // Set before resize(), because the resize event can be delivered inside that call.
    if (result.recentre)
        m_recentreOnResize = true;
    if (result.windowWidth != width())
        resize(result.windowWidth, height());
}

// Row 0 is the default order and carries no data. The other rows carry their index name, except an
// unnamed primary index, which carries kPrimaryKeyItem.
void TForm1::fillIndexSelector()
{
    ComboBox1->clear();
    ComboBox1->setEnabled(true);
    setShade(ComboBox1, true);
    ComboBox1->addItem(tr("<Default>"));
    const viewer::TableStructure structure = m_table->structure();
    for (const viewer::ViewerIndex& index : structure.indexes) {
        if (index.name.isEmpty() && index.primary)
            ComboBox1->addItem(tr("<Primary Key>"), kPrimaryKeyItem);
        else
            ComboBox1->addItem(index.name, index.name);
    }
    ComboBox1->setCurrentIndex(0);
}

void TForm1::indexChosen(int item)
{
    if (!m_table || !m_table->active())
        return;
    // Row 0, and -1 for an empty box, give an empty name, and so does kPrimaryKeyItem on the next
    // lines. A row with the data "ByDate" passes "ByDate" to the table.
    const QString name = item <= 0 ? QString() : ComboBox1->itemData(item).toString();
    try {
        m_table->setIndexName(name == kPrimaryKeyItem ? QString() : name);
    } catch (const engine::DbError& error) {
        viewer::tellEngineFailure(QStringLiteral("Cannot index table."), QStringLiteral("Не можу індексувати таблицю."),
                                  error.error().displayText());
        // After a refused index, both the box and the table go back to the default order. A second
        // failure is swallowed, as the user has already been told.
        ComboBox1->setCurrentIndex(0);
        try {
            m_table->setIndexName({});
        } catch (const engine::DbError&) {
        }
    }
}

viewer::FilterOptions TForm1::filterOptions() const
{
    // Both options are the opposite of their menu items: a checked item gives false.
    return {!m_caseSensitive->isChecked(), !m_partialCompare->isChecked()};
}

// With the filter off nothing needs doing, since filterRoutine reads the options afresh when it is
// next switched on.
void TForm1::filterOptionToggled()
{
    if (m_table && m_table->active() && FilterBtn->isChecked())
        filterRoutine();
}

// Filtering is offered only while the text names a field of the table. An edit also ends a running
// filter, so the grid never shows rows chosen by a text that is no longer in the box.
void TForm1::filterTextEdited(const QString& text)
{
    const bool offered = m_table && viewer::FilterExpression::namesField(text, m_table->fieldNames());
    FilterBtn->setEnabled(offered);
    m_filtering->setEnabled(offered);
    if (m_table && m_table->filtered()) {
        m_table->setFiltered(false);
        m_fieldOpForm->clearResults();
    }
    if (FilterBtn->isChecked()) {
        FilterBtn->setChecked(false);
        m_filtering->setChecked(false);
        // FilterBtn is unchecked by now, so this call switches filtering off and refreshes the
        // record count.
        filterRoutine();
    }
}

void TForm1::filterReturnPressed()
{
    // The enabled state of FilterBtn stands for the check made in filterTextEdited, so Return
    // can't apply a text that names no field.
    if (!FilterBtn->isEnabled())
        return;
    FilterBtn->setChecked(true);
    m_filtering->setChecked(true);
    filterRoutine();
}

void TForm1::filteringMenuClick()
{
    // The menu item has already toggled; its state must reach FilterBtn first, because
    // filterRoutine reads only the button.
    FilterBtn->setChecked(m_filtering->isChecked());
    filterRoutine();
}

// Applies the state of FilterBtn to the table: sets the text if checked, switches the filter, then
// brings the menu item and the record count into line.
void TForm1::filterRoutine()
{
    if (!m_table || !m_table->active())
        return;
    if (FilterBtn->isChecked()) {
        try {
            m_table->setFilterText(Edit1->text(), filterOptions());
        } catch (const engine::DbError& error) {
            const QString message = error.error().displayText();
            LangMessage(LangMessageKind::Error, message,
                        viewer::engineFailureText(QStringLiteral("Неправильна умова фільтру."), message, true));
            // Unchecking the button makes the setFiltered call below switch the filter off.
            // filterTextEdited enables both commands again once the text names a field.
            FilterBtn->setChecked(false);
            FilterBtn->setEnabled(false);
            m_filtering->setChecked(false);
            m_filtering->setEnabled(false);
            Edit1->setFocus();
        }
    }
    try {
        m_table->setFiltered(FilterBtn->isChecked());
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText(), applicationTitle());
    }
    m_filtering->setChecked(FilterBtn->isChecked());
    m_fieldOpForm->clearResults();
    SetNumber(viewer::CountKind::Records, m_table->recordCount());
}

// Cells become editable only with an open table that isn't read-only, even when the command is
// checked.
void TForm1::keyboardEditToggled(bool on)
{
    m_keyboardEdit->setChecked(on);
    DBGrid1->setCellEditing(on && m_table && !m_table->isReadOnly());
    if (MultiBtn->isChecked())
        multiSelectingToggled(true);
}

void TForm1::multiSelectingToggled(bool on)
{
    m_multiSelecting->setChecked(on);
    if (on) {
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    } else {
        DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
        // With multiple selection off, ROBtn decides whether a click selects a single cell or the
        // whole row.
        DBGrid1->setSelectionBehavior(ROBtn->isChecked() ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    }
}

void TForm1::closeTable()
{
    if (!m_table)
        return;
    // The source is given a bare pointer to the table, so it must let go before reset() destroys
    // the table. tableClosed runs last, so the code it calls finds m_table already empty.
    m_tableSource.setDataSet(nullptr);
    m_tableModel->setLayout({});
    m_table.reset();
    tableClosed();
}

void TForm1::tableClosed()
{
    showSearchCommands();
    if (PageControl1->currentWidget() != TabSheet4)
        setStatus(2, {});
    ComboBox1->clear();
    ComboBox1->setEnabled(false);
    setShade(ComboBox1, false);
    TabSheet1->setEnabled(false);
    setShade(DBGrid1, false);
    for (QAction* action : {m_refreshTable, m_closeTable, m_keyboardEdit, m_multiSelecting, m_filtering}) {
        action->setChecked(false);
        action->setEnabled(false);
    }
    {
        // Blocking the signals keeps the toggle handlers from running during the reset; the grid's
        // editing and selection are set directly below instead.
        const QSignalBlocker blockRO(ROBtn);
        const QSignalBlocker blockMulti(MultiBtn);
        ROBtn->setChecked(false);
        MultiBtn->setChecked(false);
    }
    DBGrid1->setCellEditing(false);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ROBtn->setEnabled(false);
    MultiBtn->setEnabled(false);
    FilterBtn->setChecked(false);
    FilterBtn->setEnabled(false);
    m_sortLabel->setEnabled(false);
    m_filterLabel->setEnabled(false);
    Edit1->clear();
    Edit1->setEnabled(false);
    setShade(Edit1, false);
    if (PageControl1->currentWidget() == TabSheet1)
        setStatus(1, {});
    DBNavigator1->updateButtons();
    ClearFieldsIndexes();
    m_fieldOpForm->clearResults();
    showNumericFieldsCommand();
    showDataCommands();
    viewersTableClosed();
}
