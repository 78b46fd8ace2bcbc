// The Queries page, offscreen: Execute and its result, the history, a failing statement, two
// statements, the SQL text files and the commands that act on the result.

#include "core/scripted_message_service.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "printing/printer_provider.h"
#include "support/temp_folder.h"
#include "viewer/ui/main_window.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Starts each test with a three-record orders table open in the form and the Queries page in
// front, its editor empty and no result shown.
class QueriesWindow : public ViewerFormTest {
protected:
    void SetUp() override
    {
        ViewerFormTest::SetUp();
        {
            // The inner block closes the table and then the database that wrote it, in reverse
            // order of declaration, before the form opens the same folder.
            auto db = makeFolder(QStringLiteral("data"));
            db->createTable({"orders",
                             {{"Code", engine::FieldKind::LongInt, 0}, {"Name", engine::FieldKind::Alpha, 20},
                              {"Amount", engine::FieldKind::Money, 0}},
                             {"Code"},
                             {}});
            engine::Table orders(*db, "orders");
            orders.open();
            // Gives N1 with 1.5, N2 with 3.0 and N3 with 4.5, so a condition such as Amount > 2
            // keeps two records.
            for (int code : {1, 2, 3}) {
                orders.append();
                orders.field("Code").setValue(code);
                orders.field("Name").setValue(QStringLiteral("N%1").arg(code));
                orders.field("Amount").setValue(code * 1.5);
                orders.post();
            }
        }
        makeForm();
        ASSERT_TRUE(form->OpeningBase(folder));
        form->setTableName("orders");
        ASSERT_TRUE(form->OpeningTable());
        // The page matters: activeDataset() answers for the page in front, the result here and the
        // table on TabSheet1.
        form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>("TabSheet4"));
        memo = form->findChild<QPlainTextEdit*>("Memo1");
        panel = form->findChild<QWidget*>("QueryPanel");
    }
    // Replaces whatever the editor holds and runs it through the menu action. The text has to come
    // first, since Execute is disabled while the editor is empty.
    void execute(const QString& sql)
    {
        memo->setPlainText(sql);
        action("NExecute")->trigger();
    }

    QPlainTextEdit* memo = nullptr;
    QWidget* panel = nullptr;
};

TEST_F(QueriesWindow, ASelectInCapitalsAfterBlanksShowsItsResultAndCount)
{
    EXPECT_FALSE(action("NExecute")->isEnabled());
    execute("  SELECT * FROM orders");
    EXPECT_TRUE(messages.messages().isEmpty()) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(form->statusText(1), "3 records");
    EXPECT_EQ(form->statusText(0), "");
    // Success empties the editor; a failed or refused statement stays there to be corrected.
    EXPECT_EQ(memo->toPlainText(), "");
    EXPECT_EQ(form->activeGrid(), form->findChild<DataGrid*>("DBGrid2"));
    ASSERT_NE(form->activeDataset(), nullptr);
    EXPECT_EQ(form->activeDataset()->recordCount(), 3);
    EXPECT_TRUE(action("NCloseQ")->isEnabled());
    // Another page acts on the table again.
    form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>("TabSheet1"));
    EXPECT_EQ(form->activeDataset(), form->table());
    form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>("TabSheet4"));
    EXPECT_EQ(form->statusText(1), "3 records");

    // Neither the leading comment nor WITH in place of SELECT may hide that this returns records.
    // Amounts 3.0 and 4.5 pass the condition, hence 2.
    execute("-- the big ones\nWITH big AS (SELECT * FROM orders WHERE Amount > 2) SELECT Name FROM big");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(form->statusText(1), "2 records");
    action("NCloseQ")->trigger();
    EXPECT_TRUE(panel->isHidden());
    // With the result closed the Queries page has no dataset at all; it does not fall back to the
    // open table.
    EXPECT_EQ(form->activeDataset(), nullptr);
}

TEST_F(QueriesWindow, AStatementWithoutResultChangesTheTableAndHidesThePanel)
{
    // Shows the panel first, so that the next statement has something to hide.
    execute("SELECT * FROM orders");
    execute("update orders set Name = 'Z' where Code = 1");
    EXPECT_TRUE(messages.messages().isEmpty()) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(panel->isHidden());
    // The form's table was opened before the update, so it is read again before its first record
    // is checked.
    form->table()->refresh();
    form->table()->first();
    EXPECT_EQ(form->table()->field("Name").asString(), "Z");
}

TEST_F(QueriesWindow, AFailingStatementKeepsTheEditorAndHidesThePanel)
{
    execute("SELECT * FROM orders");
    execute("SELECT * FROM nowhere");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.contains("no such table: nowhere"));
    EXPECT_EQ(memo->toPlainText(), "SELECT * FROM nowhere");
    EXPECT_TRUE(panel->isHidden());
    // No override cursor may be left behind after a failure, or the application would keep showing
    // it.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(form->statusText(0), "");
    // Not in the history: Previous brings the statement before it.
    action("NPrevQuery")->trigger();
    EXPECT_EQ(memo->toPlainText().trimmed(), "SELECT * FROM orders");
}

