// The Queries page: the SQL editor Memo1, Execute, the ten-slot history, the SQL text files, and
// the result Query1 in DBGrid2.
#include "engine/errors.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/field_operation.h"
#include "viewer/lang_message.h"
#include "viewer/language.h"
#include "viewer/sql_text.h"
#include "viewer/status_texts.h"
#include "viewer/viewer_query.h"
#include "viewer/ui/busy_status.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/print_failure.h"
#include "viewer/ui/record_navigator.h"
#include "viewer/ui/save_file_choice.h"
#include "viewer/ui/text_print.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Every text is looked up under the fixed context "QueriesPage", not under the class name that
// tr() would use, so translations must be filed there.
QString qtr(const char* text)
{
    return QCoreApplication::translate("QueriesPage", text);
}

} // namespace

void TForm1::buildQueryMenu()
{
    m_queryMenu = new QMenu(this);
    menuBar()->insertMenu(m_menus.options->menuAction(), m_queryMenu);
    // Actions are made without text; retranslateQueries fills it in and can do so again when the
    // language changes.
    const auto item = [this](const char* name, const QKeySequence& keys = {}) {
        QAction* action = m_queryMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    m_execute = item("NExecute", QKeySequence(Qt::Key_F9));
    m_previousQuery = item("NPrevQuery");
    m_nextQuery = item("NNextQuery");
    m_queryMenu->addSeparator();
    m_openQuery = item("NOpenQuery");
    m_saveQuery = item("NSaveQuery");
    m_printQuery = item("NPrintQuery");
    m_queryMenu->addSeparator();
    m_refreshQuery = item("NRefreshQ");
    m_closeQuery = item("NCloseQ");
    m_liveQueriesQ = item("NLiveQ");
    m_liveQueriesQ->setCheckable(true);

    const std::pair<QToolButton*, QAction*> pairs[] = {{ExecBtn, m_execute},   {PrevQBtn, m_previousQuery},
                                                       {NextQBtn, m_nextQuery}, {OpenQBtn, m_openQuery},
                                                       {SaveQBtn, m_saveQuery}, {PrintQBtn, m_printQuery}};
    // A button click only triggers the action, so the button, the menu and F9 all end in the same
    // slot.
    for (const auto& [button, action] : pairs)
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(m_execute, &QAction::triggered, this, &TForm1::ExecBtnClick);
    connect(m_previousQuery, &QAction::triggered, this, &TForm1::PrevQBtnClick);
    connect(m_nextQuery, &QAction::triggered, this, &TForm1::NextQBtnClick);
    connect(m_openQuery, &QAction::triggered, this, &TForm1::OpenQBtnClick);
    connect(m_saveQuery, &QAction::triggered, this, &TForm1::SaveQBtnClick);
    connect(m_printQuery, &QAction::triggered, this, &TForm1::PrintQBtnClick);
    connect(m_refreshQuery, &QAction::triggered, this, &TForm1::NRefreshQClick);
    connect(m_closeQuery, &QAction::triggered, this, &TForm1::NCloseQClick);
    connect(m_liveQueriesQ, &QAction::triggered, this, &TForm1::NLiveClick);
    // Both check items lead to NLiveClick, which sets the two of them alike. setChecked does not
    // emit triggered, so this cannot loop.
    connect(m_liveQueries, &QAction::triggered, this, &TForm1::NLiveClick);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm1::Memo1Change);
    connect(DBNavigator2, &RecordNavigator::clicked, this, [this] {
        if (queryShown())
            SetNumber(viewer::CountKind::Records, queryDataset()->recordCount());
    });
    // At the start there is no history to step through and no result to refresh or close.
    // Memo1Change comes last because it copies the state of the two history actions to their
    // buttons.
    m_previousQuery->setEnabled(false);
    m_nextQuery->setEnabled(false);
    m_refreshQuery->setEnabled(false);
    m_closeQuery->setEnabled(false);
    Memo1Change();
}

