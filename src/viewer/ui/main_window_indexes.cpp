// The Indexes page's commands: adding and deleting an index of the table chosen.

#include "viewer/ui/main_window.h"

#include "engine/errors.h"
#include "viewer/index_rules.h"
#include "viewer/lang_message.h"
#include "viewer/status_texts.h"
#include "viewer/viewer_table.h"
#include "viewer/ui/tenter_form.h"
#include "viewer/ui/treind_form.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Column numbers of StringGrid2, counted from 0, so the order here has to be the order in the
// grid.
enum IndexColumn { IndexName, IndexFields, IndexPrimary };

// Gives an empty text for row -1, which Qt reports when no cell is current, and for a cell without
// an item. Callers then need to test for empty text only.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = row >= 0 ? grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// Insert and Delete in the grid.
class IndexGridKeys : public QObject {
public:
    IndexGridKeys(QObject* parent, std::function<void()> insert, std::function<void()> remove)
        : QObject(parent), m_insert(std::move(insert)), m_remove(std::move(remove))
    {
    }

protected:
    // Returning true ends the event here, so the grid does not act on the two keys itself; other
    // events go on to it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Insert) {
                m_insert();
                return true;
            }
            if (key == Qt::Key_Delete) {
                m_remove();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_insert;
    std::function<void()> m_remove;
};

} // namespace

void TForm1::buildIndexCommands()
{
    connect(AddIndBtn, &QToolButton::clicked, this, &TForm1::AddIndBtnClick);
    connect(DelIndBtn, &QToolButton::clicked, this, &TForm1::DelIndBtnClick);
    // The signal gives the row first and the slot takes the column first, so the lambda swaps
    // them.
    connect(StringGrid2, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { StringGrid2SelectCell(column, row); });
    // The filter is a child of the grid and is deleted with it. The Delete key asks the button's
    // state first, so it cannot reach an index for which StringGrid2SelectCell has turned the
    // button off.
    StringGrid2->installEventFilter(new IndexGridKeys(
        StringGrid2, [this] { AddIndBtnClick(); },
        [this] {
            if (DelIndBtn->isEnabled())
                DelIndBtnClick();
        }));
}

// Deleting is offered only for a row that names an index and is not marked "+" in the IndexPrimary
// column, so a primary index cannot be deleted from here.
void TForm1::StringGrid2SelectCell(int column, int row)
{
    Q_UNUSED(column);
    DelIndBtn->setEnabled(!cellText(StringGrid2, row, IndexName).isEmpty() &&
                          cellText(StringGrid2, row, IndexPrimary) != QLatin1String("+"));
}

// Makes the form on first use and keeps it. The form works through the callbacks set here: askName
// fetches a name and addIndex creates the index while the form is still open.
TReindForm* TForm1::reindForm()
{
    if (!m_reindForm) {
        m_reindForm = new TReindForm(this);
        m_reindForm->askName = [this] { return askIndexName(); };
        m_reindForm->addIndex = [this](const viewer::NewIndex& index) { return addIndexNow(index); };
        m_reindForm->openHelp = [this](const QString& topic) {
            if (openHelp)
                openHelp(topic);
        };
    }
    return m_reindForm;
}

void TForm1::AddIndBtnClick()
{
    if (!m_database || m_tableName.isEmpty())
        return;
    viewer::TableStructure structure;
    try {
        // A table object that exists answers for itself; otherwise the database looks the
        // structure up by name. A failure ends the command without a message.
        structure = m_table ? m_table->structure() : m_database->structure(m_tableName);
    } catch (const engine::DbError&) {
        return;
    }
    // Has to come before the form runs, because addIndexNow closes the table and its position and
    // values could not be read afterwards.
    IndexChangeReturn back = rememberForIndexChange();
    TReindForm* form = reindForm();
    form->setTable(viewer::indexTableKind(m_database->kind(), listedTableName()), structure);
    form->exec();
    reopenAfterIndexChange(back);
}

// Called by the form through its addIndex callback. It leaves the table closed after success and
// failure alike; AddIndBtnClick opens it again once the form is done. The result tells the form
// whether the index was made.
bool TForm1::addIndexNow(const viewer::NewIndex& index)
{
    const QString table = listedTableName();
    closeTable();
    try {
        m_database->addIndex(table, index);
    } catch (const engine::DbError& error) {
        const QString message = error.error().displayText();
        LangMessage(LangMessageKind::Error, message,
                    viewer::engineFailureText(QStringLiteral("Не можу створити індекс."), message, true));
        SetFieldsIndexes();
        return false;
    }
    return true;
}

