// The viewers' shared window, the save loop and the memo viewer in the main window, offscreen: the
// file refusals, one field bound without a choice, load and save, printing, the grid's double
// click, the viewer following records, the table closing and a query's field.

#include "cyrillic_desktop.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/db_memo.h"
#include "framework/table_model.h"
#include "printing/pdf_reader.h"
#include "printing/printer_provider.h"
#include "support/qt_printers.h"
#include "viewer/ui/tmemo_form.h"
#include "viewer/ui/field_viewer_form.h"
#include "viewer/ui/record_navigator.h"
#include "viewer/ui/save_file_choice.h"
#include "viewer_window_test.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Answers a file dialog with the next name of a list; cancels when the list is empty.
FileDialogRunner answerWith(QStringList& names)
{
    // The list is captured by reference: it must outlive the runner, and a test can add names
    // later. Each accepted dialog uses up one name, so what remains tells how many dialogs were
    // answered.
    return [&names](QFileDialog& dialog) {
        if (names.isEmpty())
            return false;
        dialog.selectFile(names.takeFirst());
        return true;
    };
}

class SaveFileChoice : public ViewerFormTest {};

// Three dialogs run in turn. ORDERS.DB is refused because its name matches the table's file,
// though the folder and the case differ; kept.txt exists and the overwrite is declined; new.txt is
// free and is returned.
TEST_F(SaveFileChoice, RefusesTheTablesFileAndAnOverwriteDeclined)
{
    tmp.writeFile("other/kept.txt", "old");
    QStringList names{tmp.filePath("other/ORDERS.DB"), tmp.filePath("other/kept.txt"),
                      tmp.filePath("other/new.txt")};
    messages.queueAnswer(MessageButton::Ok); // the refusal
    messages.queueAnswer(MessageButton::No); // the overwrite
    // Applied to the dialog before it runs, so the names are chosen inside the folder they belong
    // to.
    const auto inOther = [this](QFileDialog& dialog) { dialog.setDirectory(tmp.filePath("other")); };
    EXPECT_EQ(chooseSaveFile(nullptr, inOther, "C:/data/orders.db", answerWith(names)), tmp.filePath("other/new.txt"));
    EXPECT_EQ(shownTexts(), QStringList({"Table is busy.", "File already exists. Overwrite it?"}));
    // An empty list shows that the loop asked again after the refusal and again after the declined
    // overwrite.
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(SaveFileChoice, AnOverwriteAgreedAndACancelEndTheLoop)
{
    const QString kept = tmp.writeFile("kept.txt", "old");
    QStringList names{kept};
    messages.queueAnswer(MessageButton::Yes);
    const auto asIs = [](QFileDialog&) {};
    EXPECT_EQ(chooseSaveFile(nullptr, asIs, {}, answerWith(names)), kept);
    // The first call took the only name, so this dialog is cancelled and the result is empty.
    EXPECT_EQ(chooseSaveFile(nullptr, asIs, {}, answerWith(names)), QString());
}

// The shared window with the simplest control: it remembers what it was bound to.
class RecordingViewer : public FieldViewerForm {
public:
    RecordingViewer() : FieldViewerForm(QStringLiteral("RecordingViewer"), nullptr) {}
    engine::DataSource* boundSource = nullptr;
    QString boundName;

protected:
    // Keeps the latest call only. Unbinding arrives here too, with a null source, which is how the
    // tests detect dropField.
    void bindField(engine::DataSource* source, const QString& fieldName) override
    {
        boundSource = source;
        boundName = fieldName;
    }
    void OpenBtnClick() override {}
    void SaveBtnClick() override {}
    void PrintBtnClick() override {}
};

// The shared window over a real table of two records, plus a query source that never gets a
// dataset. Tests choose the page through queriesPage, which the viewer reads by callback.
class FieldViewerBase : public ViewerFormTest {
protected:
    void SetUp() override
    {
        ViewerFormTest::SetUp();
        database = makeFolder("Data");
        database->createTable({"notes", {{"Code", engine::FieldKind::LongInt, 0}, {"Text", engine::FieldKind::Memo, 0}}, {"Code"}, {}});
        table = std::make_unique<engine::Table>(*database, "notes");
        table->open();
        for (int code : {1, 2}) {
            table->append();
            table->field("Code").setValue(code);
            table->post();
        }
        // Appending leaves the cursor on the last record. Going back to the first gives the
        // navigator's Next button somewhere to go.
        table->first();
        tableSource.setDataSet(table.get());
        viewer.setDataSources(&tableSource, &querySource);
        viewer.queriesPageActive = [this] { return queriesPage; };
    }
    void TearDown() override
    {
        // The source lets go of the table before the base fixture cleans up and the members are
        // destroyed.
        tableSource.setDataSet(nullptr);
        ViewerFormTest::TearDown();
    }

    // Members are destroyed in reverse order, so the viewer goes before the sources it points to,
    // and the table before its database. Keep this order when adding members.
    std::unique_ptr<engine::Database> database;
    std::unique_ptr<engine::Table> table;
    engine::DataSource tableSource{"DataSource1"};
    engine::DataSource querySource{"DataSource2"};
    RecordingViewer viewer;
    bool queriesPage = false;
};

TEST_F(FieldViewerBase, ASingleTableFieldIsBoundWithoutAChoice)
{
    viewer.setTableFields({"Text"});
    viewer.showViewer();
    EXPECT_EQ(viewer.source(), FieldViewerForm::Source::Table);
    EXPECT_EQ(viewer.boundSource, &tableSource);
    EXPECT_EQ(viewer.boundName, "Text");
    // Only the list that belongs to the current source is shown.
    EXPECT_TRUE(viewer.tableList()->isVisible());
    EXPECT_FALSE(viewer.queryList()->isVisible());
    EXPECT_EQ(viewer.navigator()->dataSource(), &tableSource);
    // The cursor is on the first of two records, so Next is enabled. Insert is not offered in this
    // window at all.
    EXPECT_TRUE(viewer.navigator()->button(RecordNavigator::Next)->isEnabled());
    EXPECT_FALSE(viewer.navigator()->button(RecordNavigator::Insert)->isVisible());
}

TEST_F(FieldViewerBase, SeveralFieldsWaitForTheChoiceAndDropFieldUnbinds)
{
    // "Other" is not a field of the table: the list is taken as given, and two names are enough to
    // make the viewer wait.
    viewer.setTableFields({"Text", "Other"});
    viewer.showViewer();
    EXPECT_EQ(viewer.boundName, QString());
    EXPECT_FALSE(viewer.chooseField("text")); // names compare exactly
    EXPECT_TRUE(viewer.chooseField("Text"));
    EXPECT_EQ(viewer.boundName, "Text");
    viewer.dropField();
    EXPECT_EQ(viewer.boundSource, nullptr);
    // Dropping the field undoes the binding but keeps the choice remembered for the table.
    EXPECT_EQ(viewer.chosenField(FieldViewerForm::Source::Table), "Text");
}

TEST_F(FieldViewerBase, OnTheQueriesPageWithNoResultTheViewerStaysUnbound)
{
    // Set before the viewer is shown, because the page decides the source. The table's single
    // field is not used as a substitute for the missing result.
    queriesPage = true;
    viewer.setTableFields({"Text"});
    viewer.showViewer();
    EXPECT_EQ(viewer.source(), FieldViewerForm::Source::None);
    EXPECT_EQ(viewer.boundSource, nullptr);
}

// The main window over a table with one memo field among others.
class MemoViewer : public ViewerFormTest {
protected:
    void SetUp() override
    {
        ViewerFormTest::SetUp();
        {
            // The inner scope closes the table and the database before the main window opens the
            // same folder.
            auto db = makeFolder("data");
            db->createTable({"orders",
                             {{"Code", engine::FieldKind::LongInt, 0},
                              {"Name", engine::FieldKind::Alpha, 20},
                              {"Notes", engine::FieldKind::Memo, 0},
                              {"Amount", engine::FieldKind::Money, 0}},
                             {"Code"},
                             {}});
            engine::Table orders(*db, "orders");
            orders.open();
            // Row 1 has two lines, for the printing and line-break checks, and row 2 is Cyrillic.
            // The texts differ, so the memo's content tells which record is shown.
            const std::tuple<int, const char*> rows[] = {{1, "alpha line\nbeta line"}, {2, "ще один"}};
            for (const auto& [code, notes] : rows) {
                orders.append();
                orders.field("Code").setValue(code);
                orders.field("Name").setValue(QStringLiteral("N%1").arg(code));
                orders.field("Notes").setValue(QString::fromUtf8(notes));
                orders.field("Amount").setValue(code * 2.5);
                orders.post();
            }
        }
        // The Cyrillic settings matter to the test that reads a file in the ANSI code page, which
        // has to be windows-1251.
        makeForm(cyrillicDesktopSettings());
        ASSERT_TRUE(form->OpeningBase(folder));
        form->setTableName("orders.db");
        ASSERT_TRUE(form->OpeningTable());
        viewer = form->memoForm();
        ASSERT_NE(viewer, nullptr);
        // Replaces the real file dialog. Tests fill files afterwards, and an empty list means
        // cancel.
        viewer->runFileDialog = answerWith(files);
    }
    void TearDown() override
    {
        // The job folder is a static setting, so it is cleared here to keep it from reaching the
        // next test.
        printing::PrinterProvider::setPdfJobFolder({});
        ViewerFormTest::TearDown();
    }
    // TabSheet1 holds the open table and TabSheet4 the queries; the viewer takes its source from
    // the page in front.
    void showPage(const char* name)
    {
        form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>(name));
    }
    void execute(const QString& sql)
    {
        showPage("TabSheet4");
        // Memo1 is the editor of the query text, not the memo viewer's control.
        form->findChild<QPlainTextEdit*>("Memo1")->setPlainText(sql);
        action("NExecute")->trigger();
    }
    QString memoText() const { return viewer->memo()->toPlainText(); }
    // Finds the grid column that shows the field and sends the double click for the current row.
    // The dataset comes from the active page, so that page must be the one holding the named grid.
    void doubleClickField(const char* gridName, const QString& field)
    {
        auto* grid = form->findChild<DataGrid*>(gridName);
        ASSERT_NE(grid, nullptr);
        auto* model = grid->tableModel();
        engine::Cursor* dataset = form->activeDataset();
        int column = -1;
        // Grid columns need not match field numbers, so each is mapped through the model; a
        // negative index means the column shows no field. The field name is compared exactly.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldIndexOfColumn(c) >= 0 && dataset->field(model->fieldIndexOfColumn(c)).name() == field)
                column = c;
        ASSERT_GE(column, 0);
        // The cell is made current first, as a real double click would do, and then the signal is
        // emitted by hand.
        grid->setCurrentIndex(model->index(0, column));
        emit grid->doubleClicked(grid->currentIndex());
    }

    TMemoForm* viewer = nullptr;
    QStringList files; // the names the file dialogs are answered with
};

