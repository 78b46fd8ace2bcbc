/*
 * Builds the main window and ties its parts together: the table list, four pages, menus, viewers
 * and dialogs. The constructor creates widgets first, then the actions that refer to them, then
 * applies the settings, and fills in the texts near the end; retranslate repeats that last step
 * whenever the language changes. Options live in the check marks of their actions, from which
 * settings() reads them back. A path from the command line waits until the first paint and is
 * opened from the event loop. Closing and destruction release the table before its database.
 */
#include "viewer/ui/main_window.h"

#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/database_paths.h"
#include "viewer/help_topics.h"
#include "viewer/lang_message.h"
#include "viewer/language_switch.h"
#include "viewer/window_geometry.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/field_viewer_form.h"
#include "viewer/ui/open_alias_dialog.h"
#include "viewer/ui/record_navigator.h"
#include "viewer/ui/tprn_form.h"
#include "viewer/viewer_query.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBrush>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Has to match the number of labels retranslate sets for StringGrid1, which also reads header
// items 2 and 4 back to size their columns. kIndexColumns has the same tie to StringGrid2.
constexpr int kFieldColumns = 5;
constexpr int kIndexColumns = 7;

QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, bool checkable = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // A click leaves the focus where it was, for instance in the filter edit, whose focus
    // helpTopic looks at.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QTableWidget* structureGrid(QWidget* parent, const char* name, int columns)
{
    auto* grid = new QTableWidget(1, columns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: purple; }"));
    return grid;
}

// The hint of a control: the text before "|" (the Part's hints carry a status half after it).
QString hint(const QString& text)
{
    // "Filter|" gives "Filter"; a text without a bar comes back whole.
    return text.section(QLatin1Char('|'), 0, 0);
}

// A thin black frame (top, left and bottom lines) on the table the mouse is over, unless it is the
// selected one.
class HoverFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The item is painted first so that the frame lies on top of it.
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_MouseOver) || (option.state & QStyle::State_Selected))
            return;
        // Moves the bottom line up by one pixel, inside the row.
        const QRect r = option.rect.adjusted(0, 0, 0, -1);
        // The view uses the same painter for the other items, so the pen must be put back
        // afterwards.
        painter->save();
        painter->setPen(Qt::black);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

// The Table page's rows, titles in purple.
class TableGridModel : public TableModel {
public:
    using TableModel::TableModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Answers the colour role for column titles alone; other roles and the row headers go to
        // the base class.
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
            return QBrush(QColor(0x80, 0x00, 0x80));
        return TableModel::headerData(section, orientation, role);
    }
};

} // namespace

