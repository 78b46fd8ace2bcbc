// Table > Empty, Delete and Rename Table; the table list's Open Table Separately; Options >
// Configuration.

#include "viewer/ui/main_window.h"

#include "engine/errors.h"
#include "framework/data_grid.h"
#include "viewer/engine_configuration.h"
#include "viewer/lang_message.h"
#include "viewer/status_texts.h"
#include "viewer/table_maintenance.h"
#include "viewer/ui/trename_form.h"
#include "viewer/ui/tseparat_form.h"
#include "viewer/ui/tspecial_form.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>

namespace {

// A maintenance failure: in English the engine's message alone, in Ukrainian `ukrainian` before it.
void tellMaintenanceFailure(const char* ukrainian, const engine::DbError& error)
{
    const QString message = error.error().displayText();
    LangMessage(LangMessageKind::Error, message, viewer::engineFailureText(QString::fromUtf8(ukrainian), message, true));
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

} // namespace

void TForm1::buildMaintenance()
{
    m_renameForm = new TRenameForm(this);
    m_separatForm = new TSeparatForm(this);
    // Builds an EngineConfiguration for each path requested, so the session is consulted at that
    // moment and not when the form is made.
    m_specialForm = new TSpecialForm(
        [this](const QString& path) { return viewer::EngineConfiguration(m_session).entries(path); }, this);

    m_configuration = new QAction(this);
    m_configuration->setObjectName(QStringLiteral("NBDE"));
    // Both insertions go before m_systemTables, which therefore has to be in the Options menu
    // already. The order becomes Configuration, separator, m_systemTables.
    m_menus.options->insertAction(m_systemTables, m_configuration);
    m_menus.options->insertSeparator(m_systemTables);

    m_listPopup = new QMenu(this);
    m_listPopup->setObjectName(QStringLiteral("ListPopup"));
    m_openSeparately = m_listPopup->addAction(QString());
    m_openSeparately->setObjectName(QStringLiteral("NSeparat"));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    // With WidgetShortcut the key works only while ListBox1 itself has the focus, so Delete
    // pressed in a grid or an edit field does not reach the table. The test of the action's state
    // holds the key to the same rule as the menu.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), ListBox1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (m_deleteTable->isEnabled())
            deleteTableClick();
    });
    connect(m_emptyTable, &QAction::triggered, this, &TForm1::emptyTableClick);
    connect(m_deleteTable, &QAction::triggered, this, &TForm1::deleteTableClick);
    connect(m_renameTable, &QAction::triggered, this, &TForm1::renameTableClick);
    connect(m_configuration, &QAction::triggered, this, &TForm1::configurationClick);
    connect(m_openSeparately, &QAction::triggered, this, &TForm1::openSeparatelyClick);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, &TForm1::tableListMenu);
}

void TForm1::retranslateMaintenance()
{
    m_configuration->setText(tr("&Configuration..."));
    m_openSeparately->setText(tr("Open Table &Separately"));
}

// The first test covers ".dbf" as well, since it contains ".db". So "orders.dbf" can be renamed,
// "notes.txt" cannot, and a plain "orders" can unless the database is an Access one.
bool TForm1::renameEnabled() const
{
    // File tables of the Paradox and dBase kinds, and the engine's own tables (listed by name).
    if (m_tableName.toLower().contains(QStringLiteral(".db")))
        return true;
    return m_database && m_database->kind() != viewer::DatabaseKind::Access && !m_tableName.contains(QLatin1Char('.'));
}

// An empty name closes the window whatever table it shows; any other name closes it only if it
// shows that table.
void TForm1::closeSeparateWindow(const QString& table)
{
    if (!m_separatForm || (!table.isEmpty() && !viewer::sameTable(m_separatForm->tableName(), table)))
        return;
    m_separatForm->close();
    m_separatForm->closeTable();
}

// Releases the table in both windows before the database changes it. The bookmark has to be read
// before closeTable. The state returned is meant for restoreAfterMaintenance.
TForm1::TableState TForm1::closeForMaintenance()
{
    TableState state;
    state.open = m_table && m_table->active();
    if (state.open)
        state.bookmark = m_table->bookmark();
    closeSeparateWindow(m_tableName);
    closeTable();
    return state;
}

// A table that was closed before stays closed, and the bookmark is applied only if the table could
// be opened.
void TForm1::restoreAfterMaintenance(TableState& state)
{
    if (state.open && OpeningTable())
        SetBM(m_table.get(), state.bookmark);
}