TEST_F(MemoViewer, MemoViewBindsTheOnlyMemoFieldAndFollowsTheRecords)
{
    ASSERT_TRUE(action("NMemoView")->isEnabled());
    EXPECT_FALSE(action("NGraphicView")->isEnabled()); // no picture viewer, no picture field
    action("NMemoView")->trigger();
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Memo fields view");
    // Of the four fields only Notes is a memo, so it is bound without a choice.
    EXPECT_EQ(viewer->tableFields(), QStringList({"Notes"}));
    EXPECT_EQ(viewer->boundField(), "Notes");
    EXPECT_EQ(memoText(), "alpha line\nbeta line");
    EXPECT_TRUE(viewer->openButton()->isEnabled());
    // The viewer's navigator moves the main window's own table, so both the memo and the table's
    // Code change.
    viewer->navigator()->button(RecordNavigator::Next)->click();
    EXPECT_EQ(memoText(), "ще один");
    EXPECT_EQ(form->table()->field("Code").value().toInt(), 2);
    EXPECT_GE(viewer->minimumWidth(), 442);
    EXPECT_GE(viewer->minimumHeight(), 127);
}

TEST_F(MemoViewer, TheMenuItemsFollowNumericFieldsOperations)
{
    QMenu* data = nullptr;
    // The menu is found by an action it contains, so the test does not depend on the menu's name.
    for (QMenu* menu : form->findChildren<QMenu*>())
        if (menu->actions().contains(action("NNumericFields")))
            data = menu;
    ASSERT_NE(data, nullptr);
    const QList<QAction*> items = data->actions();
    const qsizetype numeric = items.indexOf(action("NNumericFields"));
    // Ensures that both following items exist before at() is called, which requires a valid index.
    ASSERT_LT(numeric + 2, items.size());
    EXPECT_EQ(items.at(numeric + 1)->objectName(), "NMemoView");
    EXPECT_EQ(items.at(numeric + 2)->objectName(), "NGraphicView");
    EXPECT_EQ(action("NMemoView")->text(), "&Memo View...");
}