// The alias store gets three callbacks, to test for an alias, add one and remove one, so it works
// on the session without holding it. They capture this window, so the store must not outlive it.
TForm1::TForm1(engine::Session& session, const ViewerSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_settings(settings),
      m_accessAliases({[this](const QString& name) { return m_session.aliasExists(name); },
                       [this](const QString& name, const QString& path) {
                           m_session.setAlias(name, {QStringLiteral("DATABASE NAME=") + path}, false);
                       },
                       [this](const QString& name) { m_session.removeAlias(name); }})
{
    setObjectName(QStringLiteral("Form1"));
    // The order matters: buildMenus connects actions to buttons and grids made by buildWidgets,
    // and applyOptions sets check marks on actions made by buildMenus.
    buildWidgets();
    buildMenus();
    applyOptions();

    if (QScreen* screen = this->screen()) {
        const QSizeF mm = screen->physicalSize();
        const QSize pixels = screen->size();
        // Whole pixels per millimetre, rounded down: 1920 pixels over 508 mm give 3. It stays 0
        // when the screen does not report its physical size.
        m_pixelsPerMmX = mm.width() > 0 ? pixels.width() / qRound(mm.width()) : 0;
        m_pixelsPerMmY = mm.height() > 0 ? pixels.height() / qRound(mm.height()) : 0;
    }
    setMinimumSize(viewer::minimumWindowWidth, viewer::minimumWindowHeight);
    // Takes the preferred 490 by 398, or the minimum where that is larger.
    resize(std::max(490, viewer::minimumWindowWidth), std::max(398, viewer::minimumWindowHeight));
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Works once: the first resize that finds the window visible centres it again and clears the
    // flag.
    m_recentreOnResize = true;

    m_openAliasForm = new TOpenAForm(m_session, m_accessAliases, this);
    // The lambda looks at openHelp when help is asked for, so the owner may set it after
    // construction. The other dialogs below receive copies of the same lambda.
    m_openAliasForm->openHelp = [this](const QString& topic) {
        if (openHelp)
            openHelp(topic);
    };
    m_fieldOpForm = new TFieldOpForm(this);
    m_fieldOpForm->openHelp = m_openAliasForm->openHelp;
    createReportForms();
    createViewers();
    PrnForm = new TPrnForm(this);
    // The dialog holds this option from now on, and settings() asks it for the value.
    PrnForm->setStretchPrint(m_settings.stretchPrint);
    PrnForm->openHelp = m_openAliasForm->openHelp;
    createSearchForms();
    m_countFollower = std::make_unique<CountFollower>([this] {
        // The record count is refreshed while the Table page is in front and no edit is under way;
        // on other pages the count on display is left alone.
        if (m_table && m_table->active() && !m_table->isEditing() && PageControl1->currentWidget() == TabSheet1)
            SetNumber(viewer::CountKind::Records, m_table->recordCount());
    });
    m_tableSource.addLink(m_countFollower.get());
    tableClosed();
    ClearFieldsIndexes();
    setDatabaseCommands(false);
    // Has to follow the builders, since it writes into the labels, headers and actions they
    // create. With no database open yet, the caption becomes the application's title.
    retranslate();
    pageChanged();
}

TForm1::~TForm1()
{
    // The viewers follow this window's data sources: they go first.
    for (FieldViewerForm* viewer : viewers())
        delete viewer;
    // The steps below, closeQuery among them, then find null and not a deleted window.
    m_memoForm = nullptr;
    m_blobForm = nullptr;
    closeQuery();
    // The follower is unlinked before the source loses its data set, so that change does not reach
    // it.
    m_tableSource.removeLink(m_countFollower.get());
    // The source lets go of the table before the table is destroyed, and the table goes before the
    // database it was opened from.
    m_tableSource.setDataSet(nullptr);
    m_table.reset();
    m_database.reset();
}

void TForm1::buildWidgets()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());

    m_leftSplitter = new QSplitter(Qt::Horizontal, central);
    m_leftSplitter->setObjectName(QStringLiteral("Splitter1"));
    // Dragging the splitter stops at the minimum width of 92 on either side and cannot hide a
    // panel.
    m_leftSplitter->setChildrenCollapsible(false);
    auto* listPanel = new QWidget(m_leftSplitter);
    listPanel->setMinimumWidth(92);
    auto* listColumn = new QVBoxLayout(listPanel);
    listColumn->setContentsMargins(2, 2, 2, 2);
    CountLbl = new QLabel(listPanel);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    CountLbl->setAlignment(Qt::AlignCenter);
    CountLbl->setStyleSheet(QStringLiteral("color: blue;"));
    ListBox1 = new QListWidget(listPanel);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Names are kept in sorted order, so a row number says nothing about when a table was added.
    ListBox1->setSortingEnabled(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets this window see the list's events before the list handles them.
    ListBox1->installEventFilter(this);
    ListBox1->setMouseTracking(true);
    ListBox1->setItemDelegate(new HoverFrame(ListBox1));
    listColumn->addWidget(CountLbl);
    listColumn->addWidget(ListBox1);

    PageControl1 = new QTabWidget(m_leftSplitter);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setMinimumWidth(92);
    TabSheet1 = buildTablePage();
    TabSheet2 = buildStructurePage();
    TabSheet3 = buildIndexesPage();
    buildIndexCommands();
    TabSheet4 = buildQueriesPage();
    // The position here is the tab's index, and retranslate labels the tabs by the indexes 0 to 3.
    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3, TabSheet4})
        PageControl1->addTab(page, QString());
    // Extra width goes to the pages while the table list keeps its size.
    m_leftSplitter->setStretchFactor(1, 1);
    m_leftSplitter->setSizes({130, 360});
    column->addWidget(m_leftSplitter, 1);
    setCentralWidget(central);

    for (int panel = 0; panel < 3; ++panel) {
        m_status[panel] = new QLabel(this);
        m_status[panel]->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        if (panel == 1)
            m_status[panel]->setAlignment(Qt::AlignCenter);
        // The last panel stretches over what is left; the first two get fixed widths from
        // layoutPanels.
        statusBar()->addWidget(m_status[panel], panel == 2 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    connect(ListBox1, &QListWidget::itemClicked, this, &TForm1::tableListClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::tableListDoubleClick);
    // Connected after the tabs are in place. Adding the first tab changes the current page, and
    // pageChanged would otherwise run before the menus exist.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::pageChanged);
    connect(m_leftSplitter, &QSplitter::splitterMoved, this, &TForm1::layoutPanels);
}

QWidget* TForm1::buildToolbar()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("ToolPanel"));
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(2, 2, 0, 2);
    row->setSpacing(1);
    OpenFBtn = toolButton(m_toolbar, "OpenFBtn", QStyle::SP_DialogOpenButton);
    OpenABtn = toolButton(m_toolbar, "OpenABtn", QStyle::SP_DriveNetIcon);
    RefreshBtn = toolButton(m_toolbar, "RefreshBtn", QStyle::SP_BrowserReload);
    CommitBtn = toolButton(m_toolbar, "CommitBtn", QStyle::SP_DialogSaveButton, true);
    RollBackBtn = toolButton(m_toolbar, "RollBackBtn", QStyle::SP_DialogDiscardButton);
    PrintBtn = toolButton(m_toolbar, "PrintBtn", QStyle::SP_FileDialogContentsView);
    ExportBtn = toolButton(m_toolbar, "ExportBtn", QStyle::SP_ArrowRight);
    ClipBtn = toolButton(m_toolbar, "ClipBtn", QStyle::SP_FileDialogDetailedView);
    CloseBtn = toolButton(m_toolbar, "CloseBtn", QStyle::SP_DialogCloseButton);
    for (QToolButton* button : {OpenFBtn, OpenABtn, RefreshBtn, CommitBtn, RollBackBtn, PrintBtn, ExportBtn, ClipBtn})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(CloseBtn);
    // Places the button's left edge 80 pixels from the right end of the row: a button 24 wide is
    // followed by a gap of 56.
    row->addSpacing(80 - CloseBtn->sizeHint().width());
    // Grid printing, export and the clipboard come with their own pages of work.
    for (QToolButton* button : {PrintBtn, ExportBtn, ClipBtn})
        button->setEnabled(false);

    connect(OpenFBtn, &QToolButton::clicked, this, [this] {
        // Redraws the window at once, before openFileClick begins its work.
        repaint();
        openFileClick();
    });
    connect(OpenABtn, &QToolButton::clicked, this, &TForm1::openAliasClick);
    connect(RefreshBtn, &QToolButton::clicked, this, &TForm1::refreshView);
    connect(CommitBtn, &QToolButton::clicked, this, &TForm1::commitButtonClick);
    connect(RollBackBtn, &QToolButton::clicked, this, &TForm1::rollback);
    connect(CloseBtn, &QToolButton::clicked, this, &TForm1::closeAllDatabases);
    return m_toolbar;
}

