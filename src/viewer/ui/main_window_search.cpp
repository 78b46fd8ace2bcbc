/*
 * Runs find, search again and replace on the grids. The dialogs offer the titles of the shown
 * columns; the chosen title is turned back into a field index, and the options go to m_settings
 * and m_searchField, from which runSearch and the next dialog take them. The table and the query
 * result each have their own search cursor, so a search in one does not disturb the place reached
 * in the other. Replace works on the table alone. createSearchForms must run before any of these
 * commands.
 */
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/lang_message.h"
#include "viewer/search_history.h"
#include "viewer/text_replace.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/tprompt_rep_form.h"
#include "viewer/ui/treplace_form.h"
#include "viewer/ui/tsearch_form.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// The fields a grid's search dialogs offer: those its columns show but the binary ones, in column
// order, named by their column titles.
QVector<TableModel::ShownField> offeredFields(const TableModel& model)
{
    QVector<TableModel::ShownField> fields;
    for (const TableModel::ShownField& shown : model.shownFields())
        if (model.dataset()->field(shown.index).kind() != engine::FieldKind::Blob)
            fields << shown;
    return fields;
}

QStringList titlesOf(const QVector<TableModel::ShownField>& fields)
{
    QStringList titles;
    for (const TableModel::ShownField& field : fields)
        titles << field.title;
    return titles;
}

QVector<int> indexesOf(const QVector<TableModel::ShownField>& fields)
{
    QVector<int> indexes;
    for (const TableModel::ShownField& field : fields)
        indexes << field.index;
    return indexes;
}

// Case is ignored and the first match wins, so of two columns with the same title the earlier one
// is taken. An empty or unknown title gives -1.
int fieldIndexOf(const QVector<TableModel::ShownField>& fields, const QString& title)
{
    for (const TableModel::ShownField& field : fields)
        if (!title.isEmpty() && field.title.compare(title, Qt::CaseInsensitive) == 0)
            return field.index;
    return -1;
}

} // namespace

void TForm1::createSearchForms()
{
    m_searchForm = new TSearchForm(this);
    m_replaceForm = new TReplaceForm(this);
    m_promptRepForm = new TPromptRepForm(this);
    const auto help = [this](const QString& topic) {
        if (openHelp)
            openHelp(topic);
    };
    m_searchForm->openHelp = help;
    m_replaceForm->openHelp = help;
    m_promptRepForm->openHelp = help;
    m_searchForm->setHistory(m_settings.recentSearch);
    // The replace dialog's find list starts as a copy of the search list; it is not kept.
    m_replaceForm->setHistories(m_settings.recentSearch, m_settings.recentReplace);
}