TEST_F(MemoViewer, LoadPutsTheTableInEditAndSaveWritesUtf8)
{
    action("NMemoView")->trigger();
    files << tmp.writeFile("in/notes.txt", QString("завантажено\nрядок 2\n").toUtf8());
    viewer->openButton()->click();
    // Loading changes the field as an edit would. The record stays in edit mode until it is
    // posted.
    EXPECT_TRUE(form->table()->isEditing());
    EXPECT_EQ(form->table()->field("Notes").asString(), "завантажено\nрядок 2\n");
    form->table()->post();

    // The load used up the first name, so this one answers the save dialog. Its folder is created
    // next, and the file is new, so no overwrite question comes.
    files << tmp.filePath("out/saved.txt");
    QDir().mkpath(tmp.filePath("out"));
    viewer->saveButton()->click();
    QFile saved(tmp.filePath("out/saved.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), "завантажено\nрядок 2\n");
    EXPECT_TRUE(messages.messages().isEmpty());
    // The dialog folder follows the last file chosen, moving from "in" to "out".
    EXPECT_EQ(viewer->dialogFolder(), tmp.filePath("out"));
}

TEST_F(MemoViewer, ATextFileThatIsNotUtf8IsReadInTheAnsiCodePage)
{
    action("NMemoView")->trigger();
    auto encoder = QStringEncoder("windows-1251");
    // In windows-1251 this word starts with the bytes CF F0. In UTF-8, CF must be followed by a
    // continuation byte between 80 and BF, so decoding fails and the viewer falls back to the ANSI
    // code page.
    const QByteArray ansi = encoder.encode(QStringLiteral("Привіт"));
    files << tmp.writeFile("ansi.txt", ansi);
    viewer->openButton()->click();
    EXPECT_EQ(memoText(), "Привіт");
}

TEST_F(MemoViewer, SavingAsTheTablesFileNameElsewhereIsRefused)
{
    action("NMemoView")->trigger();
    QDir().mkpath(tmp.filePath("other"));
    // The first name is refused, although it lies in another folder, and the dialog comes back for
    // the second.
    files << tmp.filePath("other/orders.db") << tmp.filePath("other/notes.txt");
    viewer->saveButton()->click();
    EXPECT_EQ(shownTexts(), QStringList({"Table is busy."}));
    EXPECT_FALSE(QFile::exists(tmp.filePath("other/orders.db")));
    EXPECT_TRUE(QFile::exists(tmp.filePath("other/notes.txt")));
}

TEST_F(MemoViewer, WithNoPrinterPrintIsDisabled)
{
    // The result depends on the machine, so the test is skipped where a printer is installed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    action("NMemoView")->trigger();
    EXPECT_FALSE(viewer->printButton()->isEnabled());
}

TEST_F(MemoViewer, PrintingIsOneJobWithEveryLine)
{
    const QString jobs = tmp.filePath("jobs");
    QDir().mkpath(jobs);
    // With a job folder set, jobs are written as PDF files and Print is enabled even on a machine
    // without a printer.
    printing::PrinterProvider::setPdfJobFolder(jobs);
    action("NMemoView")->trigger();
    ASSERT_TRUE(viewer->printButton()->isEnabled());
    messages.queueAnswer(MessageButton::No);
    viewer->printButton()->click();
    // Declining the question must leave no job behind. The single file counted below therefore
    // comes from the second click.
    EXPECT_TRUE(printing::PrinterProvider::pdfJobs(jobs).isEmpty());
    messages.queueAnswer(MessageButton::Yes);
    viewer->printButton()->click();
    EXPECT_EQ(shownTexts(), QStringList({"Do you wish to print contents of Memo?", "Do you wish to print contents of Memo?"}));
    const QStringList printed = printing::PrinterProvider::pdfJobs(jobs);
    ASSERT_EQ(printed.size(), 1);
    // The text is read back from the PDF, and both lines of the memo must be in that one job.
    const QString text = readPdfText(printed.first()).all();
    EXPECT_TRUE(text.contains("alpha line")) << text.toStdString();
    EXPECT_TRUE(text.contains("beta line")) << text.toStdString();
}

TEST_F(MemoViewer, ADoubleClickOnTheMemoColumnOpensTheViewerOnIt)
{
    doubleClickField("DBGrid1", "Notes");
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->source(), FieldViewerForm::Source::Table);
    EXPECT_EQ(viewer->boundField(), "Notes");
    EXPECT_EQ(memoText(), "alpha line\nbeta line");
}

TEST_F(MemoViewer, ADoubleClickInTheQueryGridOpensTheViewerOnTheResultsField)
{
    // Notes comes first here but third in the table, so the column must be resolved through the
    // result's fields. Descending order puts Code 2, the Cyrillic note, on the first row.
    execute("SELECT Notes, Code FROM orders ORDER BY Code DESC");
    doubleClickField("DBGrid2", "Notes");
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->source(), FieldViewerForm::Source::Query);
    EXPECT_EQ(viewer->boundField(), "Notes");
    EXPECT_EQ(memoText(), "ще один");
}