QWidget* TForm1::buildTablePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);

    m_sortFilterSplitter = new QSplitter(Qt::Horizontal, page);
    m_sortFilterSplitter->setObjectName(QStringLiteral("Splitter2"));
    m_sortFilterSplitter->setChildrenCollapsible(false);
    auto* sortPanel = new QWidget(m_sortFilterSplitter);
    sortPanel->setMinimumWidth(180);
    auto* sortRow = new QHBoxLayout(sortPanel);
    sortRow->setContentsMargins(0, 0, 8, 0);
    sortRow->setSpacing(8);
    m_sortLabel = new QLabel(sortPanel);
    ComboBox1 = new QComboBox(sortPanel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    sortRow->addWidget(m_sortLabel);
    sortRow->addWidget(ComboBox1, 1);

    auto* filterPanel = new QWidget(m_sortFilterSplitter);
    filterPanel->setMinimumWidth(180);
    auto* filterRow = new QHBoxLayout(filterPanel);
    filterRow->setContentsMargins(0, 0, 8, 0);
    filterRow->setSpacing(8);
    m_filterLabel = new QLabel(filterPanel);
    Edit1 = new QLineEdit(filterPanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(255);
    FilterBtn = toolButton(filterPanel, "FilterBtn", QStyle::SP_FileDialogListView, true);
    filterRow->addWidget(m_filterLabel);
    filterRow->addWidget(Edit1, 1);
    filterRow->addWidget(FilterBtn);
    // Replaces the edit's built-in context menu as well. The requests are connected in buildMenus,
    // because the popup shows actions that are created there.
    for (QWidget* w : {static_cast<QWidget*>(m_filterLabel), static_cast<QWidget*>(Edit1), filterPanel})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(m_sortFilterSplitter);

    DBGrid1 = new DataGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setStyleSheet(QString()); // white or grey by its palette
    DBGrid1->verticalHeader()->show();
    DBGrid1->verticalHeader()->setFixedWidth(12);
    // The model and the navigator below share m_tableSource, so the grid and the buttons stay on
    // the same record.
    m_tableModel = new TableGridModel(&m_tableSource, this);
    DBGrid1->setTableModel(m_tableModel);
    column->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    // The macro marks the text for translation but passes it on unchanged, which lets the
    // navigator translate it again after a language change.
    DBNavigator1 = new RecordNavigator(&m_tableSource, QT_TRANSLATE_NOOP("RecordNavigator", "Refresh"), page);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setConfirmDelete(
        [] { return LangMessage(LangMessageKind::Question, QStringLiteral("Delete record?"), QStringLiteral("Вилучити запис?")); });
    // Errors from the navigator's buttons are sent to this window with the button that caused
    // them, so the handler can tell a failed delete from a failed post.
    DBNavigator1->setErrorReporter(
        [this](RecordNavigator::Button button, const engine::DbError& error) { navigatorFailure(button, error); });
    ROBtn = toolButton(page, "ROBtn", QStyle::SP_FileDialogDetailedView, true);
    MultiBtn = toolButton(page, "MultiBtn", QStyle::SP_FileDialogListView, true);
    RepBtn = toolButton(page, "RepBtn", QStyle::SP_FileDialogInfoView);
    RepBtn->setEnabled(false);
    bottom->addWidget(DBNavigator1);
    bottom->addStretch();
    bottom->addWidget(ROBtn);
    bottom->addWidget(MultiBtn);
    bottom->addWidget(RepBtn);
    column->addLayout(bottom);

    connect(ComboBox1, &QComboBox::activated, this, &TForm1::indexChosen);
    connect(Edit1, &QLineEdit::textEdited, this, &TForm1::filterTextEdited);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::filterReturnPressed);
    connect(FilterBtn, &QToolButton::clicked, this, [this] {
        // Copies the button's state to the menu. setChecked does not emit triggered, so
        // filteringMenuClick does not run as well, and filterRoutine is called once.
        m_filtering->setChecked(FilterBtn->isChecked());
        filterRoutine();
    });
    // Listens to toggled, not clicked, so a change that comes from the menu through setChecked
    // reaches the same handler as a click. MultiBtn works the same way.
    connect(ROBtn, &QToolButton::toggled, this, &TForm1::keyboardEditToggled);
    connect(MultiBtn, &QToolButton::toggled, this, &TForm1::multiSelectingToggled);
    connect(DBNavigator1, &RecordNavigator::clicked, this, [this] {
        // A navigator button may have added or removed a record, so the count is read again,
        // provided a table is open.
        if (m_table && m_table->active())
            SetNumber(viewer::CountKind::Records, m_table->recordCount());
    });
    connect(m_sortFilterSplitter, &QSplitter::splitterMoved, this, &TForm1::layoutPanels);
    return page;
}

