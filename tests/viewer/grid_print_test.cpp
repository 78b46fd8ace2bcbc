// Print Data Grid and Copy Data Grid to Clipboard from the main window: pages as PDF jobs read back
// with poppler, the clipboard's text exactly.

#include "../printing/pdf_reader.h"
#include "core/scripted_message_service.h"
#include "engine/session.h"
#include "framework/data_grid.h"
#include "printing/printer_provider.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "viewer/grid_pages.h"
#include "viewer/paradox_format.h"
#include "viewer/ui/main_window.h"
#include "viewer_window_test.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QToolButton>

#include <paradox.h>

#include <gtest/gtest.h>

namespace {

using printing::PrinterProvider;

// Tests write a Paradox table into a temporary folder, open it in a real main window and trigger
// the commands by object name. What is printed lands as PDF files in a second folder, and the
// scripted message service answers the question asked before printing.
class GridPrint : public ViewerWindowTest {
protected:
    // The data folder must exist before writeItems puts files in it, and the job folder must be
    // set before a test prints, so that the jobs go where printedJobs looks.
    void SetUp() override
    {
        ViewerWindowTest::SetUp();
        QDir().mkpath(folder());
        PrinterProvider::setPdfJobFolder(jobs.path());
    }

    // The job folder is a static setting that outlives the fixture. It is cleared so that later
    // tests do not print into a temporary folder that is gone.
    void TearDown() override
    {
        ViewerWindowTest::TearDown();
        PrinterProvider::setPdfJobFolder({});
    }

    QString folder() const { return tmp.filePath(QStringLiteral("data")); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }

    // Five digits padded with zeros, so record 7 is N00007. The fixed width is what the pattern in
    // namesOn matches.
    static QString name(int record) { return QStringLiteral("N%1").arg(record, 5, 10, QLatin1Char('0')); }

    // A Paradox table: a name, a picture, a code and an amount kept as BCD.
    void writeItems(int count, const QString& table = QStringLiteral("items"))
    {
        std::vector<engine::Record> rows;
        // Record i has code i and amount i + 0.25. A quarter is exact in binary, so the BCD text
        // compares as plain 1.25 or 2.25.
        for (int i = 1; i <= count; ++i)
            rows.push_back({name(i), QByteArray("\x01\x02\x03", 3), qlonglong(i), i + 0.25});
        viewer::writeParadoxTable(path(table + ".db"), path(table + ".MB"), {},
                                  {{"Name", pxfAlpha, 10, 0}, {"Pic", pxfGraphic, 10, 0}, {"Code", pxfLong, 4, 0},
                                   {"Amount", pxfBCD, 17, 2}},
                                  0, 866, rows);
    }

    // The table name has to be set before OpeningTable, which opens the table named. A failed
    // assertion here leaves only this helper, though it still fails the test.
    void openItems(const QString& table = QStringLiteral("items.db"))
    {
        ASSERT_TRUE(form->OpeningBase(folder()));
        form->setTableName(table);
        ASSERT_TRUE(form->OpeningTable());
    }

    QAction* action(const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); }

    // The page in screen pixels and the records a page holds, as the window's screen gives them
    // for the A4 page of the PDF jobs.
    viewer::GridPageScale a4Scale() const
    {
        // The pixels a millimetre are whole numbers: the physical size is rounded to millimetres
        // first, then the division drops the rest. The expected page size must be worked out this
        // way to agree with the window's.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int perMmX = screen->size().width() / qRound(screen->physicalSize().width());
        const int perMmY = screen->size().height() / qRound(screen->physicalSize().height());
        // 9921 by 14031 dots over 210 by 297 mm is about 47.2 dots a millimetre, the density of
        // 1200 dpi.
        return viewer::gridPageScale({9921, 14031}, {210, 297}, perMmX, perMmY);
    }

    QStringList printedJobs() const { return PrinterProvider::pdfJobs(jobs.path()); }

    // The order of the members matters, since they are destroyed in reverse: the form goes first,
    // while the session and the message service still exist, and the folders with the files go
    // last. The session also takes its path from tmp, which therefore has to be built before it.
    TempFolder tmp;
    TempFolder jobs;
    ScriptedMessageService messages;
    ScopedMessageService scoped{messages};
    CurrentViewerSession current{tmp.filePath("motor.ini")};
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(current.session, ViewerSettings{});
};

// The records' names a job printed, in order.
QStringList namesOn(const QString& job)
{
    QStringList names;
    // The word boundaries and the exact five digits keep other numbers and longer words on the
    // page from counting as records.
    static const QRegularExpression name(QStringLiteral("\\bN\\d{5}\\b"));
    for (auto it = name.globalMatch(readPdfText(job).all()); it.hasNext();)
        names << it.next().captured();
    return names;
}

// Every cell, the last of a line too, is followed by a tab, and every line by a newline. The Pic
// column is left out whole, title included, so no empty cell stands in its place.
TEST_F(GridPrint, CopiesTheGridAsTabbedLinesWithoutThePictureAndWithTheBcdText)
{
    writeItems(2);
    openItems();
    ASSERT_TRUE(action("NCopyGrid")->isEnabled());
    // Cleared first, so that the text compared below can only come from the command.
    QGuiApplication::clipboard()->clear();
    action("NCopyGrid")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Name\tCode\tAmount\t\n"
                                                                   "N00001\t1\t1.25\t\n"
                                                                   "N00002\t2\t2.25\t\n"));
    // The user's order of the columns is the clipboard's.
    form->activeGrid()->horizontalHeader()->moveSection(3, 0);
    // The button makes the same copy as the menu action. Amount was moved from visual position 3
    // to 0, so it now leads both the titles and the records, while Pic stays out. Only the first
    // two lines are compared.
    form->findChild<QToolButton*>(QStringLiteral("ClipBtn"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 1), QStringLiteral("Amount\tName\tCode\t\n"
                                                                                                      "1.25\tN00001\t1\t"));
}