TEST_F(MemoViewer, ClosingTheTableDropsTheFieldAndClosesTheViewer)
{
    action("NMemoView")->trigger();
    ASSERT_EQ(viewer->boundField(), "Notes");
    // Closing the table has to unbind the memo control as well as hide the window, so that no
    // control keeps pointing at the closed dataset.
    action("NCloseTable")->trigger();
    EXPECT_EQ(viewer->boundField(), QString());
    EXPECT_EQ(viewer->memo()->dataSource(), nullptr);
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(viewer->tableFields().isEmpty());
    EXPECT_FALSE(action("NMemoView")->isEnabled());
}

TEST_F(MemoViewer, AQueryResultsMemoFieldIsShownButNotLoadedInto)
{
    execute("SELECT Code, Notes FROM orders ORDER BY Code DESC");
    ASSERT_TRUE(action("NMemoView")->isEnabled());
    action("NMemoView")->trigger();
    EXPECT_EQ(viewer->source(), FieldViewerForm::Source::Query);
    EXPECT_TRUE(viewer->queryList()->isVisible());
    EXPECT_FALSE(viewer->tableList()->isVisible());
    EXPECT_EQ(viewer->boundField(), "Notes");
    EXPECT_EQ(memoText(), "ще один");
    EXPECT_FALSE(viewer->openButton()->isEnabled()); // a result that cannot be written

    showPage("TabSheet1"); // the viewer follows the page to the table
    // The table was never moved, so it still stands on record 1, while the result starts with
    // record 2.
    EXPECT_EQ(viewer->source(), FieldViewerForm::Source::Table);
    EXPECT_EQ(memoText(), "alpha line\nbeta line");
    showPage("TabSheet4");
    EXPECT_EQ(viewer->source(), FieldViewerForm::Source::Query);
    // Notes became the table's chosen field when the page was switched. This matters below: the
    // viewer closes despite that choice, and the choice is cleared too.
    ASSERT_EQ(viewer->chosenField(FieldViewerForm::Source::Table), "Notes");
    action("NCloseQ")->trigger();
    EXPECT_TRUE(viewer->queryFields().isEmpty());
    EXPECT_EQ(viewer->boundField(), QString());
    // Unlike the picture viewer, the memo viewer closes even with a table field chosen.
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(viewer->chosenField(FieldViewerForm::Source::Table), QString());
}