// The options menu must be relabelled before this runs, because the live queries entry here copies
// the text of m_liveQueries.
void TForm1::retranslateQueries()
{
    m_queryMenu->setTitle(qtr("&Query"));
    m_execute->setText(qtr("&Execute"));
    m_previousQuery->setText(qtr("&Previous Query"));
    m_nextQuery->setText(qtr("&Next Query"));
    m_openQuery->setText(qtr("&Open File With SQL Text..."));
    m_saveQuery->setText(qtr("&Save SQL Text to File..."));
    m_printQuery->setText(qtr("P&rint SQL Text"));
    m_refreshQuery->setText(qtr("Re&fresh"));
    m_closeQuery->setText(qtr("&Close"));
    m_liveQueriesQ->setText(m_liveQueries->text());
    const std::pair<QToolButton*, QAction*> hints[] = {{ExecBtn, m_execute},   {PrevQBtn, m_previousQuery},
                                                       {NextQBtn, m_nextQuery}, {OpenQBtn, m_openQuery},
                                                       {SaveQBtn, m_saveQuery}, {PrintQBtn, m_printQuery}};
    // The hint is the menu text without its accelerator mark: "P&rint SQL Text" becomes "Print SQL
    // Text".
    for (const auto& [button, action] : hints)
        button->setToolTip(action->text().remove(QLatin1Char('&')));
}

// True only while an open result exists and its page is in front. Callers ask this before they
// write a record count into the status line, which the other pages share.
bool TForm1::queryShown() const
{
    return Query1 && Query1->active() && PageControl1->currentWidget() == TabSheet4;
}

// Execute, print and save follow whether the editor holds any character at all, so a single space
// enables them. The history buttons only mirror their actions, so this must be called again after
// m_previousQuery or m_nextQuery changes.
void TForm1::Memo1Change()
{
    const bool text = !Memo1->toPlainText().isEmpty();
    for (QAction* action : {m_execute, m_printQuery, m_saveQuery})
        action->setEnabled(text);
    ExecBtn->setEnabled(text);
    PrintQBtn->setEnabled(text);
    SaveQBtn->setEnabled(text);
    PrevQBtn->setEnabled(m_previousQuery->isEnabled());
    NextQBtn->setEnabled(m_nextQuery->isEnabled());
}

// Runs the editor's text as one statement. A statement that yields rows ends up in DBGrid2; one
// that does not leads to a fresh table list. Text that is refused or fails stays in the editor and
// does not enter the history, because those paths return early.
void TForm1::ExecBtnClick()
{
    if (!m_database || Memo1->toPlainText().isEmpty())
        return;
    const QString text = Memo1->toPlainText();
    const std::optional<QString> statement = viewer::singleStatement(text);
    if (!statement) {
        LangMessage(LangMessageKind::Error, QStringLiteral("Only one statement can be executed at a time."),
                    QStringLiteral("Можна виконати лише один запит за раз."));
        return;
    }
    // The old result is closed only once the text has passed the check, so a refused text leaves
    // that result on screen.
    closeQuery();
    bool opened = false;
    {
        // The inner block ends the life of busy before the same status panel is cleared below.
        BusyStatus busy(m_status[0], languageText(QStringLiteral("Executing query..."), QStringLiteral("Виконання запиту...")));
        try {
            Query1 = std::make_unique<viewer::ViewerQuery>(m_database->engineDatabase());
            opened = m_database->runStatement(*Query1, *statement);
        } catch (const engine::DbError& error) {
            // Query1 was assigned before runStatement threw, so it is dropped here; otherwise
            // later code would find a query that never opened.
            Query1.reset();
            QueryPanel->hide();
            LangMessage(LangMessageKind::Error, error.error().displayText(),
                        viewer::engineFailureText(QStringLiteral("Не можу виконати запит."), error.error().displayText(), true));
            return;
        }
    }
    setStatus(0, {});
    // runStatement returns true when there is a result to show. In the other case the query object
    // has no further use and is released, which keeps a non-null Query1 meaning a shown result.
    if (opened) {
        Query1AfterOpen();
        if (m_liveQueries->isChecked())
            openLiveResult(*statement);
    } else
        Query1.reset();
    QueryPanel->setVisible(opened);
    if (!opened) {
        // The statement may have created, changed or dropped tables.
        fillTableList();
        TabSheet4->setEnabled(ListBox1->count() > 0);
        SetTableCount(shownDatabase());
        // The open table is closed if the statement removed it from the list, for instance by
        // dropping it; names are compared without regard to case. Otherwise, also when no table is
        // open, the former entry is selected again in the refilled list.
        if (m_table && !m_database->tableNames(m_systemTables->isChecked()).contains(listedTableName(), Qt::CaseInsensitive))
            closeTable();
        else
            selectListItem(listedTableName());
    }
    // The history gets the whole text as typed, not the statement cut out of it, so stepping back
    // restores the user's own wording.
    m_queryHistory.add(text);
    m_nextQuery->setEnabled(false);
    Memo1->clear();
    m_previousQuery->setEnabled(true);
    // Clearing the editor has already run Memo1Change, but before m_previousQuery was enabled.
    // Without this second call PrevQBtn could stay disabled.
    Memo1Change();
}