QWidget* TForm1::buildStructurePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    StringGrid1 = structureGrid(page, "StringGrid1", kFieldColumns);
    column->addWidget(StringGrid1);
    return page;
}

QWidget* TForm1::buildIndexesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    StringGrid2 = structureGrid(page, "StringGrid2", kIndexColumns);
    column->addWidget(StringGrid2, 1);
    auto* buttons = new QHBoxLayout;
    AddIndBtn = toolButton(page, "AddIndBtn", QStyle::SP_FileDialogNewFolder);
    DelIndBtn = toolButton(page, "DelIndBtn", QStyle::SP_TrashIcon);
    buttons->addWidget(AddIndBtn);
    buttons->addWidget(DelIndBtn);
    buttons->addStretch();
    column->addLayout(buttons);
    return page;
}

QWidget* TForm1::buildQueriesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QHBoxLayout;
    ExecBtn = toolButton(page, "ExecBtn", QStyle::SP_MediaPlay);
    PrevQBtn = toolButton(page, "PrevQBtn", QStyle::SP_ArrowBack);
    NextQBtn = toolButton(page, "NextQBtn", QStyle::SP_ArrowForward);
    OpenQBtn = toolButton(page, "OpenQBtn", QStyle::SP_DialogOpenButton);
    SaveQBtn = toolButton(page, "SaveQBtn", QStyle::SP_DialogSaveButton);
    PrintQBtn = toolButton(page, "PrintQBtn", QStyle::SP_FileIcon);
    for (QToolButton* button : {ExecBtn, PrevQBtn, NextQBtn, OpenQBtn, SaveQBtn, PrintQBtn})
        buttons->addWidget(button);
    buttons->addStretch();
    column->addLayout(buttons);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QueryPanel = new QWidget(page);
    QueryPanel->setObjectName(QStringLiteral("QueryPanel"));
    auto* panel = new QVBoxLayout(QueryPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new DataGrid(QueryPanel);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->verticalHeader()->show();
    DBGrid2->verticalHeader()->setFixedWidth(12);
    m_queryModel = new TableGridModel(&DataSource2, this);
    DBGrid2->setTableModel(m_queryModel);
    DBNavigator2 = new RecordNavigator(&DataSource2, QT_TRANSLATE_NOOP("RecordNavigator", "Refresh table"), QueryPanel);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    // The navigator over a query result starts without its editing functions.
    DBNavigator2->setWritable(false);
    panel->addWidget(DBGrid2, 1);
    panel->addWidget(DBNavigator2, 0, Qt::AlignLeft);
    // Until a result is shown the query text has the whole page; after that the two share the
    // height about 1 to 2.
    QueryPanel->hide();
    column->addWidget(Memo1, 1);
    column->addWidget(QueryPanel, 2);
    return page;
}

