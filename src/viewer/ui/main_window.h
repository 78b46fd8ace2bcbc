#pragma once

#include "engine/data_source.h"
#include "framework/grid_layout.h"
#include "viewer/access_aliases.h"
#include "viewer/language.h"
#include "viewer/status_texts.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_settings.h"
#include "viewer/viewer_table.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class DataGrid;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class RecordNavigator;
class TableModel;
class TFieldOpForm;
class TOpenAForm;

namespace engine {
class Session;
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
    // What Find, Export, Print Data Grid, the clipboard and the viewers act on: the query's result
    // and its grid while the Queries page shows one, else the table and its grid.
    engine::Cursor* activeDataset() const;
    DataGrid* activeGrid() const;
    TableModel* activeModel() const;
    // Last row height the grid drew, for grid printing.
    int gridRowHeight() const { return m_gridRowHeight; }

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
    GridLayout columnsFor(const viewer::ViewerTable& table) const;
    bool askAdminPassword(QString* password) const;

    // main_window_data.cpp: the Data menu.
    void numericFieldsClick();
    // On a numeric field the sum dialog opens; the memo and picture viewers come first.
    void gridDoubleClick();
    void showNumericFieldsCommand();
    // main_window_grid_print.cpp: Print Data Grid and Copy Data Grid to Clipboard.
    void buildGridCommands();
    void relabelGridCommands();
    void showGridCommands(bool enabled);
    void PrintBtnClick();
    void ClipBtnClick();
    void GridToClip(engine::Cursor& dataset);
    QAction* m_printGrid = nullptr;
    QAction* m_copyGrid = nullptr;
    // main_window_transactions.cpp
    void showTransactionState();
    void startTransaction();
    void commit();
    void rollback();
    void commitButtonClick(bool down);
    void isolationChosen(QAction* item);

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
    TFieldOpForm* m_fieldOpForm = nullptr;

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
};