TEST_F(MemoViewer, ALiveResultsMemoFieldCanBeLoadedInto)
{
    // Applies to both queries of the loop.
    action("NLiveQueries")->setChecked(true);
    // An aliased column is shown by the live table under the table's own field name.
    for (const char* sql : {"SELECT Code, Notes FROM orders", "SELECT Code, Notes AS N FROM orders"}) {
        // Names the query in any failure message, since the same checks run for each.
        SCOPED_TRACE(sql);
        execute(sql);
        ASSERT_TRUE(action("NMemoView")->isEnabled());
        action("NMemoView")->trigger();
        ASSERT_EQ(viewer->boundField(), "Notes");
        EXPECT_EQ(memoText(), "alpha line\nbeta line");
        ASSERT_TRUE(viewer->openButton()->isEnabled());
        files << tmp.writeFile("live.txt", QString("з файла\n").toUtf8());
        viewer->openButton()->click();
        // A live result is a table, so the cast succeeds; a result of any other cursor type would
        // give null.
        auto* live = dynamic_cast<engine::Table*>(form->activeDataset());
        ASSERT_NE(live, nullptr);
        EXPECT_TRUE(live->isEditing());
        EXPECT_EQ(live->field("Notes").asString(), "з файла\n");
        EXPECT_TRUE(messages.messages().isEmpty());
        // Drops the loaded text, so the next pass finds the original memo in record 1.
        live->cancel();

        viewer->close();
        // The viewer was closed first, so the double click has to open it again and bind the
        // field.
        doubleClickField("DBGrid2", "Notes");
        ASSERT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->boundField(), "Notes");
        viewer->close();
    }
}
TEST_F(MemoViewer, TheLanguageSwitchRelabelsTheViewerAndF1OpensItsTopic)
{
    QStringList topics;
    form->openHelp = [&topics](const QString& topic) { topics << topic; };
    action("NMemoView")->trigger();
    // Switched while the viewer is open, so its texts change in place.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(viewer->windowTitle(), "Перегляд МЕМО полів");
    EXPECT_EQ(viewer->openButton()->toolTip(), "Завантажити з файла");
    EXPECT_EQ(viewer->findChild<QLabel*>("Label1")->text(), "Поле");
    // F1 is sent to the window and then to the memo holding the focus. Both must lead to the same
    // topic, so the editor may not swallow the key.
    QTest::keyClick(viewer, Qt::Key_F1);
    viewer->memo()->setFocus();
    QTest::keyClick(viewer->memo(), Qt::Key_F1);
    EXPECT_EQ(topics, QStringList({"FieldOp", "FieldOp"}));
    EXPECT_EQ(memoText(), "alpha line\nbeta line");
}