void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Actions are created without text, which retranslate supplies. The object name stays the same
    // in both languages and can be used to find the action.
    const auto item = [this](QMenu* menu, const char* name, const QKeySequence& keys = {}, bool checkable = false) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setCheckable(checkable);
        return action;
    };
    m_menus.database = bar->addMenu(QString());
    m_menus.open = m_menus.database->addMenu(QString());
    m_openFile = item(m_menus.open, "NOpenFile", QKeySequence(Qt::CTRL | Qt::Key_O));
    m_openAlias = item(m_menus.open, "NOpenAlias", QKeySequence(Qt::CTRL | Qt::Key_A));
    m_reopenMenu = m_menus.database->addMenu(QString());
    m_reopenMenu->setObjectName(QStringLiteral("NReopen"));
    m_menus.transactions = m_menus.database->addMenu(QString());
    m_startTransaction = item(m_menus.transactions, "NStartTransaction");
    m_commit = item(m_menus.transactions, "NCommit");
    m_rollback = item(m_menus.transactions, "NRollback");
    m_closeAll = item(m_menus.database, "NCloseAll");
    m_menus.database->addSeparator();
    m_exit = item(m_menus.database, "NExit");
    // Menus stand in the bar in the order they are added, so the place of this call decides where
    // the search menu appears.
    buildSearchMenu(bar);

    m_menus.table = bar->addMenu(QString());
    m_refreshTable = item(m_menus.table, "NRefreshTable", QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_emptyTable = item(m_menus.table, "NEmptyTable", QKeySequence(Qt::CTRL | Qt::Key_F8));
    m_deleteTable = item(m_menus.table, "NDeleteTable", QKeySequence(Qt::Key_F8));
    m_renameTable = item(m_menus.table, "NRenameTable", QKeySequence(Qt::Key_F6));
    m_closeTable = item(m_menus.table, "NCloseTable");
    m_menus.table->addSeparator();
    m_filtering = item(m_menus.table, "NFiltering", {}, true);
    m_keyboardEdit = item(m_menus.table, "NKeyboardEdit", {}, true);
    m_multiSelecting = item(m_menus.table, "NMultiSelecting", {}, true);

    m_menus.data = bar->addMenu(QString());
    m_numericFields = item(m_menus.data, "NNumericFields");
    buildViewerCommands();
    buildGridCommands();
    buildReportCommands();
    buildExportCommands();
    // Added last so that it stands below the commands from the builders above, one of which must
    // have created the action by now.
    m_menus.data->addAction(m_copyGrid);

    m_menus.options = bar->addMenu(QString());
    m_systemTables = item(m_menus.options, "NSystemTables", {}, true);
    m_liveQueries = item(m_menus.options, "NLiveQueries", {}, true);
    m_menus.isolation = m_menus.options->addMenu(QString());
    // The group is exclusive: checking one isolation level clears the other two, and a choice
    // arrives as one signal with the chosen action.
    m_isolationGroup = new QActionGroup(this);
    m_dirtyRead = item(m_menus.isolation, "NDirtyRead", {}, true);
    m_committedRead = item(m_menus.isolation, "NCommittedRead", {}, true);
    m_repeatableRead = item(m_menus.isolation, "NRepeatableRead", {}, true);
    for (QAction* level : {m_dirtyRead, m_committedRead, m_repeatableRead})
        m_isolationGroup->addAction(level);
    // applyOptions does not touch the isolation level, so this is the one a new window starts
    // with.
    m_committedRead->setChecked(true);
    m_menus.tableFilter = m_menus.options->addMenu(QString());
    m_caseSensitive = item(m_menus.tableFilter, "NCaseSensitive", {}, true);
    m_partialCompare = item(m_menus.tableFilter, "NPartialCompare", {}, true);
    m_menus.language = m_menus.options->addMenu(QString());
    m_english = item(m_menus.language, "NEng", {}, true);
    m_ukrainian = item(m_menus.language, "NUkr", {}, true);
    m_autowidth = item(m_menus.options, "NAutowidth", {}, true);
    m_autoopen = item(m_menus.options, "NAutoopen", {}, true);
    m_statusLine = item(m_menus.options, "NStatusLine", {}, true);
    m_menus.help = bar->addMenu(QString());
    buildQueryMenu();
    buildMaintenance();
    buildCipherCommands();

    // The filter options also sit in the popup of the filter label, panel and edit.
    m_filterPopup = new QMenu(this);
    // The same action objects sit in the Options menu and in this popup, so a check mark set in
    // one shows in the other.
    m_filterPopup->addAction(m_caseSensitive);
    m_filterPopup->addAction(m_partialCompare);
    // The panel was a local variable of buildTablePage and is reached here as the label's parent.
    // The position in the signal is relative to the widget that sent it, which is why w does the
    // mapping.
    for (QWidget* w : {static_cast<QWidget*>(m_filterLabel), static_cast<QWidget*>(Edit1), m_filterLabel->parentWidget()})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { m_filterPopup->popup(w->mapToGlobal(at)); });

    connect(m_openFile, &QAction::triggered, this, &TForm1::openFileClick);
    connect(m_openAlias, &QAction::triggered, this, &TForm1::openAliasClick);
    connect(m_startTransaction, &QAction::triggered, this, &TForm1::startTransaction);
    connect(m_commit, &QAction::triggered, this, &TForm1::commit);
    connect(m_rollback, &QAction::triggered, this, &TForm1::rollback);
    connect(m_closeAll, &QAction::triggered, this, &TForm1::closeAllDatabases);
    connect(m_exit, &QAction::triggered, this, &QWidget::close);
    connect(m_refreshTable, &QAction::triggered, this, &TForm1::refreshTable);
    connect(m_closeTable, &QAction::triggered, this, &TForm1::closeTable);
    connect(m_filtering, &QAction::triggered, this, &TForm1::filteringMenuClick);
    // The menu only sets the button; the work is done by the handler of the button's toggled
    // signal. The multi selecting line below follows the same path.
    connect(m_keyboardEdit, &QAction::triggered, ROBtn, &QToolButton::setChecked);
    connect(m_multiSelecting, &QAction::triggered, MultiBtn, &QToolButton::setChecked);
    connect(m_numericFields, &QAction::triggered, this, &TForm1::numericFieldsClick);
    // Both grids share one handler, so it has to find out itself which of them is meant.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm1::gridDoubleClick);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm1::gridDoubleClick);
    connect(m_systemTables, &QAction::triggered, this, &TForm1::systemTablesClick);
    connect(m_isolationGroup, &QActionGroup::triggered, this, &TForm1::isolationChosen);
    connect(m_caseSensitive, &QAction::triggered, this, &TForm1::filterOptionToggled);
    connect(m_partialCompare, &QAction::triggered, this, &TForm1::filterOptionToggled);
    connect(m_statusLine, &QAction::triggered, this, [this](bool on) {
        statusBar()->setVisible(on);
        // The panel widths are worked out from the width of the status bar, so they are set again
        // when it comes back.
        layoutPanels();
    });
    for (QAction* choice : {m_english, m_ukrainian}) {
        connect(choice, &QAction::triggered, this, [this, choice] {
            // The catalogues' LanguageChange relabels every window.
            const Language language = choice == m_ukrainian ? Language::Ukrainian : Language::English;
            // When the owner has set languageSwitch it takes over the change; otherwise the window
            // switches the language itself.
            if (languageSwitch)
                languageSwitch(language);
            else
                switchLanguage(language);
            // Also repairs the check marks: these two actions belong to no group, and clicking the
            // current language would leave it unchecked.
            retranslate();
        });
    }
}