TEST_F(QueriesWindow, TwoStatementsAreRefused)
{
    execute("DELETE FROM orders; SELECT * FROM orders;");
    EXPECT_EQ(shownTexts(), QStringList({"Only one statement can be executed at a time."}));
    // The text is refused as a whole: the DELETE in front has not run either.
    EXPECT_EQ(form->table()->recordCount(), 3);
    EXPECT_EQ(memo->toPlainText(), "DELETE FROM orders; SELECT * FROM orders;");
    // A closing semicolon does not make a second statement, so the message count stays at the one
    // from above.
    execute("SELECT * FROM orders;");
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_FALSE(panel->isHidden());
}

TEST_F(QueriesWindow, PreviousAndNextWalkTheLastTenStatements)
{
    // One more than the history holds: the eleventh pushes out SELECT 1, and going back yields 11
    // down to 2.
    for (int i = 1; i <= 11; ++i)
        execute(QStringLiteral("SELECT %1").arg(i));
    QStringList back;
    // The action disables itself at the oldest entry, which ends the loop.
    while (action("NPrevQuery")->isEnabled())
        action("NPrevQuery")->trigger(), back << memo->toPlainText().trimmed();
    ASSERT_EQ(back.size(), 10);
    EXPECT_EQ(back.first(), "SELECT 11");
    EXPECT_EQ(back.last(), "SELECT 2");
    EXPECT_TRUE(action("NNextQuery")->isEnabled());
    while (action("NNextQuery")->isEnabled())
        action("NNextQuery")->trigger();
    // Going forward past the newest statement ends on an empty editor.
    EXPECT_EQ(memo->toPlainText(), "");
    action("NCloseAll")->trigger();
    EXPECT_FALSE(action("NPrevQuery")->isEnabled());
}

TEST_F(QueriesWindow, SavingUnderTheOpenTablesFileNameIsRefusedInAnyFolder)
{
    QDir().mkpath(tmp.filePath("other"));
    form->setTableName("orders.db");
    // The dialog is asked twice in one save: the first name is refused and the second accepted.
    // ORDERS.DB differs from the open orders.db in case and folder, yet still counts as the same
    // name.
    QStringList offered{tmp.filePath("other/ORDERS.DB"), tmp.filePath("other/query.txt")};
    form->runSqlFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "SaveDialog1");
        dialog.selectFile(offered.takeFirst());
        return true;
    };
    memo->setPlainText("SELECT 'ü'");
    action("NSaveQuery")->trigger();
    EXPECT_EQ(shownTexts(), QStringList({"Table is busy."}));
    EXPECT_FALSE(QFile::exists(tmp.filePath("other/ORDERS.DB")));
    // The file holds exactly the editor's text in UTF-8, with no line end added.
    EXPECT_EQ(tmp.readFile("other/query.txt"), QString("SELECT 'ü'").toUtf8());
}

TEST_F(QueriesWindow, OpenReadsTheFileIntoTheEditor)
{
    const QString file = tmp.writeFile("sql/q.txt", QString("SELECT 'ї'\n").toUtf8());
    form->runSqlFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "OpenDialog1");
        dialog.selectFile(file);
        return true;
    };
    action("NOpenQuery")->trigger();
    EXPECT_EQ(memo->toPlainText(), "SELECT 'ї'\n");
    EXPECT_TRUE(action("NExecute")->isEnabled());
}

TEST_F(QueriesWindow, PrintSqlTextIsOneJobOfTheEditorsLines)
{
    const QString jobs = tmp.filePath("jobs");
    QDir().mkpath(jobs);
    // Print jobs go to this folder as PDF files, where they can be counted. The setting is static
    // and would outlast the test, so it is cleared again after printing.
    printing::PrinterProvider::setPdfJobFolder(jobs);
    memo->setPlainText("SELECT Name\nFROM orders");
    // Answers are queued before the command asks: No must leave no job, Yes exactly one.
    messages.queueAnswer(MessageButton::No);
    action("NPrintQuery")->trigger();
    EXPECT_TRUE(printing::PrinterProvider::pdfJobs(jobs).isEmpty());
    messages.queueAnswer(MessageButton::Yes);
    action("NPrintQuery")->trigger();
    printing::PrinterProvider::setPdfJobFolder({});
    const QStringList printed = printing::PrinterProvider::pdfJobs(jobs);
    ASSERT_EQ(printed.size(), 1);
    QProcess text;
    // Needs the pdftotext program on the machine; the dash sends the text to standard output.
    text.start("pdftotext", {printed.first(), "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("SELECT Name")) << out.toStdString();
    EXPECT_TRUE(out.contains("FROM orders")) << out.toStdString();
}

} // namespace