// Keeps the place in two ways: as a bookmark and as the current record's values by field name, for
// the case that a new primary key makes the bookmark useless. A closed or empty table leaves the
// values empty, which later skips the search by key.
TForm1::IndexChangeReturn TForm1::rememberForIndexChange() const
{
    IndexChangeReturn back;
    back.wasOpen = m_table && m_table->active();
    if (back.wasOpen && !m_table->isEmpty()) {
        back.bookmark = m_table->bookmark();
        for (int i = 0; i < m_table->fieldCount(); ++i)
            back.values.insert(m_table->field(i).name(), m_table->field(i).value());
    }
    return back;
}

// Brings the table back to the open or closed state it had, then to its record. If no index was
// added the table was not closed, and it is not opened again.
void TForm1::reopenAfterIndexChange(IndexChangeReturn& back)
{
    if (back.wasOpen && !m_table)
        OpeningTable();
    else if (!back.wasOpen && m_table)
        closeTable();
    SetFieldsIndexes();
    SetBM(m_table.get(), back.bookmark);
    if (!m_table || !m_table->active() || back.values.isEmpty())
        return;
    // Rows given new ids by a new primary key are found by it.
    const viewer::TableStructure structure = m_table->structure();
    // Only the first index is tested, so the search relies on a primary index being listed first.
    if (structure.indexes.isEmpty() || !structure.indexes.first().primary)
        return;
    QStringList keyFields = structure.indexes.first().fields.split(QLatin1Char(';'));
    QVariantList keyValues;
    bool here = true;
    for (const QString& field : keyFields) {
        keyValues << back.values.value(field);
        here = here && m_table->field(field).value() == back.values.value(field);
    }
    if (!here)
        m_table->locate(keyFields, keyValues);
}

void TForm1::DelIndBtnClick()
{
    if (!m_database || m_tableName.isEmpty())
        return;
    // The name read now is the one deleted, whatever the grid shows after it is filled again.
    const int row = StringGrid2->currentRow();
    const QString name = cellText(StringGrid2, row, IndexName);
    if (name.isEmpty())
        return;
    if (!LangMessage(LangMessageKind::Question, QStringLiteral("Delete index \"%1\"?").arg(name),
                     QStringLiteral("Вилучити індекс \"%1\"?").arg(name)))
        return;
    IndexChangeReturn back = rememberForIndexChange();
    const QString table = listedTableName();
    closeTable();
    SetFieldsIndexes();
    // Puts the selection back on the row chosen, after the grid has been filled again.
    StringGrid2->setCurrentCell(row, IndexName);
    bool deleted = false;
    try {
        m_database->deleteIndex(table, name);
        deleted = true;
    } catch (const engine::DbError& error) {
        const QString message = error.error().displayText();
        LangMessage(LangMessageKind::Error, message,
                    viewer::engineFailureText(QStringLiteral("Не можу вилучити індекс."), message, true));
    }
    // Runs after a failure too, so the table is open again either way if it was open before.
    reopenAfterIndexChange(back);
    if (deleted && m_table) {
        // The search starts at 1, so item 0 stays even if its text equals the index name.
        for (int item = 1; item < ComboBox1->count(); ++item) {
            if (ComboBox1->itemText(item) == name) {
                ComboBox1->removeItem(item);
                break;
            }
        }
    }
    StringGrid2->setFocus();
}

// No value means the form was cancelled, as distinct from an accepted text. The index form, if it
// has been made, is the parent, so the name form opens over it and not behind it.
std::optional<QString> TForm1::askIndexName()
{
    TEnterForm nameForm(m_reindForm ? static_cast<QWidget*>(m_reindForm) : this);
    nameForm.setObjectName(QStringLiteral("IndexNameForm"));
    nameForm.setWindowTitle(tr("Save index as"));
    nameForm.setLabelText(tr("Index name:"));
    nameForm.setButtonTexts(tr("&OK"), tr("&Cancel"));
    nameForm.setText(QString());
    nameForm.openHelp = openHelp;
    nameForm.exec();
    if (!nameForm.okPressed())
        return std::nullopt;
    return nameForm.text();
}