TEST_F(MemoViewer, AFileThatCannotBeReadChangesNothing)
{
    action("NMemoView")->trigger();
    toLanguage(Language::Ukrainian);
    // Never created, so opening it fails after the dialog has accepted the name.
    files << tmp.filePath("missing.txt");
    viewer->openButton()->click();
    ASSERT_EQ(shownTexts().size(), 1);
    // Only the fixed beginning is compared; the text after the opening quote is left free.
    EXPECT_TRUE(shownTexts().first().startsWith("Не можу завантажити файл.\rПовідомлення:\r\"")) << shownTexts().first().toStdString();
    // The failure must come before the table enters edit mode, leaving both the record and the
    // shown text as they were.
    EXPECT_FALSE(form->table()->isEditing());
    EXPECT_EQ(memoText(), "alpha line\nbeta line");
}

TEST_F(MemoViewer, WithNoFieldBoundTheMemoTakesNoTyping)
{
    QTest::keyClicks(viewer->memo(), "before any field");
    EXPECT_EQ(memoText(), QString());
    action("NMemoView")->trigger();
    ASSERT_EQ(viewer->boundField(), "Notes");
    // Unbinding empties the control, and keys typed afterwards neither show nor start an edit.
    viewer->dropField();
    EXPECT_EQ(memoText(), QString());
    QTest::keyClicks(viewer->memo(), "goes nowhere");
    EXPECT_EQ(memoText(), QString());
    EXPECT_FALSE(form->table()->isEditing());

    viewer->chooseField("Notes"); // bound again, the memo is written as before
    // The cursor goes to the end so that the typed character is appended after the existing text.
    viewer->memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(viewer->memo(), "!");
    EXPECT_TRUE(form->table()->isEditing());
    EXPECT_EQ(form->table()->field("Notes").asString(), "alpha line\nbeta line!");
}