// setChecked emits no triggered signal, so the handlers for these actions stay quiet while the
// settings are loaded. That is also why the status bar's visibility is set here by hand.
void TForm1::applyOptions()
{
    m_autowidth->setChecked(m_settings.resizing);
    m_autoopen->setChecked(m_settings.autoOpenTables);
    m_systemTables->setChecked(m_settings.systemTables);
    m_liveQueries->setChecked(m_settings.liveQueries);
    m_caseSensitive->setChecked(m_settings.filterSensitive);
    m_partialCompare->setChecked(m_settings.filterPartial);
    m_statusLine->setChecked(m_settings.statusLine);
    statusBar()->setVisible(m_settings.statusLine);
}

ViewerSettings TForm1::settings() const
{
    // Starts from the settings the window was given, so a value without a control here is handed
    // back unchanged.
    ViewerSettings now = m_settings;
    now.language = currentLanguage();
    now.resizing = m_autowidth->isChecked();
    now.autoOpenTables = m_autoopen->isChecked();
    now.systemTables = m_systemTables->isChecked();
    now.liveQueries = m_liveQueries->isChecked();
    now.filterSensitive = m_caseSensitive->isChecked();
    now.filterPartial = m_partialCompare->isChecked();
    now.statusLine = m_statusLine->isChecked();
    now.stretchPrint = PrnForm->stretchPrint();
    // Fills in the search options through the reference, so it has to come before the return.
    keepSearchSettings(now);
    return now;
}

