/*
 * Opens, switches and closes the database, and keeps the table list, window title, status panels
 * and command states in step with it. OpeningBase replaces the database, chooseTable selects a
 * table within it, and OpeningTable opens that table. m_tableName holds the chosen name even
 * before the table is open, so an open table is recognised by m_table being active. Status panel 1
 * shows a count and panel 2 the table name, and both depend on the current page.
 */
#include "viewer/ui/main_window.h"
#include "viewer/ui/busy_status.h"
#include "viewer/viewer_query.h"

#include "engine/errors.h"
#include "engine/schema.h"
#include "framework/data_grid.h"
#include "viewer/database_paths.h"
#include "viewer/lang_message.h"
#include "viewer/table_maintenance.h"
#include "viewer/ui/field_viewer_form.h"
#include "viewer/ui/open_alias_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>


QString TForm1::databaseName() const
{
    return m_database ? m_database->name() : QString();
}

QString TForm1::openTableFileName() const
{
    // m_tableName is already set when a table is merely chosen, so the name is given out only
    // while the table is open.
    return m_table && m_table->active() ? m_tableName : QString();
}

QString TForm1::databaseKind() const
{
    return m_database ? viewer::databaseKindName(m_database->kind()) : QString();
}

QString TForm1::shownDatabase() const
{
    return m_database ? m_accessAliases.shown(m_database->name()) : QString();
}

