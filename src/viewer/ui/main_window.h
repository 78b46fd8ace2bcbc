#pragma once

#include "engine/data_source.h"
#include "framework/grid_layout.h"
#include "viewer/access_aliases.h"
#include "viewer/code_page_conversion.h"
#include "viewer/file_cipher.h"
#include "viewer/language.h"
#include "viewer/status_texts.h"
#include "viewer/text_search.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_settings.h"
#include "viewer/viewer_table.h"

#include "viewer/query_history.h"
#include "viewer/report_model.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class DataGrid;
class FieldViewerForm;
class TMemoForm;
class QAction;
class QActionGroup;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class RecordNavigator;
class TableModel;
class TDPassForm;
class TFieldOpForm;
class TReindForm;
class TRepForm;
class TColPropForm;
class TDOSWINForm;
class QFileDialog;
class TPassForm;
class TOpenAForm;
class TRenameForm;
class TSeparatForm;
class TSpecialForm;
class TPromptRepForm;
class TPrnForm;
class TReplaceForm;
class TSearchForm;

namespace engine {
class Session;
}
namespace viewer {
class ViewerQuery;
class TRprt;
struct ReportSketch;
}

// The table viewer's one window: a table list of the open database, and the pages Table, Fields,
// Indexes and Queries over the table chosen. `Table1` is the table the window names (database and
// table name, open or not); opening and closing it drives the pages, the status line and the menus.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(engine::Session& session, const ViewerSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    // Opens a database given as a folder, an alias name or an .mdb file, and lists its tables.
    // False (after telling the user) when it could not be opened: then nothing changed.
    bool OpeningBase(const QString& path);
    // Opens the table named by setTableName() in the database shown. False after telling the user.
    bool OpeningTable();
    // Status panel 1: a count of records, fields or indexes.
    void SetNumber(viewer::CountKind kind, int count);
    // The table count above the list and the window caption.
    void SetTableCount(const QString& database);
    void SetFieldsIndexes();
    void ClearFieldsIndexes();
    // Goes to the bookmark when the dataset is open and the row still exists; then forgets it.
    static void SetBM(engine::Cursor* dataset, std::optional<engine::Bookmark>& bookmark);
    QString MSAccessSearch(const QString& path) { return m_accessAliases.MSAccessSearch(path); }
    QString newAccessAlias() { return m_accessAliases.newAccessAlias(); }
    QString GetAccessPath(const QString& alias) const { return m_accessAliases.GetAccessPath(alias); }
    const viewer::AccessAliases& accessAliases() const { return m_accessAliases; }

    // The command line's parameters: opened once, at the first paint.
    void openAtFirstPaint(const QStringList& arguments);
    // Opens a file as File > Open does once it is chosen: an .mdb as a database, any other file
    // as a table of its folder.
    void openFile(const QString& file);

    // Table1's names: the database shown (as opened) and the table chosen.
    QString databaseName() const;
    const QString& tableName() const { return m_tableName; }
    // The file name of the table open now, which no save may overwrite; empty when none is open.
    QString openTableFileName() const;
    void setTableName(const QString& name) { m_tableName = name; }
    viewer::ViewerDatabase* database() const { return m_database.get(); }
    viewer::ViewerTable* table() const { return m_table.get(); }
    QString databaseKind() const;
    QString currentDatabaseFolder() const { return m_currentDatabaseFolder; }

    // The options as they stand now (to be saved at exit, with the recent list the owner keeps).
    ViewerSettings settings() const;
    // The Reopen submenu, filled by whoever keeps the recent databases.
    QMenu* reopenMenu() const { return m_reopenMenu; }
    // The Help menu, filled by the program (contents, home page, about).
    QMenu* helpMenu() const { return m_menus.help; }
    // A database to put on top of the recent list: the one shown before another opened, the one
    // closed by Close All, the one open when the window closes. `opened` is the database that
    // opened (to be removed from the list), empty when none did.
    std::function<void(const QString& previous, const QString& opened)> recentDatabase;

    // F1 and the dialogs' Help: opens a topic of the current language's help.
    std::function<void(const QString& topic)> openHelp;
    // The topic F1 opens from where the user is.
    QString helpTopic() const;

    // Options > Language: switchLanguage unless the owner switches otherwise (the window relabels
    // itself on the LanguageChange that follows).
    std::function<void(Language)> languageSwitch;

    QString statusText(int panel) const;
    // What Find, Export, Print Data Grid, the clipboard and the viewers act on: on the Queries page
    // the query's result and its grid (no dataset without a result), else the table and its grid.
    engine::Cursor* activeDataset() const;
    DataGrid* activeGrid() const;
    TableModel* activeModel() const;
    // Find, Search Again, Export, Export With Converting, Print and Copy Data Grid (and their
    // buttons) enabled exactly while the active dataset is open.
    void showDataCommands();
    // The Queries page's open and save dialogs are shown through this (tests answer them); true
    // when a file was chosen.
    std::function<bool(QFileDialog&)> runSqlFileDialog;
    // A query result opened or closed: its search cursor starts again, Find and Search Again follow.
    void queryResultChanged();
    // The open table's report (null while no table is open).
    const viewer::TRprt* report() const { return m_report.get(); }
    // Last row height the grid drew, for grid printing.
    int gridRowHeight() const { return m_gridRowHeight; }
    // The report's preview over the open table, modal, freed when it closes.
    void showReportPreview(const viewer::TRprt& report, const viewer::ReportSketch& sketch);
    // The report's print dialog, made with the window.
    TPrnForm* prnForm() const { return PrnForm; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // main_window.cpp: building and relabelling the window.
    void buildWidgets();
    QWidget* buildToolbar();
    QWidget* buildTablePage();
    QWidget* buildStructurePage();
    QWidget* buildIndexesPage();
    QWidget* buildQueriesPage();
    void buildMenus();
    void retranslate();
    void layoutPanels();
    void setStatus(int panel, const QString& text);
    // White while a control works, grey while it waits for a table (a palette: cheap to switch).
    static void setShade(QWidget* control, bool working);
    void applyOptions();

    // main_window_database.cpp: databases, the table list and the pages.
    void openFileClick();
    void openAliasClick();
    void tableListClick(QListWidgetItem* item);
    void tableListDoubleClick(QListWidgetItem* item);
    void chooseTable(const QString& name, bool open);
    void fillTableList();
    void selectListItem(const QString& name);
    void pageChanged();
    void refreshTable();
    // Re-reads an open dataset; false (after telling the user) when it failed or is closed.
    bool refreshDataset(engine::Cursor* dataset);
    void refreshView();
    void systemTablesClick();
    void closeAllDatabases();
    void setDatabaseCommands(bool databaseOpen);
    void setTableCommands(bool tableChosen);
    QString shownDatabase() const;
    // The open table's name as the list shows it, else the name chosen.
    QString listedTableName() const { return m_table ? m_table->listName() : m_tableName; }
    void rewriteCount();

    // main_window_table.cpp: the Table page.
    void tableOpened();
    void tableClosed();
    void closeTable();
    void bindTableEvents(viewer::ViewerTable& table);
    void tellRecordFailure(const char* english, const char* ukrainian, const engine::DbError& error);
    void navigatorFailure(int button, const engine::DbError& error);
    void fillIndexSelector();
    void indexChosen(int item);
    void filterTextEdited(const QString& text);
    void filterReturnPressed();
    void filteringMenuClick();
    void filterRoutine();
    viewer::FilterOptions filterOptions() const;
    void filterOptionToggled();
    void keyboardEditToggled(bool on);
    void multiSelectingToggled(bool on);
    void applyAutoWidth();
    void applyAutoWidth(DataGrid* grid, TableModel* model);
    GridLayout columnsFor(const engine::Cursor& dataset, DataGrid* grid) const;
    bool askAdminPassword(QString* password) const;

    // main_window_data.cpp: the Data menu.
    void numericFieldsClick();
    // On a numeric field the sum dialog opens; the memo and picture viewers come first.
    void gridDoubleClick();
    void showNumericFieldsCommand();
    // main_window_queries.cpp: the Queries page (SQL, its history, the result Query1).
    void buildQueryMenu();
    void retranslateQueries();
    void ExecBtnClick();
    void PrevQBtnClick();
    void NextQBtnClick();
    void OpenQBtnClick();
    void SaveQBtnClick();
    void PrintQBtnClick();
    void NRefreshQClick();
    void NCloseQClick();
    void NLiveClick(bool on);
    void Memo1Change();
    void Query1AfterOpen();
    void Query1AfterClose();
    void showQueryHistoryText(const QString& text);
    bool sqlFileDialog(QFileDialog& dialog);
    // The result closes (another database opens, Close All, the window goes).
    void closeQuery();
    bool queryShown() const;
    std::unique_ptr<viewer::ViewerQuery> Query1;
    // Live Queries: an editable result is shown through its table (main_window_live_queries.cpp).
    std::unique_ptr<viewer::ViewerTable> m_liveTable;
    // What the Queries page shows: the live result's table, else Query1.
    engine::Cursor* queryDataset() const;
    void openLiveResult(const QString& statement);
    void closeLiveResult();
    engine::DataSource DataSource2{QStringLiteral("DataSource2")};
    DataGrid* DBGrid2 = nullptr;
    TableModel* m_queryModel = nullptr;
    RecordNavigator* DBNavigator2 = nullptr;
    QToolButton* ExecBtn = nullptr;
    QToolButton* PrevQBtn = nullptr;
    QToolButton* NextQBtn = nullptr;
    QToolButton* OpenQBtn = nullptr;
    QToolButton* SaveQBtn = nullptr;
    QToolButton* PrintQBtn = nullptr;
    QMenu* m_queryMenu = nullptr;
    QAction* m_execute = nullptr;
    QAction* m_previousQuery = nullptr;
    QAction* m_nextQuery = nullptr;
    QAction* m_openQuery = nullptr;
    QAction* m_saveQuery = nullptr;
    QAction* m_printQuery = nullptr;
    QAction* m_refreshQuery = nullptr;
    QAction* m_closeQuery = nullptr;
    QAction* m_liveQueriesQ = nullptr; // Live Queries in the Query menu too
    viewer::QueryHistory m_queryHistory;
    // The start folder of the open and save dialogs of the SQL text and of the field viewers.
    QString m_dialogFolder;

    // main_window_viewers.cpp: the memo viewer and the picture viewer, tool windows over one field
    // of the current record, and Data > Memo View and Graphic View.
public:
    TMemoForm* memoForm() const { return m_memoForm; }
    // The picture viewer (TBlobForm).
    FieldViewerForm* blobForm() const { return m_blobForm; }

private:
    void createViewers();
    void buildViewerCommands();
    void retranslateViewers();
    // Memo View and Graphic View: enabled when the source of the page shown has such fields.
    void showViewerCommands();
    void memoViewClick();
    void graphicViewClick();
    void viewersTableOpened();
    void viewersTableClosed();
    void viewersQueryOpened();
    void viewersQueryClosed();
    // A visible viewer follows the page to the table's or the query's source.
    void viewersFollowPage();
    // A grid double click on a viewer's field opens that viewer on it; false when neither has it.
    bool openViewerOnField(const QString& field, bool query);
    void closeMemoViewer();
    QList<FieldViewerForm*> viewers() const;
    TMemoForm* m_memoForm = nullptr;
    FieldViewerForm* m_blobForm = nullptr;
    QAction* m_memoView = nullptr;
    QAction* m_graphicView = nullptr;

    // main_window_export.cpp: Export Data and Export With Converting OEM<->ANSI.
    void buildExportCommands();
    void relabelExportCommands();
    void showExportCommands();
    void NExportClick();
    void NDOSWinClick();
    // The save dialog's default extension follows the type chosen (1-based).
    void SaveDialog1TypeChange(int type);
    QString exportFilter() const;
    QAction* m_export = nullptr;
    QAction* m_dosWin = nullptr;
    TDOSWINForm* DOSWINForm = nullptr;
    QFileDialog* SaveDialog1 = nullptr; // while an export asks for its file
    viewer::ConversionOptions m_conversion; // set only while one export runs
    QString m_exportFolder;                 // where the save dialog starts
    // main_window_search.cpp: Find, Search Again and Replace.
    void createSearchForms();
    void buildSearchMenu(QMenuBar* bar);
    void retranslateSearch();
    void showSearchCommands();
    void keepSearchSettings(ViewerSettings& settings) const;
    void NFindClick();
    void NAgainClick();
    void NReplaceClick();
    void runSearch(const QString& text);
    viewer::SearchCursor& activeSearchCursor();
    void storeSearchOptions(const viewer::SearchOptions& options, const QString& chosenField);
    viewer::SearchOptions storedSearchOptions() const;
    static int selectedFieldOf(const DataGrid* grid);
    static void selectFieldIn(DataGrid* grid, int field);
    // main_window_grid_print.cpp: Print Data Grid and Copy Data Grid to Clipboard.
    void buildGridCommands();
    void relabelGridCommands();
    void showGridCommands(bool enabled);
    void PrintBtnClick();
    void ClipBtnClick();
    void GridToClip(engine::Cursor& dataset);
    QAction* m_printGrid = nullptr;
    QAction* m_copyGrid = nullptr;
    // main_window_report.cpp: the report of the open table and its builder.
    void createReportForms();
    void buildReportCommands();
    void relabelReportCommands();
    void showReportCommands();
    // The report starts again from the Table grid each time a table opens; it goes when it closes.
    void rebuildReport();
    void freeReport();
    // The builder, shown modally over a frozen grid; the table comes back to its record after.
    void NReportsBuilderClick();
    std::unique_ptr<viewer::TRprt> m_report;
    TColPropForm* m_colPropForm = nullptr;
    TRepForm* m_repForm = nullptr;
    QAction* m_reportsBuilder = nullptr;
    // main_window_transactions.cpp
    void showTransactionState();
    void startTransaction();
    void commit();
    void rollback();
    void commitButtonClick(bool down);
    void isolationChosen(QAction* item);

    // main_window_indexes.cpp: the Indexes page's commands.
    void buildIndexCommands();
    void AddIndBtnClick();
    void DelIndBtnClick();
    void StringGrid2SelectCell(int column, int row);
    TReindForm* reindForm();
    bool addIndexNow(const viewer::NewIndex& index);
    // The table's open state and record before an index change, to come back to.
    struct IndexChangeReturn {
        bool wasOpen = false;
        std::optional<engine::Bookmark> bookmark;
        QVariantMap values; // the record's, by field name: a new key may give rows new ids
    };
    IndexChangeReturn rememberForIndexChange() const;
    void reopenAfterIndexChange(IndexChangeReturn& back);
    std::optional<QString> askIndexName();
    TReindForm* m_reindForm = nullptr;

    // main_window_maintenance.cpp: Empty, Delete and Rename Table, the separate table window and the
    // engine configuration viewer.
    void buildMaintenance();
    void retranslateMaintenance();
    void emptyTableClick();
    void deleteTableClick();
    void renameTableClick();
    void tableListMenu(const QPoint& at);
    void openSeparatelyClick();
    void configurationClick();
    // Closes the separate window; only when it shows `table` when one is named.
    void closeSeparateWindow(const QString& table = {});
    // Whether Rename Table applies to the table chosen.
    bool renameEnabled() const;
    // The table chosen is closed (and the separate window over it) before a command changes it,
    // and set back to its open state and record afterwards.
    struct TableState {
        bool open = false;
        std::optional<engine::Bookmark> bookmark;
    };
    TableState closeForMaintenance();
    void restoreAfterMaintenance(TableState& state);
    TRenameForm* m_renameForm = nullptr;
    TSeparatForm* m_separatForm = nullptr;
    TSpecialForm* m_specialForm = nullptr;
    QMenu* m_listPopup = nullptr;
    QAction* m_openSeparately = nullptr;
    QAction* m_configuration = nullptr;
    QString m_popupTable; // the table right-clicked in the list

    engine::Session& m_session;
    ViewerSettings m_settings;
    viewer::AccessAliases m_accessAliases;
    std::unique_ptr<viewer::ViewerDatabase> m_database;
    std::unique_ptr<viewer::ViewerTable> m_table;
    engine::DataSource m_tableSource{QStringLiteral("DataSource1")};
    // Panel 1 follows the rows a post or delete adds or removes.
    class CountFollower : public engine::DataObserver {
    public:
        explicit CountFollower(std::function<void()> changed) : m_changed(std::move(changed)) {}
        void dataEvent(engine::Cursor&, engine::DataEvent event, int) override
        {
            if (event == engine::DataEvent::DataChanged || event == engine::DataEvent::StateChanged)
                m_changed();
        }
        bool isControl() const override { return false; }

    private:
        std::function<void()> m_changed;
    };
    std::unique_ptr<CountFollower> m_countFollower;
    QString m_tableName;
    QString m_shownDatabase; // the database text in the caption, empty when none
    QString m_currentDatabaseFolder;
    QStringList m_pendingCommandLine;
    bool m_recentreOnResize = false;
    int m_gridRowHeight = 0;
    int m_pixelsPerMmX = 0;
    int m_pixelsPerMmY = 0;
    int m_fieldCount = -1; // of the table chosen, -1 when none
    int m_indexCount = -1;

    QListWidget* ListBox1 = nullptr;
    QLabel* CountLbl = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    TableModel* m_tableModel = nullptr;
    RecordNavigator* DBNavigator1 = nullptr;
    QLabel* m_sortLabel = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* m_filterLabel = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* FilterBtn = nullptr;
    QToolButton* ROBtn = nullptr;
    QToolButton* MultiBtn = nullptr;
    QToolButton* RepBtn = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QTableWidget* StringGrid2 = nullptr;
    QToolButton* AddIndBtn = nullptr;
    QToolButton* DelIndBtn = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* QueryPanel = nullptr;
    QSplitter* m_leftSplitter = nullptr;
    QSplitter* m_sortFilterSplitter = nullptr;
    QWidget* m_toolbar = nullptr;
    QLabel* m_status[3] = {};

    QToolButton* OpenFBtn = nullptr;
    QToolButton* OpenABtn = nullptr;
    QToolButton* RefreshBtn = nullptr;
    QToolButton* CommitBtn = nullptr;
    QToolButton* RollBackBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* ExportBtn = nullptr;
    QToolButton* ClipBtn = nullptr;
    QToolButton* CloseBtn = nullptr;

    TOpenAForm* m_openAliasForm = nullptr;
    TPrnForm* PrnForm = nullptr;
    TFieldOpForm* m_fieldOpForm = nullptr;

    // Search and replace: the dialogs, the search cursor of each grid, the field of the
    // only-the-selected-field mode, the Search menu.
    TSearchForm* m_searchForm = nullptr;
    TReplaceForm* m_replaceForm = nullptr;
    TPromptRepForm* m_promptRepForm = nullptr;
    viewer::SearchCursor m_tableSearch;
    viewer::SearchCursor m_querySearch;
    QString m_searchField;
    QMenu* m_searchMenu = nullptr;
    QAction* m_find = nullptr;
    QAction* m_replace = nullptr;
    QAction* m_searchAgain = nullptr;

    struct Menus {
        QMenu* database;
        QMenu* open;
        QMenu* transactions;
        QMenu* table;
        QMenu* data;
        QMenu* options;
        QMenu* isolation;
        QMenu* tableFilter;
        QMenu* language;
        QMenu* help;
    } m_menus{};
    QMenu* m_reopenMenu = nullptr;
    QMenu* m_filterPopup = nullptr;
    QAction* m_openFile = nullptr;
    QAction* m_openAlias = nullptr;
    QAction* m_startTransaction = nullptr;
    QAction* m_commit = nullptr;
    QAction* m_rollback = nullptr;
    QAction* m_closeAll = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_refreshTable = nullptr;
    QAction* m_emptyTable = nullptr;
    QAction* m_deleteTable = nullptr;
    QAction* m_renameTable = nullptr;
    QAction* m_closeTable = nullptr;
    QAction* m_filtering = nullptr;
    QAction* m_keyboardEdit = nullptr;
    QAction* m_multiSelecting = nullptr;
    QAction* m_numericFields = nullptr;
    QAction* m_systemTables = nullptr;
    QAction* m_dirtyRead = nullptr;
    QAction* m_committedRead = nullptr;
    QAction* m_repeatableRead = nullptr;
    QActionGroup* m_isolationGroup = nullptr;
    QAction* m_caseSensitive = nullptr;
    QAction* m_partialCompare = nullptr;
    QAction* m_english = nullptr;
    QAction* m_ukrainian = nullptr;
    QAction* m_autowidth = nullptr;
    QAction* m_autoopen = nullptr;
    QAction* m_statusLine = nullptr;
    QAction* m_liveQueries = nullptr;

    // main_window_cipher.cpp: File > Encrypt File and Decrypt File.
public:
    // The Argon2id limits new encrypted files are sealed with (MODERATE unless lowered for a test).
    void setCipherLimits(const viewer::Argon2Limits& limits) { m_cipherLimits = limits; }

private:
    void buildCipherCommands();
    void retranslateCipher();
    void NEncryptClick();
    void NDecryptClick();
    void setUpCipherDialog(QFileDialog& dialog, bool saving) const;
    QString chooseCipherFile(const QString& title);
    // Asks for the new file's name until one is accepted; empty when the user cancels.
    QString chooseCipherTarget(const QString& title);
    void tellCipherResult(const viewer::CipherResult& result, const QString& target);
    viewer::FileCipher fileCipher() const;
    QMenu* m_fileMenu = nullptr;
    QAction* m_encryptFile = nullptr;
    QAction* m_decryptFile = nullptr;
    TPassForm* m_passForm = nullptr;
    TDPassForm* m_dpassForm = nullptr;
    QString m_cipherFolder; // the start folder of the encryption's file dialogs
    viewer::Argon2Limits m_cipherLimits = viewer::Argon2Limits::moderate();
};