void TForm1::buildSearchMenu(QMenuBar* bar)
{
    m_searchMenu = bar->addMenu(QString());
    const auto item = [this](const char* name, const QKeySequence& keys) {
        QAction* action = m_searchMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    m_find = item("NFind", QKeySequence(Qt::CTRL | Qt::Key_F));
    m_replace = item("NReplace", QKeySequence(Qt::CTRL | Qt::Key_R));
    m_searchAgain = item("NAgain", QKeySequence(Qt::Key_F3));
    connect(m_find, &QAction::triggered, this, &TForm1::NFindClick);
    connect(m_replace, &QAction::triggered, this, &TForm1::NReplaceClick);
    connect(m_searchAgain, &QAction::triggered, this, &TForm1::NAgainClick);
    // Enabled as the dataset the commands act on stands when the menu opens.
    connect(m_searchMenu, &QMenu::aboutToShow, this, &TForm1::showSearchCommands);
}

void TForm1::retranslateSearch()
{
    m_searchMenu->setTitle(tr("&Search"));
    m_find->setText(tr("&Find..."));
    m_replace->setText(tr("&Replace..."));
    m_searchAgain->setText(tr("&Search Again"));
}

// May be called before the menu is built, since queryResultChanged also leads here; it then does
// nothing. Find follows the active dataset, while replace needs an open table and a page other
// than Queries.
void TForm1::showSearchCommands()
{
    if (!m_find)
        return;
    const engine::Cursor* dataset = activeDataset();
    const bool searchable = dataset && dataset->active();
    m_find->setEnabled(searchable);
    m_searchAgain->setEnabled(searchable);
    m_replace->setEnabled(PageControl1->currentWidget() != TabSheet4 && m_table && m_table->active());
}

// Runs both when a result opens and when it closes. The cursor holds a field and a position in the
// old result, which mean nothing in the next one.
void TForm1::queryResultChanged()
{
    m_querySearch.reset();
    showSearchCommands();
}

// The find list comes from the search dialog alone.
void TForm1::keepSearchSettings(ViewerSettings& settings) const
{
    settings.recentSearch = m_searchForm->history();
    settings.recentReplace = m_replaceForm->replaceHistory();
}

viewer::SearchOptions TForm1::storedSearchOptions() const
{
    viewer::SearchOptions options;
    options.allFields = m_settings.searchAll;
    options.caseSensitive = m_settings.searchSensitive;
    options.entireScope = m_settings.searchEntireScope;
    options.forward = m_settings.searchForward;
    return options;
}

void TForm1::storeSearchOptions(const viewer::SearchOptions& options, const QString& chosenField)
{
    m_settings.searchAll = options.allFields;
    m_settings.searchSensitive = options.caseSensitive;
    m_settings.searchEntireScope = options.entireScope;
    m_settings.searchForward = options.forward;
    // When all fields are searched the earlier field choice is kept, so it is still there when the
    // user returns to a single field.
    if (!options.allFields)
        m_searchField = chosenField;
}

// Returned by reference so that a search can move it. Whatever is not the table's dataset uses the
// query's cursor.
viewer::SearchCursor& TForm1::activeSearchCursor()
{
    return activeDataset() == m_table.get() ? m_tableSearch : m_querySearch;
}

// Translates the grid column into a dataset field index, as the two can differ when columns are
// moved or left out. Gives -1 when there is no current cell or no model.
int TForm1::selectedFieldOf(const DataGrid* grid)
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() && grid->tableModel() ? grid->tableModel()->fieldIndexOfColumn(current.column()) : -1;
}

void TForm1::selectFieldIn(DataGrid* grid, int field)
{
    TableModel* model = grid->tableModel();
    if (!model)
        return;
    grid->setFocus();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->fieldIndexOfColumn(column) == field) {
            // A current row of -1 is raised to 0 so that the index can be valid. A field with no
            // column leaves the current cell unchanged.
            grid->setCurrentIndex(model->index(std::max(model->currentRow(), 0), column));
            return;
        }
    }
}

void TForm1::NFindClick()
{
    engine::Cursor* dataset = activeDataset();
    if (!dataset || !dataset->active())
        return;
    // The same list serves before and after the dialog, so the title chosen in it maps back to the
    // field it was offered for.
    const QVector<TableModel::ShownField> fields = offeredFields(*activeModel());
    m_searchForm->prepare(titlesOf(fields), storedSearchOptions());
    if (m_searchForm->exec() != QDialog::Accepted)
        return;
    const QString text = m_searchForm->text();
    m_replaceForm->rememberFindText(text);
    const viewer::SearchOptions options = m_searchForm->options();
    storeSearchOptions(options, m_searchForm->chosenField());
    // A search in one field starts at position 0 of that field. With all fields the cursor is left
    // where the last search put it.
    if (!options.allFields)
        activeSearchCursor() = {fieldIndexOf(fields, m_searchField), 0};
    runSearch(text);
}

void TForm1::NAgainClick()
{
    // Cleared before runSearch reads the stored options, so the repeated search does not cover the
    // entire scope again. As it is the stored setting that changes, the next dialog also opens
    // with it off.
    m_settings.searchEntireScope = false;
    const QString text = m_searchForm->text();
    if (!text.isEmpty())
        runSearch(text);
}