TEST_F(MemoViewer, APrintThatCannotStartIsTold)
{
    // A job folder that does not exist: the job cannot start.
    printing::PrinterProvider::setPdfJobFolder(tmp.filePath("no/such/folder"));
    action("NMemoView")->trigger();
    messages.queueAnswer(MessageButton::Yes);
    viewer->printButton()->click();
    // The question is still asked first; the failure is reported only after the user agrees.
    EXPECT_EQ(shownTexts(), QStringList({"Do you wish to print contents of Memo?", "Cannot print on the printer."}));

    // Marks how many messages have been shown so far, so that mid() compares only those of the
    // second print.
    const qsizetype told = shownTexts().size();
    toLanguage(Language::Ukrainian);
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText("SELECT * FROM orders");
    messages.queueAnswer(MessageButton::Yes);
    action("NPrintQuery")->trigger();
    EXPECT_EQ(shownTexts().mid(told), QStringList({"Друкувати текст запиту?", "Не можу друкувати на принтері."}));
}

TEST_F(MemoViewer, PrintingTheQueryTextWithNoPrinterIsTold)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText("SELECT * FROM orders");
    messages.queueAnswer(MessageButton::Yes);
    action("NPrintQuery")->trigger();
    // Unlike the viewer, whose Print button is disabled without a printer, this command stays
    // available and gives the reason after the question.
    EXPECT_EQ(shownTexts(), QStringList({"Do you wish to print the query text?", "There is no printer installed."}));
}

TEST_F(MemoViewer, TheDialogsOfferAllFilesAsTheSystemNamesThem)
{
    QStringList filters;
    // Records the filters and cancels, so no file is read or written. Three dialogs with two
    // filters each give the six entries below, and the open and save dialogs word the text filter
    // differently.
    viewer->runFileDialog = [&filters](QFileDialog& dialog) {
        filters << dialog.nameFilters();
        return false;
    };
    action("NMemoView")->trigger();
    viewer->openButton()->click();
    viewer->saveButton()->click();
    toLanguage(Language::Ukrainian);
    viewer->openButton()->click();
    // The shown text is followed by the pattern that matches every file, also one with no extension.
    EXPECT_EQ(filters, QStringList({"Text files (*.txt)", "All files (*.*) (*)", "Text file (*.txt)",
                                    "All files (*.*) (*)", "Текстові файли (*.txt)", "Всі файли (*.*) (*)"}));
}