void TForm1::retranslate()
{
    // Both marks are set from the current language, so they are right whichever way the language
    // was changed.
    m_english->setChecked(currentLanguage() == Language::English);
    m_ukrainian->setChecked(currentLanguage() == Language::Ukrainian);
    PageControl1->setTabText(0, tr("Table"));
    PageControl1->setTabText(1, tr("Fields"));
    PageControl1->setTabText(2, tr("Indexes"));
    PageControl1->setTabText(3, tr("Queries"));
    m_filterLabel->setText(tr("Filter"));
    m_sortLabel->setText(tr("Sort by"));
    OpenFBtn->setToolTip(hint(tr("Open data file|")));
    OpenABtn->setToolTip(hint(tr("Open alias|")));
    FilterBtn->setToolTip(hint(tr("Filter|")));
    CloseBtn->setToolTip(hint(tr("Close all databases|")));
    RefreshBtn->setToolTip(hint(tr("Refresh view|")));
    ROBtn->setToolTip(hint(tr("Keyboard Edit|")));
    MultiBtn->setToolTip(hint(tr("Multi selecting|")));
    RepBtn->setToolTip(hint(tr("Report builder|")));
    PrintBtn->setToolTip(tr("Print data grid"));
    ExportBtn->setToolTip(hint(tr("Export to new table|")));
    ClipBtn->setToolTip(hint(tr("Copy data grid to clipboard|")));
    AddIndBtn->setToolTip(hint(tr("Add index|")));
    DelIndBtn->setToolTip(hint(tr("Delete index|")));
    CommitBtn->setToolTip(tr("Begin or Commit Transaction"));
    RollBackBtn->setToolTip(tr("Rollback Transaction"));
    // Creates the header items the width loops below read back, so it must come before them.
    StringGrid1->setHorizontalHeaderLabels({tr("Field name"), tr("Type"), tr("Required"), tr("Size"), tr("Indexed")});
    StringGrid2->setHorizontalHeaderLabels({tr("Index name"), tr("Index fields"), tr("Primary"), tr("Unique"),
                                            tr("Descending"), tr("Case Insensitive"), tr("Expression")});
    const QFontMetrics metrics(StringGrid1->horizontalHeader()->font());
    // The columns Required and Indexed are fitted to their titles with 17 pixels to spare: a title
    // 50 wide gives 67. The titles differ in length between languages, so the widths are worked
    // out again on each call.
    for (int column : {2, 4})
        StringGrid1->setColumnWidth(column, metrics.horizontalAdvance(StringGrid1->horizontalHeaderItem(column)->text()) + 5 + 12);
    for (int column : {2, 3, 4, 5})
        StringGrid2->setColumnWidth(column, metrics.horizontalAdvance(StringGrid2->horizontalHeaderItem(column)->text()) + 5 + 12);

    m_menus.database->setTitle(tr("&Database"));
    m_menus.open->setTitle(tr("&Open"));
    m_openFile->setText(tr("&File"));
    m_openAlias->setText(tr("&Alias"));
    m_reopenMenu->setTitle(tr("&Reopen"));
    m_menus.transactions->setTitle(tr("&Transactions"));
    m_startTransaction->setText(tr("Start &Transaction"));
    m_commit->setText(tr("C&ommit"));
    m_rollback->setText(tr("&Rollback"));
    m_closeAll->setText(tr("&Close All Databases"));
    m_exit->setText(tr("&Exit"));
    m_menus.table->setTitle(tr("&Table"));
    m_refreshTable->setText(tr("Re&fresh Table"));
    m_emptyTable->setText(tr("&Empty Table"));
    m_deleteTable->setText(tr("De&lete Table"));
    m_renameTable->setText(tr("&Rename Table..."));
    m_closeTable->setText(tr("&Close"));
    m_filtering->setText(tr("&Filtering"));
    m_keyboardEdit->setText(tr("&Keyboard Edit"));
    m_multiSelecting->setText(tr("&Multi Selecting"));
    m_menus.data->setTitle(tr("D&ata"));
    m_numericFields->setText(tr("&Numeric Fields Operations..."));
    retranslateViewers();
    relabelExportCommands();
    relabelGridCommands();
    relabelReportCommands();
    m_menus.options->setTitle(tr("&Options"));
    m_systemTables->setText(tr("&System Tables"));
    m_liveQueries->setText(tr("Live &Queries"));
    retranslateQueries();
    m_menus.isolation->setTitle(tr("Transaction &Isolation"));
    m_dirtyRead->setText(tr("&Dirty Read"));
    m_committedRead->setText(tr("&Committed Read"));
    m_repeatableRead->setText(tr("&Repeatable Read"));
    m_menus.tableFilter->setTitle(tr("Table &Filter"));
    m_caseSensitive->setText(tr("Case &Sensitive"));
    m_partialCompare->setText(tr("&Partial Compare"));
    m_menus.language->setTitle(tr("&Language"));
    m_english->setText(tr("&English"));
    m_ukrainian->setText(tr("&Ukrainian"));
    m_autowidth->setText(tr("Auto&width Of The Form"));
    m_autoopen->setText(tr("Auto&open Tables"));
    m_statusLine->setText(tr("S&tatus Line"));
    m_menus.help->setTitle(tr("&Help"));
    retranslateMaintenance();
    retranslateCipher();
    retranslateSearch();

    // The index selector's first item and the primary key's, keeping the choice.
    if (m_table && ComboBox1->count() > 0) {
        ComboBox1->setItemText(0, tr("<Default>"));
        for (int i = 1; i < ComboBox1->count(); ++i) {
            // The item is recognised by its data, which does not depend on the language; its text
            // may still be in the former one.
            if (ComboBox1->itemData(i).toString() == QLatin1String("<primary>"))
                ComboBox1->setItemText(i, tr("<Primary Key>"));
        }
    }
    rewriteCount();
    if (m_database)
        SetTableCount(shownDatabase());
    else
        setWindowTitle(applicationTitle());
    layoutPanels();
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void TForm1::layoutPanels()
{
    const int width = statusBar()->width();
    // A status bar 800 wide gives the panels 400 and 200, and the third stretches over the
    // remainder.
    m_status[0]->setFixedWidth(width / 2);
    m_status[1]->setFixedWidth(width / 4);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutPanels();
    if (m_recentreOnResize && isVisible()) {
        // Cleared before the move, so later resizes leave the window where the user put it.
        m_recentreOnResize = false;
        if (QScreen* screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            // Centres the window sideways, frame included, and keeps its height on the screen: a
            // frame 500 wide on an area of 1920 starting at 0 moves to x 710.
            move(available.left() + (available.width() - frameGeometry().width()) / 2, y());
        }
    }
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (m_pendingCommandLine.isEmpty())
        return;
    const QString path = viewer::commandLinePath(m_pendingCommandLine);
    // Cleared at once, so the next paint finds nothing to open and the path is handled a single
    // time.
    m_pendingCommandLine.clear();
    // Opening is put off until the paint event has returned, because it changes widgets and may
    // take a while. With this window as the context, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this, path] {
        if (path.isEmpty())
            return;
        const QString folder = viewer::folderOfPath(path);
        // The folder is opened as the database first; if that fails the table name is left as it
        // was and no table is opened.
        if (!OpeningBase(folder))
            return;
        m_tableName = viewer::lastPartOfPath(path);
        OpeningTable();
    });
}