// Puts a history entry into the editor, with a line end added if it lacks one: "SELECT 1" is shown
// as "SELECT 1\n". An empty entry leaves the editor blank.
void TForm1::showQueryHistoryText(const QString& text)
{
    Memo1->clear();
    if (!text.isEmpty())
        Memo1->setPlainText(text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
    // Read after the caller has moved through the history, so both commands reflect the new
    // position.
    m_previousQuery->setEnabled(m_queryHistory.canGoBack());
    m_nextQuery->setEnabled(m_queryHistory.canGoForward());
    Memo1Change();
}

void TForm1::PrevQBtnClick()
{
    // The step back happens while the argument is evaluated, before showQueryHistoryText asks
    // whether further steps are possible.
    showQueryHistoryText(m_queryHistory.back());
}

void TForm1::NextQBtnClick()
{
    showQueryHistoryText(m_queryHistory.forward());
}

// Needs an open Query1. It connects the result to the grid, navigator and dependent forms;
// closeQuery and Query1AfterClose take these links down again.
void TForm1::Query1AfterOpen()
{
    if (PageControl1->currentWidget() == TabSheet4)
        SetNumber(viewer::CountKind::Records, Query1->recordCount());
    // The columns are laid out before DataSource2 receives the dataset; closeQuery goes the other
    // way, detaching the dataset and then clearing the layout.
    m_queryModel->setLayout(columnsFor(*Query1, DBGrid2));
    DataSource2.setDataSet(Query1.get());
    DBNavigator2->setWritable(false);
    applyAutoWidth(DBGrid2, m_queryModel);
    QueryPanel->show();
    showNumericFieldsCommand();
    queryResultChanged();
    showDataCommands();
    m_closeAll->setEnabled(true);
    m_closeQuery->setEnabled(true);
    m_refreshQuery->setEnabled(false); // a result is read only
    // The form receives plain pointers, and a table that is not active is passed as null.
    // Query1AfterClose repeats the call with a null query so that no pointer to the destroyed
    // result is kept.
    m_fieldOpForm->setSources(m_table && m_table->active() ? m_table.get() : nullptr, Query1.get(), true);
    viewersQueryOpened();
}

// Runs when Query1 is already gone, so nothing here may use it.
void TForm1::Query1AfterClose()
{
    m_closeQuery->setEnabled(false);
    m_refreshQuery->setEnabled(false);
    // The record count is wiped only if this page is in front; on another page the panel shows
    // that page's own count.
    if (PageControl1->currentWidget() == TabSheet4)
        setStatus(1, {});
    showNumericFieldsCommand();
    queryResultChanged();
    showDataCommands();
    m_fieldOpForm->setSources(m_table && m_table->active() ? m_table.get() : nullptr, nullptr, false);
    viewersQueryClosed();
}

// Does nothing when no query exists, so callers need not check first. Everything that points at
// the cursor is detached before Query1 is destroyed; the other order would leave DataSource2
// holding a dangling pointer.
void TForm1::closeQuery()
{
    if (!Query1)
        return;
    closeLiveResult();
    DataSource2.setDataSet(nullptr);
    m_queryModel->setLayout({});
    Query1.reset();
    QueryPanel->hide();
    Query1AfterClose();
}

void TForm1::NCloseQClick()
{
    closeQuery();
}

void TForm1::NRefreshQClick()
{
    // The count is rewritten only after a successful refresh, and only while the result's page is
    // in front.
    if (refreshDataset(queryDataset()) && queryShown())
        SetNumber(viewer::CountKind::Records, queryDataset()->recordCount());
}

// Keeps the two check marks equal. The setting is read at the next execution; a result that is
// already open stays as it is.
void TForm1::NLiveClick(bool on)
{
    m_liveQueries->setChecked(on);
    m_liveQueriesQ->setChecked(on);
}

// Starts in the folder last used by a file dialog, or in the database's folder if there is none
// yet. When runSqlFileDialog is set it replaces the modal exec and its answer is taken instead.
bool TForm1::sqlFileDialog(QFileDialog& dialog)
{
    dialog.setDirectory(m_dialogFolder.isEmpty() ? m_currentDatabaseFolder : m_dialogFolder);
    dialog.selectFile(QString());
    return runSqlFileDialog ? runSqlFileDialog(dialog) : dialog.exec() == QDialog::Accepted;
}

void TForm1::OpenQBtnClick()
{
    QFileDialog dialog(this, qtr("Opening query text"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilters({qtr("Text files (*.txt)"), qtr("All files (*)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!sqlFileDialog(dialog) || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    // Remembered before the file is read, so even a failed read moves the next dialog to this
    // folder.
    m_dialogFolder = QFileInfo(file).absolutePath();
    try {
        // The file is read completely before the editor is touched, so a failure leaves the
        // current text in place. Setting the text runs Memo1Change through textChanged, which
        // updates the commands.
        Memo1->setPlainText(viewer::readSqlText(file, m_settings.ansiCodePage));
    } catch (const engine::DbError& error) {
        LangMessage(LangMessageKind::Error, error.error().message,
                    QStringLiteral("Не можу завантажити файл.\r") + error.error().message);
    }
}

void TForm1::SaveQBtnClick()
{
    // The settings are passed as a function, so chooseSaveFile can apply them to the dialog it
    // runs.
    const auto setUp = [this](QFileDialog& dialog) {
        dialog.setWindowTitle(qtr("Saving query text"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setNameFilters({qtr("Text file (*.txt)"), qtr("All files (*)")});
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setDirectory(m_dialogFolder.isEmpty() ? m_currentDatabaseFolder : m_dialogFolder);
        dialog.selectFile(QString());
    };
    const QString file = chooseSaveFile(this, setUp, openTableFileName(), runSqlFileDialog);
    // An empty name means that no file was chosen; nothing is written and the remembered folder
    // stays.
    if (file.isEmpty())
        return;
    m_dialogFolder = QFileInfo(file).absolutePath();
    try {
        viewer::writeSqlText(file, Memo1->toPlainText());
    } catch (const engine::DbError& error) {
        LangMessage(LangMessageKind::Error, error.error().message, error.error().message);
    }
}

void TForm1::PrintQBtnClick()
{
    if (!LangMessage(LangMessageKind::Question, QStringLiteral("Do you wish to print the query text?"),
                     QStringLiteral("Друкувати текст запиту?")))
        return;
    const printing::PrintOutcome outcome = printTextLines(Memo1->toPlainText(), Memo1->font());
    // Any outcome but Printed is reported, and the argument tells a missing printer from other
    // failures.
    if (outcome != printing::PrintOutcome::Printed)
        tellPrintFailure(outcome == printing::PrintOutcome::NoPrinter);
}