// Shared by find and search again. It works from the stored options, not from the dialog, so both
// behave alike.
void TForm1::runSearch(const QString& text)
{
    engine::Cursor* dataset = activeDataset();
    DataGrid* grid = activeGrid();
    if (!dataset || !dataset->active() || !grid)
        return;
    const viewer::SearchOptions options = storedSearchOptions();
    viewer::SearchCursor& cursor = activeSearchCursor();
    const QVector<TableModel::ShownField> fields = offeredFields(*activeModel());
    const int chosen = options.allFields ? -1 : fieldIndexOf(fields, m_searchField);
    // The remembered field may be absent from this grid. If "Price" was chosen in the table and F3
    // is pressed on a result without that column, the lookup gives -1 and the search ends without
    // a message.
    if (!options.allFields && chosen < 0)
        return;
    bool found = false;
    try {
        // The index list is taken from shownFields, so it includes binary columns that the dialogs
        // do not offer. The cursor is passed by reference, and its field afterwards names the
        // column to select.
        found = viewer::MainSearch(*dataset, text, options, chosen, selectedFieldOf(grid), cursor,
                                     indexesOf(activeModel()->shownFields()));
    } catch (const engine::Abort&) {
        return; // leaving a record being edited failed, and the table's error event told it
    } catch (const engine::DbError& error) {
        LangMessage(LangMessageKind::Error, error.error().displayText(), error.error().displayText());
        return;
    }
    if (found) {
        selectFieldIn(grid, cursor.field);
        return;
    }
    viewer::tellTextNotFound(text);
    ListBox1->setFocus();
}

void TForm1::NReplaceClick()
{
    if (PageControl1->currentWidget() == TabSheet4 || !m_table || !m_table->active())
        return;
    const QVector<TableModel::ShownField> fields = offeredFields(*m_tableModel);
    m_replaceForm->prepare(titlesOf(fields), storedSearchOptions());
    if (m_replaceForm->exec() != QDialog::Accepted)
        return;
    viewer::ReplaceRequest request;
    request.findText = m_replaceForm->findText();
    request.replaceText = m_replaceForm->replaceText();
    request.options = m_replaceForm->options();
    request.replaceAll = m_replaceForm->replaceAll();
    request.prompt = m_replaceForm->prompt();
    // The find text is shared between the dialogs in both directions; NFindClick does the same for
    // the replace dialog.
    m_searchForm->rememberText(request.findText, viewer::kSearchHistoryLimit);
    storeSearchOptions(request.options, m_replaceForm->chosenField());
    if (!request.options.allFields) {
        request.chosenField = fieldIndexOf(fields, m_searchField);
        m_tableSearch = {request.chosenField, 0};
    }

    // These callbacks are how replaceText reaches the grid and the prompt. They capture request by
    // reference, which holds because the call below finishes before request goes out of scope.
    viewer::ReplaceDialogue dialogue;
    dialogue.selectedField = [this] { return selectedFieldOf(DBGrid1); };
    dialogue.showHit = [this](const viewer::SearchCursor& hit) { selectFieldIn(DBGrid1, hit.field); };
    dialogue.ask = [this, &request](const viewer::SearchCursor& hit) {
        // The field is read anew at each hit, so the prompt shows its present text. The hit is
        // marked by its position and the length of the find text, 3 for "cat".
        engine::Field& field = m_table->field(hit.field);
        const auto answer = m_promptRepForm->ask(field.name(), field.asString(), hit.position,
                                                 static_cast<int>(request.findText.size()), this, DBGrid1);
        closeMemoViewer();
        return answer;
    };
    if (viewer::replaceText(*m_table, request, m_tableSearch, dialogue).notFound)
        ListBox1->setFocus();
}