void TForm1::openFileClick()
{
    QFileDialog dialog(this, tr("Opening table"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilters(
        {tr("Paradox, dBase tables (*.db, *.dbf)") + QStringLiteral(" (*.dbf *.db)"),
         tr("Microsoft Access databases (*.mdb)") + QStringLiteral(" (*.mdb)"), tr("All files (*.*)") + QStringLiteral(" (*)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(m_currentDatabaseFolder.isEmpty() ? QDir::currentPath() : m_currentDatabaseFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openFile(dialog.selectedFiles().constFirst());
}

void TForm1::openFile(const QString& file)
{
    // An Access file is itself the database, so no table is chosen. For other files the folder is
    // the database: /data/orders.dbf opens /data and then the table orders.dbf.
    if (viewer::isAccessFile(file)) {
        OpeningBase(file);
        return;
    }
    if (!OpeningBase(viewer::folderOfPath(file)))
        return;
    // This has to follow OpeningBase, which clears m_tableName.
    m_tableName = viewer::lastPartOfPath(file);
    OpeningTable();
}

void TForm1::openAliasClick()
{
    // The aliases are filled in only while the form reports that it has none, so later openings
    // reuse the list.
    if (!m_openAliasForm->filled())
        m_openAliasForm->fillAliases();
    if (m_openAliasForm->exec() == QDialog::Accepted && !m_openAliasForm->chosenAlias().isEmpty())
        OpeningBase(m_openAliasForm->chosenAlias());
}

// Opens the new database into a local pointer first and only then takes down the old one. A failed
// open therefore returns false with the current database, its table and its query untouched.
bool TForm1::OpeningBase(const QString& path)
{
    const QString before = m_shownDatabase;
    const bool isAccess = viewer::isAccessFile(path);
    std::unique_ptr<viewer::ViewerDatabase> opened;
    {
        // The inner block limits the busy status to the opening itself, so it has ended before the
        // window is updated. Reopening the path already shown passes an empty text.
        BusyStatus busy(m_status[0], before != path ? tr("Opening database...") : QString());
        // An Access file is opened under the name MSAccessSearch returns for it; the original path
        // is still needed below for the folder.
        const QString name = isAccess ? m_accessAliases.MSAccessSearch(path) : path;
        try {
            opened = viewer::ViewerDatabase::open(m_session, name,
                                                  {m_settings.oemCodePage, m_settings.ansiCodePage});
        } catch (const engine::DbError& error) {
            viewer::tellEngineFailure(QStringLiteral("Opening database failed."),
                                      QStringLiteral("Помилка відкриття бази даних."), error.error().displayText());
            return false;
        }
    }
    // nullopt reports a cancelled prompt, which keeps it distinct from an empty password that was
    // confirmed.
    opened->setAdminPasswordPrompt([this]() -> std::optional<QString> {
        QString password;
        if (!askAdminPassword(&password))
            return std::nullopt;
        return password;
    });

    ClearFieldsIndexes();
    setStatus(1, {});
    closeQuery();
    closeSeparateWindow();
    closeTable();
    // The assignment destroys the previous database, so the query, the separate window and the
    // table that came from it are closed beforehand.
    m_database = std::move(opened);
    m_tableName.clear();
    fillTableList();

    const QString name = m_database->name();
    const bool alias = m_database->isAlias();
    if (alias) {
        const QString folder = viewer::aliasFolder(m_session.aliasParams(name));
        // For Access the folder comes from the file's path, not from the alias. The result is
        // where openFileClick starts its dialog.
        m_currentDatabaseFolder = isAccess ? viewer::folderOfPath(path) : folder;
    } else {
        m_currentDatabaseFolder = isAccess ? viewer::folderOfPath(path) : path;
    }
    Edit1->clear();

    if (recentDatabase)
        recentDatabase(before, path);
    Memo1->setEnabled(true);
    QueryPanel->hide();
    setDatabaseCommands(true);
    showTransactionState();
    // The count is taken from the list box, so the list must have been filled by now. pageChanged
    // below relies on it too when it enables TabSheet4.
    SetTableCount(shownDatabase());
    setTableCommands(false);
    pageChanged();
    return true;
}

void TForm1::fillTableList()
{
    // Clearing first means that a failed read leaves an empty list instead of the tables of
    // another database.
    ListBox1->clear();
    if (!m_database)
        return;
    try {
        ListBox1->addItems(m_database->tableNames(m_systemTables->isChecked()));
    } catch (const engine::DbError& error) {
        viewer::tellEngineFailure(QStringLiteral("Opening database failed."), QStringLiteral("Помилка відкриття бази даних."),
                                  error.error().displayText());
    }
}

void TForm1::selectListItem(const QString& name)
{
    // The old selection is dropped first, so a name that isn't listed leaves nothing selected.
    ListBox1->setCurrentItem(nullptr);
    ListBox1->clearSelection();
    // An engine table is listed by its bare name, whatever extension it was opened with.
    const auto listed = [&](const QString& item) { return viewer::sameTable(item, name); };
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (listed(ListBox1->item(row)->text())) {
            ListBox1->setCurrentRow(row);
            return;
        }
    }
}

// Also records the shown name, which OpeningBase later reads as the previous database.
void TForm1::SetTableCount(const QString& database)
{
    CountLbl->setText(viewer::tableCountText(ListBox1->count()));
    m_shownDatabase = database;
    setWindowTitle(viewer::windowCaption(applicationTitle(), database));
}

void TForm1::SetNumber(viewer::CountKind kind, int count)
{
    setStatus(1, viewer::countText(kind, count));
}

// Picks the count that belongs to the current page. Zero is a real count and is shown; a negative
// field or index count, or a table that isn't open, blanks the panel.
void TForm1::rewriteCount()
{
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet1 && m_table && m_table->active())
        SetNumber(viewer::CountKind::Records, m_table->recordCount());
    else if (page == TabSheet2 && m_fieldCount >= 0)
        SetNumber(viewer::CountKind::Fields, m_fieldCount);
    else if (page == TabSheet3 && m_indexCount >= 0)
        SetNumber(viewer::CountKind::Indexes, m_indexCount);
    else
        setStatus(1, {});
}

void TForm1::tableListClick(QListWidgetItem* item)
{
    if (!item || !m_database)
        return;
    // Clicking the table that is already open must not go through chooseTable, which would close
    // it.
    if (m_table && item->text() == listedTableName())
        return;
    chooseTable(item->text(), m_autoopen->isChecked());
}

void TForm1::tableListDoubleClick(QListWidgetItem* item)
{
    if (!item || !m_database)
        return;
    if (m_table && item->text() == listedTableName())
        return;
    // A double click opens the table even when auto-open is off. If it is already open under this
    // name, the check above has returned.
    chooseTable(item->text(), true);
}

void TForm1::chooseTable(const QString& name, bool open)
{
    Edit1->clear();
    // The previous table is closed while m_tableName still holds its name.
    closeTable();
    m_tableName = name;
    // On the query page panel 2 stays blank, as pageChanged leaves it.
    if (PageControl1->currentWidget() != TabSheet4)
        setStatus(2, name);
    SetFieldsIndexes();
    setTableCommands(true);
    if (open)
        OpeningTable();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter opens the current item only while no table is open. Returning true consumes the
        // key, so the list box doesn't handle it as well.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_table && ListBox1->currentItem()) {
            chooseTable(ListBox1->currentItem()->text(), true);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::pageChanged()
{
    showDataCommands();
    viewersFollowPage();
    QWidget* page = PageControl1->currentWidget();
    const bool tableOpen = m_table && m_table->active();
    TabSheet4->setEnabled(ListBox1->count() > 0);
    if (page == TabSheet4) {
        setStatus(2, {});
        ROBtn->setEnabled(false);
        MultiBtn->setEnabled(false);
        // The panel is blanked first, so it stays empty unless an open result supplies a record
        // count.
        setStatus(1, {});
        if (Query1 && Query1->active())
            SetNumber(viewer::CountKind::Records, queryDataset()->recordCount());
        setShade(Memo1, TabSheet4->isEnabled());
        return;
    }
    if (page == TabSheet1) {
        ROBtn->setEnabled(tableOpen);
        MultiBtn->setEnabled(tableOpen);
        if (tableOpen)
            SetNumber(viewer::CountKind::Records, m_table->recordCount());
        else
            setStatus(1, {});
    } else {
        ROBtn->setEnabled(false);
        MultiBtn->setEnabled(false);
        // The field and index pages reuse counts already stored, so switching to them reads
        // nothing from the table.
        rewriteCount();
    }
    // Must come after the count is set: the name appears only beside a count. With a table chosen
    // but not open, the first page shows neither.
    setStatus(2, statusText(1).isEmpty() ? QString() : m_tableName);
}

void TForm1::refreshTable()
{
    // Panel 1 belongs to the current page, so a refresh made from the fields or indexes page must
    // not overwrite its count with records.
    if (refreshDataset(m_table.get()) && PageControl1->currentWidget() == TabSheet1)
        SetNumber(viewer::CountKind::Records, m_table->recordCount());
}

// False covers both nothing open and a failed refresh; the failure has already been reported here,
// so callers only skip their follow-up.
bool TForm1::refreshDataset(engine::Cursor* dataset)
{
    if (!dataset || !dataset->active())
        return false;
    try {
        dataset->refresh();
    } catch (const engine::DbError& error) {
        viewer::tellEngineFailure(QStringLiteral("Refresh failed."), QStringLiteral("Помилка обновлення."),
                                  error.error().displayText());
        return false;
    }
    return true;
}

void TForm1::refreshView()
{
    // Tables named .txt, in any letter case, are left out of the refresh.
    if (m_table && m_table->active() && !m_tableName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        refreshTable();
    if (m_liveTable) // a result that can be modified
        NRefreshQClick();
    fillTableList();
    TabSheet4->setEnabled(ListBox1->count() > 0);
    // Refilling the list discards the selection, so the current table is selected again by name.
    selectListItem(listedTableName());
    SetTableCount(shownDatabase());
}

void TForm1::systemTablesClick()
{
    if (ListBox1->count() == 0)
        return;
    fillTableList();
    SetTableCount(shownDatabase());
    if (m_table)
        selectListItem(listedTableName());
}

void TForm1::closeAllDatabases()
{
    Memo1->clear();
    RefreshBtn->setEnabled(false);
    CountLbl->clear();
    setStatus(1, {});
    ClearFieldsIndexes();
    ListBox1->clear();
    closeQuery();
    m_queryHistory.clear();
    m_previousQuery->setEnabled(false);
    m_nextQuery->setEnabled(false);
    Memo1Change();
    // The name has to be read before m_database is reset, since shownDatabase returns an empty
    // string afterwards.
    const QString wasShown = shownDatabase();
    for (FieldViewerForm* viewer : viewers())
        viewer->close();
    closeSeparateWindow();
    closeTable();
    // Everything that reads from the database is closed first, then the database object goes, and
    // last the session's remaining databases.
    m_database.reset();
    m_session.closeAll();
    m_tableName.clear();
    // The list is empty by now, so this also disables the query page and blanks the status panels.
    pageChanged();
    setDatabaseCommands(false);
    setTableCommands(false);
    if (recentDatabase && !wasShown.isEmpty())
        recentDatabase(wasShown, {});
    m_shownDatabase.clear();
    setWindowTitle(applicationTitle());
}

void TForm1::setDatabaseCommands(bool databaseOpen)
{
    TabSheet4->setEnabled(databaseOpen && ListBox1->count() > 0);
    m_closeAll->setEnabled(databaseOpen);
    RefreshBtn->setEnabled(databaseOpen);
    CloseBtn->setEnabled(databaseOpen);
    // Only the disabling is done here. After an open, OpeningBase calls showTransactionState for
    // the transaction commands.
    if (!databaseOpen) {
        for (QAction* action : {m_startTransaction, m_commit, m_rollback, m_dirtyRead, m_committedRead, m_repeatableRead})
            action->setEnabled(false);
        CommitBtn->setEnabled(false);
        CommitBtn->setChecked(false);
        RollBackBtn->setEnabled(false);
    }
}

void TForm1::setTableCommands(bool tableChosen)
{
    m_emptyTable->setEnabled(tableChosen);
    m_deleteTable->setEnabled(tableChosen);
    m_renameTable->setEnabled(tableChosen && renameEnabled());
}

// Returns the dataset to a saved row. The bookmark serves once: it is reset even when the dataset
// is closed, the bookmark is invalid or the jump fails, so a stale position can't be applied
// later.
void TForm1::SetBM(engine::Cursor* dataset, std::optional<engine::Bookmark>& bookmark)
{
    if (dataset && dataset->active() && bookmark && bookmark->isValid()) {
        try {
            dataset->gotoBookmark(*bookmark);
        } catch (const engine::DbError&) {
            // A row gone since stays where the dataset is.
        }
    }
    bookmark.reset();
}