void TForm1::openAtFirstPaint(const QStringList& arguments)
{
    m_pendingCommandLine = arguments;
    // Asks for a paint event, so the path is also picked up when the window has been painted
    // already.
    update();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    setStatus(0, tr("Closing..."));
    // Must come before the database is released, since shownDatabase is asked for its name here.
    if (m_database && recentDatabase)
        recentDatabase(shownDatabase(), {});
    // The table is closed while its database still exists.
    closeTable();
    m_database.reset();
    // The aliases made in this run are removed after the database that may have been opened
    // through one of them is gone.
    if (m_accessAliases.created())
        m_accessAliases.deleteAll();
    event->accept();
}

QString TForm1::helpTopic() const
{
    QWidget* current = PageControl1->currentWidget();
    // The Table page is the fallback when none of the other three pages is current.
    const ViewerPage page = current == TabSheet4   ? ViewerPage::Queries
                            : current == TabSheet3 ? ViewerPage::Indexes
                            : current == TabSheet2 ? ViewerPage::Fields
                                                   : ViewerPage::Table;
    // The topic depends on three things: whether the table list is empty, the page in front and
    // whether the filter edit has the focus.
    return mainWindowHelpTopic(ListBox1->count() == 0, page, Edit1->hasFocus());
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && openHelp) {
        // F1 is used up here; without a help function it goes on to the base class like other
        // keys.
        openHelp(helpTopic());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Shows by colour whether a control is in use: white when working, light grey when not. Base
// colours the text and item area and Button the face of controls such as combo boxes, so both
// roles are set. The palette is a copy, so other widgets keep theirs.
void TForm1::setShade(QWidget* control, bool working)
{
    QPalette palette = control->palette();
    const QColor colour = working ? QColor(Qt::white) : QColor(Qt::lightGray);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    control->setPalette(palette);
}

void TForm1::setStatus(int panel, const QString& text)
{
    // The panel is 0, 1 or 2 from left to right and indexes the labels directly; the same holds
    // for statusText.
    m_status[panel]->setText(text);
}

QString TForm1::statusText(int panel) const
{
    return m_status[panel]->text();
}