void TForm1::emptyTableClick()
{
    if (!m_database || m_tableName.isEmpty())
        return;
    if (!LangMessage(LangMessageKind::Question,
                     QStringLiteral("All records from table ") + quoted(m_tableName) +
                         QStringLiteral(" will be deleted. Do you wish to continue?"),
                     QStringLiteral("Всі записи з таблиці ") + quoted(m_tableName) + QStringLiteral(" буде стерто. Продовжити?")))
        return;
    TableState state = closeForMaintenance();
    bool emptied = false;
    try {
        m_database->emptyTable(m_tableName);
        emptied = true;
    } catch (const engine::DbError& error) {
        tellMaintenanceFailure("Не можу очистити таблицю.", error);
    }
    // Comes after a failure as well, so a table that was open is opened again in both cases.
    restoreAfterMaintenance(state);
    if (emptied)
        SetFieldsIndexes();
}

void TForm1::deleteTableClick()
{
    if (!m_database || m_tableName.isEmpty())
        return;
    if (!LangMessage(LangMessageKind::Question,
                     QStringLiteral("Table ") + quoted(m_tableName) + QStringLiteral(" will be deleted. Do you wish to continue?"),
                     QStringLiteral("Таблицю ") + quoted(m_tableName) + QStringLiteral(" буде знищено. Продовжити?")))
        return;
    // No state is remembered here, because a deleted table has no record to go back to.
    closeSeparateWindow(m_tableName);
    closeTable();
    try {
        m_database->deleteTable(m_tableName);
    } catch (const engine::DbError& error) {
        tellMaintenanceFailure("Не можу знищити таблицю.", error);
        return;
    }
    // The name goes first, so that the refresh and the page change below no longer work with the
    // deleted table.
    m_tableName.clear();
    setTableCommands(false);
    ClearFieldsIndexes();
    refreshView();
    pageChanged();
}

void TForm1::renameTableClick()
{
    if (!m_database || m_tableName.isEmpty() || !renameEnabled())
        return;
    QStringList listed;
    for (int row = 0; row < ListBox1->count(); ++row)
        listed << ListBox1->item(row)->text();
    m_renameForm->setTable(m_tableName, listed);
    if (m_renameForm->exec() != QDialog::Accepted)
        return;
    // The table is closed only after the form was accepted, so a cancel leaves the open grid and
    // its record undisturbed.
    TableState state = closeForMaintenance();
    try {
        // Uses the name renameTable returns and not the text typed. If the call throws, the
        // assignment does not take place and the table is opened again under its old name.
        m_tableName = m_database->renameTable(m_tableName, m_renameForm->newName());
    } catch (const engine::DbError& error) {
        tellMaintenanceFailure("Не можу перейменувати таблицю.", error);
        restoreAfterMaintenance(state);
        return;
    }
    // The new name is already in m_tableName here, so the refresh and the reopening both go by it.
    refreshView();
    restoreAfterMaintenance(state);
    SetFieldsIndexes();
    pageChanged();
}

void TForm1::tableListMenu(const QPoint& at)
{
    // Qt gives the position of a scrolling widget's menu in viewport coordinates, which is what
    // itemAt expects and why the viewport does the mapping below.
    QListWidgetItem* item = ListBox1->itemAt(at);
    // The selected table is in the main grid already: no popup over it.
    if (!item || item->isSelected())
        return;
    // popup() returns at once, so the name is kept in a member until openSeparatelyClick reads it.
    m_popupTable = item->text();
    m_listPopup->popup(ListBox1->viewport()->mapToGlobal(at));
}

void TForm1::openSeparatelyClick()
{
    if (!m_database || m_popupTable.isEmpty())
        return;
    // Above the main window's grid: the page control's left edge and width, from the screen's top
    // down to the grid's rows.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    const QPoint pages = PageControl1->mapToGlobal(QPoint(0, 0));
    const int gridTop = DBGrid1->viewport()->mapToGlobal(QPoint(0, 0)).y();
    // With the screen's top at 0 and the grid's rows starting at 300 the window is 300 high. If
    // they start at 40, because the main window sits near the top, the minimum of 60 applies and
    // the window covers the first rows.
    m_separatForm->setGeometry(pages.x(), screen.top(), PageControl1->width(), std::max(60, gridTop - screen.top()));
    m_separatForm->setTable(m_database.get(), m_popupTable);
    // show() has no effect on a window that is already visible, so in that case the newly set
    // table is opened by a direct call.
    if (m_separatForm->isVisible())
        m_separatForm->openTable();
    else
        m_separatForm->show();
    m_separatForm->raise();
}

void TForm1::configurationClick()
{
    m_specialForm->setCodePages({m_settings.oemCodePage, m_settings.ansiCodePage});
    if (m_specialForm->exec() != QDialog::Accepted)
        return;
    const viewer::CodePagePair chosen = m_specialForm->codePages();
    // Accepting the form with the same pair ends here, so codePagesChosen is set only when the
    // pair really changed.
    if (chosen == viewer::CodePagePair{m_settings.oemCodePage, m_settings.ansiCodePage})
        return;
    // Tables opened from now on read with the pair chosen.
    m_settings.oemCodePage = chosen.oem;
    m_settings.ansiCodePage = chosen.ansi;
    m_settings.codePagesChosen = true;
}