TEST_F(MemoViewer, TheViewersAndTheSqlTextShareTheirDialogFolder)
{
    const QString first = tmp.writeFile("first/notes.txt", "from the viewer");
    const QString second = tmp.writeFile("second/query.txt", "SELECT * FROM orders");
    QStringList started;
    // Notes the folder the dialog starts in and then picks a file in another one, which moves the
    // shared folder.
    form->runSqlFileDialog = [&](QFileDialog& dialog) {
        started << dialog.directory().absolutePath();
        dialog.selectFile(second);
        return true;
    };
    action("NMemoView")->trigger();
    files << first;
    viewer->openButton()->click();
    // Discards the edit that the load began.
    form->table()->cancel();
    action("NOpenQuery")->trigger();
    EXPECT_EQ(started, QStringList({tmp.filePath("first")}));
    viewer->runFileDialog = [&started](QFileDialog& dialog) {
        started << dialog.directory().absolutePath();
        return false;
    };
    viewer->openButton()->click();
    // The query dialog starts where the viewer loaded its file, and the viewer's next dialog
    // starts where the query was opened.
    EXPECT_EQ(started, QStringList({tmp.filePath("first"), tmp.filePath("second")}));
}

TEST_F(MemoViewer, OnlyTheOpenTablesFileIsBusyForTheSqlText)
{
    QDir().mkpath(tmp.filePath("other"));
    QStringList names{tmp.filePath("other/orders.db")};
    form->runSqlFileDialog = answerWith(names);
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText("SELECT * FROM orders");
    // One name is queued: it is refused, and the repeated dialog finds the list empty and cancels.
    action("NSaveQuery")->trigger(); // refused, then cancelled
    EXPECT_EQ(shownTexts(), QStringList({"Table is busy."}));
    EXPECT_FALSE(QFile::exists(tmp.filePath("other/orders.db")));

    action("NCloseTable")->trigger();
    // The runner refers to this variable, so assigning a new list is enough to queue the name
    // again.
    names = QStringList{tmp.filePath("other/orders.db")};
    action("NSaveQuery")->trigger();
    EXPECT_EQ(shownTexts(), QStringList({"Table is busy."})); // nothing more
    // The same name is accepted once the table is closed: it is the open table that makes it busy.
    EXPECT_TRUE(QFile::exists(tmp.filePath("other/orders.db")));
}

// The memo viewer alone over a table: Load follows the dataset without the viewer being activated.
TEST_F(FieldViewerBase, LoadFollowsTheDatasetAndARefusedLoadSaysWhy)
{
    TMemoForm memo;
    memo.setDataSources(&tableSource, &querySource);
    memo.setTableFields({"Text"});
    memo.showViewer();
    ASSERT_EQ(memo.boundField(), "Text");
    EXPECT_TRUE(memo.openButton()->isEnabled());
    // Closing and reopening the dataset is reflected in the button at once, with no call to the
    // viewer in between.
    table->close();
    EXPECT_FALSE(memo.openButton()->isEnabled());
    table->open();
    EXPECT_TRUE(memo.openButton()->isEnabled());

    // A load that cannot go anywhere says why instead of doing nothing.
    QStringList names{tmp.writeFile("in.txt", "text")};
    memo.runFileDialog = answerWith(names);
    memo.dropField();
    // Turned on by hand so that the click reaches the handler with no field bound.
    memo.openButton()->setEnabled(true);
    memo.openButton()->click();
    EXPECT_EQ(shownTexts(), QStringList({"Choose the field to load the text into."}));
    // The handler also brings the button back in line with the missing field.
    EXPECT_FALSE(memo.openButton()->isEnabled());
    // The name is still in the list, so the refusal came before any file dialog was run.
    EXPECT_EQ(names.size(), 1);
    memo.close();
}

} // namespace