// With no records there are no record groups and so no pages, although the titles alone are worth
// a line on the clipboard. Yes is queued so that an absent job cannot be put down to a refused
// question.
TEST_F(GridPrint, AnEmptyTableCopiesTheTitlesAndPrintsNothing)
{
    writeItems(0);
    openItems();
    action("NCopyGrid")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Name\tCode\tAmount\t\n"));
    messages.queueAnswer(MessageButton::Yes);
    action("NPrintGrid")->trigger();
    EXPECT_TRUE(printedJobs().isEmpty());
}

// With the record number, the tab and the newline, the lines come to about 392,000 characters in
// all.
TEST_F(GridPrint, TheClipboardTakesTheWholeGridHoweverLong)
{
    // 1600 lines of 250 characters: past the 360000 bytes a copy once held.
    const QString filler(240, QLatin1Char('x'));
    std::vector<engine::Record> rows;
    for (int i = 1; i <= 1600; ++i)
        rows.push_back({filler + QString::number(i)});
    viewer::writeParadoxTable(path("long.db"), {}, {}, {{"Text", pxfAlpha, 250, 0}}, 0, 866, rows);
    openItems(QStringLiteral("long.db"));
    action("NCopyGrid")->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1602); // the titles, the records, and nothing after the last "\n"
    EXPECT_EQ(lines[1600], filler + QStringLiteral("1600\t"));
    EXPECT_EQ(lines[1601], QString());
}

// Exactly one question is asked, and the answer No ends the command before any job is written.
TEST_F(GridPrint, NoLeavesThePrinterAlone)
{
    writeItems(3);
    openItems();
    messages.queueAnswer(MessageButton::No);
    action("NPrintGrid")->trigger();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Do you wish to print data grid?"));
    EXPECT_TRUE(printedJobs().isEmpty());
}

TEST_F(GridPrint, EachPageIsAJobOfTheTitlesAndTheRecordsItHolds)
{
    // The records a page holds under the title row, for the grid's row height on the A4 job.
    writeItems(1, QStringLiteral("probe"));
    openItems(QStringLiteral("probe.db"));
    // The row height is read from an open grid, which is why a one-record table is opened before
    // the real one is sized. One row of the page goes to the titles.
    const int perPage = a4Scale().height / form->gridRowHeight() - 1;
    ASSERT_GT(perPage, 1);
    // Two full pages and 22 records more: with 39 records a page that makes 100. The third page
    // can take all the rest only if a page holds at least 22.
    const int count = 2 * perPage + 22;
    writeItems(count);
    openItems();
    // Four steps on from the first record is record 5. Printing walks through the whole table, and
    // the code checked afterwards shows that the cursor came back.
    form->table()->moveBy(4);
    messages.queueAnswer(MessageButton::Yes);
    action("NPrintGrid")->trigger();
    EXPECT_EQ(form->table()->field("Code").asInteger(), 5);

    const QStringList printed = printedJobs();
    ASSERT_EQ(printed.size(), 3);
    QStringList expected;
    for (int i = 1; i <= count; ++i)
        expected << name(i);
    // The three slices follow each other without a gap or an overlap, so a record lost, repeated
    // or out of order at a page break fails here.
    EXPECT_EQ(namesOn(printed[0]), expected.mid(0, perPage));
    EXPECT_EQ(namesOn(printed[1]), expected.mid(perPage, perPage));
    EXPECT_EQ(namesOn(printed[2]), expected.mid(2 * perPage));
    for (const QString& job : printed) {
        EXPECT_EQ(pdfTitle(job), QStringLiteral("Quillon"));
        const QString text = readPdfText(job).all();
        // The titles stand on every page, not just the first. Pic is among them: printing keeps
        // the picture column that the clipboard leaves out.
        for (const char* title : {"Name", "Pic", "Code", "Amount"})
            EXPECT_TRUE(text.contains(QLatin1String(title))) << title;
    }
    // The BCD amount prints its value.
    EXPECT_TRUE(readPdfText(printed[0]).all().contains(QStringLiteral("1.25")));
}

// Name is made 50 pixels wider than the page, so it forms a column group alone and the other three
// share the next. Three records fit one page, so there are two jobs in all.
TEST_F(GridPrint, AColumnWiderThanThePagePrintsOnPagesOfItsOwn)
{
    writeItems(3);
    openItems();
    form->activeGrid()->setColumnWidth(0, a4Scale().width + 50);
    messages.queueAnswer(MessageButton::Yes);
    form->findChild<QToolButton*>(QStringLiteral("PrintBtn"))->click();
    const QStringList printed = printedJobs();
    ASSERT_EQ(printed.size(), 2);
    const QString wide = readPdfText(printed[0]).all();
    const QString rest = readPdfText(printed[1]).all();
    EXPECT_EQ(namesOn(printed[0]), QStringList({name(1), name(2), name(3)}));
    EXPECT_FALSE(wide.contains(QStringLiteral("Code")));
    // The record names stand only in the Name column, so a page of the other columns holds none of
    // them.
    EXPECT_TRUE(namesOn(printed[1]).isEmpty());
    for (const char* title : {"Pic", "Code", "Amount"})
        EXPECT_TRUE(rest.contains(QLatin1String(title))) << title;
}

} // namespace
