// The report's pagination, preview and printing: pages by the sketch's numbers, the page drawn,
// the print dialog's checks and the print jobs read back from PDF.

#include "../printing/pdf_reader.h"
#include "engine/cursor.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "modal_script.h"
#include "printing/printer_provider.h"
#include "support/qt_printers.h"
#include "viewer/report_page_painter.h"
#include "viewer/report_pages.h"
#include "viewer/ui/tprn_form.h"
#include "viewer/ui/trep_view_form.h"
#include "viewer_window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

using printing::PrinterProvider;
using viewer::RecordRange;

// The size is set in pixels, not points, so the metrics do not change with the screen's
// resolution.
QFont pageFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// An A4 page sketched on a screen of 3 pixels per millimetre, 16 mm margins.
viewer::ReportSketch a4Sketch()
{
    viewer::ReportSketch sketch;
    sketch.pixelsPerMmX = 3;
    sketch.pixelsPerMmY = 3;
    // The sketch is enlarged by 1.2: 210 mm at 3 pixels each become 756 pixels, and 297 mm become
    // 1069, the numbers the printer scale test counts on.
    sketch.pageWidth = viewer::sketchPixels(210, 3);
    sketch.pageHeight = viewer::sketchPixels(297, 3);
    sketch.leftMm = sketch.rightMm = sketch.topMm = sketch.bottomMm = 16;
    sketch.leftMargin = sketch.rightMargin = sketch.topMargin = sketch.bottomMargin = viewer::sketchPixels(16, 3);
    sketch.font = pageFont();
    // The line height is taken from the font in use, so the tests reckon in line heights and hold
    // whichever font the system supplies.
    sketch.lineHeight = QFontMetrics(sketch.font).height();
    return sketch;
}

// The sketch with a page exactly as high as `rows` one-line records on page 1 need: the first
// row starts a line height and 5 pixels below the top margin, rows are a line height and 3 pixels
// apart, and the last needs two line heights and 8 pixels above the bottom margin.
viewer::ReportSketch sketchHolding(int rows)
{
    viewer::ReportSketch sketch = a4Sketch();
    const int lh = sketch.lineHeight;
    // With a line height of 15, ten rows take 20 pixels down to the first row, 9 x 18 = 162 down
    // to the tenth, and 38 below its top: 220 between the margins. One pixel less and the tenth
    // row no longer fits.
    sketch.pageHeight = sketch.topMargin + lh + 5 + (rows - 1) * (lh + 3) + 2 * lh + 8 + sketch.bottomMargin;
    return sketch;
}

// Record 7 is named N00007. Five digits are what namesIn looks for in printed text, so the names
// can be picked out of a page and compared in order.
QString name(int record)
{
    return QStringLiteral("N%1").arg(record, 5, 10, QLatin1Char('0'));
}

viewer::TClmn column(const char* field, const char* caption, int widthMm, bool wrap = false)
{
    viewer::TClmn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromLatin1(caption);
    c.width = widthMm;
    c.wordWrap = wrap;
    return c;
}

// Records 1..count (Code, Name); once told, the next reading of its view fails.
class FailingRecords : public engine::Cursor {
public:
    // The fields are declared in the order in which loadRows lists the values of a record: the
    // code, then the name.
    explicit FailingRecords(int count) : m_count(count)
    {
        setFieldDefs({{QStringLiteral("Code"), engine::FieldKind::LongInt, 0},
                      {QStringLiteral("Name"), engine::FieldKind::Alpha, 20}});
        activate();
    }
    // Setting the flag has no effect until loadView runs again, so the view is invalidated as well
    // to make the cursor read it anew.
    void failNextRead()
    {
        m_failNext = true;
        invalidateView();
    }

protected:
    std::vector<engine::RowId> loadView() override
    {
        // The exchange clears the flag before throwing, so one call to failNextRead costs one
        // failed reading and later ones succeed. A test that wants another failure must ask for it
        // again.
        if (std::exchange(m_failNext, false))
            throw engine::DbError(engine::ErrorCode::General, QStringLiteral("The disk went away."));
        std::vector<engine::RowId> ids;
        for (int i = 1; i <= m_count; ++i)
            ids.push_back(i);
        return ids;
    }
    // Rows are made from their ids alone and this step never fails; the failure comes from
    // loadView. Record i gets code i and the name that namesFrom expects.
    void loadRows(const std::vector<engine::RowId>& ids, QHash<engine::RowId, engine::Record>& out) override
    {
        for (engine::RowId id : ids)
            out.insert(id, engine::Record{int(id), name(int(id))});
    }

private:
    int m_count;
    bool m_failNext = false;
};

// The preview is not built in SetUp but by open(), so a test can first change the sketch, the
// report or the records. Calling open() again replaces the earlier preview, as the tests that loop
// over cases do.
class ReportPreview : public ViewerWindowTest {
protected:
    void SetUp() override
    {
        ViewerWindowTest::SetUp();
        database->createTable({"items",
                               {{"Code", engine::FieldKind::LongInt, 0},
                                {"Name", engine::FieldKind::Alpha, 20},
                                {"Note", engine::FieldKind::Alpha, 60}},
                               {},
                               {}});
        // The table member was constructed before "items" existed in the folder, so it can be
        // opened only now that the table has been created.
        table.open();
        report.title = QStringLiteral("Stock list");
        report.append(column("Code", "Kode", 20));
        report.append(column("Name", "Label", 30));
    }
    void TearDown() override
    {
        // The job folder is set through a static call and would otherwise stay in force for the
        // next test, including the one that needs a system without printers.
        PrinterProvider::setPdfJobFolder({});
        ViewerWindowTest::TearDown();
    }

    // Records 1..count: code i, name N0000i, the note given (the same for all, or per record).
    void fill(int count, const QStringList& notes = {})
    {
        database->startTransaction();
        for (int i = 1; i <= count; ++i) {
            table.append();
            table.field("Code").setValue(i);
            table.field("Name").setValue(name(i));
            // Reading past the end of the list gives an empty string, so records beyond the notes
            // supplied, or all of them when none are, get an empty note.
            table.field("Note").setValue(notes.value(i - 1));
            table.post();
        }
        database->commit();
        // Puts the table back on record 1 after the appends, so a test can count its moves from
        // there.
        table.first();
    }

    void open() { openOn(table); }
    void openOn(engine::Cursor& dataset)
    {
        // The new form is built before the assignment destroys the old one, so for a moment both
        // exist when a test opens the preview twice.
        preview = std::make_unique<TRepViewForm>(report, sketch, dataset, printDialog);
        preview->show();
        // Lets the events caused by showing the form run, so that callers look at a preview that
        // has settled.
        QCoreApplication::processEvents();
    }

    template <typename W>
    W* child(const char* name) const
    {
        // Widgets are found by object name and class together, and a failed search is reported
        // with the name that was asked for.
        W* found = preview->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Qt also reports a widget as disabled when one of its ancestors is, so a true result says
    // that the form around it is enabled too.
    bool enabled(const char* name) const { return child<QWidget>(name)->isEnabled(); }

    // Prints through the print dialog as the user fills it in.
    void print(TPrnForm::Range range, bool stretch, int from = 0, int to = 0)
    {
        // The click on PrintBtn does not return until the modal dialog has closed, so the answers
        // are scripted and started beforehand. That also keeps the references captured by the step
        // valid, as it runs inside the click.
        ModalScript script;
        script.then([&](QWidget* modal) {
            auto* dialog = qobject_cast<TPrnForm*>(modal);
            // A failed ASSERT leaves only the lambda, not the test.
            ASSERT_NE(dialog, nullptr);
            QRadioButton* button = range == TPrnForm::Range::All       ? dialog->allButton()
                                   : range == TPrnForm::Range::Current ? dialog->currentButton()
                                                                       : dialog->pagesButton();
            button->click();
            // The numbers matter for a page range alone; with the other ranges from and to are
            // ignored and the edits are left as they were.
            if (range == TPrnForm::Range::Pages) {
                dialog->fromEdit()->setText(QString::number(from));
                dialog->toEdit()->setText(QString::number(to));
            }
            (stretch ? dialog->stretchButton() : dialog->ownButton())->click();
            dialog->okButton()->click();
        });
        script.start();
        child<QPushButton>("PrintBtn")->click();
        // Catches the case where no dialog appeared and the scripted step was never used.
        EXPECT_TRUE(script.done());
    }

    // The folder is read afresh on each call and jobs pile up during a test, so later counts
    // include the earlier prints.
    QStringList jobs() const { return PrinterProvider::pdfJobs(jobFolder.path()); }

    // The order of these members matters. The database needs the folder's path and the table needs
    // the database, while the preview comes last so that it is destroyed first, before the report,
    // the sketch, the table and the dialog it was given.
    TempFolder tmp;
    TempFolder jobFolder;
    ScriptedMessageService messages;
    ScopedMessageService scoped{messages};
    std::unique_ptr<engine::Database> database = engine::Database::openFolder(tmp.path());
    engine::Table table{*database, QStringLiteral("items")};
    viewer::TRprt report;
    viewer::ReportSketch sketch = a4Sketch();
    TPrnForm printDialog;
    std::unique_ptr<TRepViewForm> preview;
};

// The black rows of a page image down the column of pixels at x.
QVector<int> blackRowsAt(const QImage& page, int x)
{
    // Only pure black counts, so grey pixels from smoothed text are passed over.
    QVector<int> rows;
    for (int y = 0; y < page.height(); ++y)
        if (page.pixelColor(x, y) == Qt::black)
            rows << y;
    return rows;
}

// The records' names a text holds, in order.
QStringList namesIn(const QString& text)
{
    QStringList names;
    // The word boundaries keep the pattern from matching part of a longer run: N000011 has six
    // digits and gives no match.
    static const QRegularExpression pattern(QStringLiteral("\\bN\\d{5}\\b"));
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        names << it.next().captured();
    return names;
}

QStringList namesFrom(int first, int last)
{
    // Both ends are included, and a last below first gives an empty list.
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << name(i);
    return names;
}

TEST_F(ReportPreview, RowsThatFitMakeOnePageWithNothingToTurnTo)
{
    sketch = sketchHolding(10);
    fill(10);
    // Opening the preview reads through the whole table, so the table is first moved off record 1.
    // Otherwise a walk that simply ended on the first record would pass unnoticed.
    table.moveBy(6);
    open();
    EXPECT_EQ(preview->pageCount(), 1);
    // The list holds the first record of each page from the second on, so a single page leaves it
    // empty and two pages give one entry.
    EXPECT_TRUE(preview->pageStarts().isEmpty());
    EXPECT_EQ(preview->statusText(), QStringLiteral("Page 1 from 1"));
    for (const char* button : {"FirstBtn", "PrevBtn", "NextBtn", "LastBtn"})
        EXPECT_FALSE(enabled(button)) << button;
    // The walk over the table leaves it on its record.
    EXPECT_EQ(table.field("Code").asInteger(), 7);
    EXPECT_EQ(preview->pageImage().size(), QSize(sketch.pageWidth, sketch.pageHeight));
}

TEST_F(ReportPreview, OneMoreRowStartsThePageThatTheNavigationReaches)
{
    fill(11);
    struct Case {
        const char* what;
        int pageHeightLess;
        int secondPage;
    };
    // The two cases pin the limit from both sides. At the exact height records 1 to 10 fit and 11
    // starts page 2; a pixel less leaves 1 to 9, and page 2 holds 10 and 11.
    for (const Case& c : {Case{"ten fit, the eleventh starts page 2", 0, 11},
                          Case{"a pixel less: the tenth starts it", 1, 10}}) {
        SCOPED_TRACE(c.what);
        sketch = sketchHolding(10);
        sketch.pageHeight -= c.pageHeightLess;
        open();
        EXPECT_EQ(preview->pageCount(), 2);
        EXPECT_EQ(preview->pageStarts(), QVector<int>{c.secondPage});
    }
    // The preview left by the last case is still on page 1 of 2, and the navigation below starts
    // from there.
    EXPECT_TRUE(enabled("NextBtn"));
    EXPECT_TRUE(enabled("LastBtn"));
    child<QToolButton>("NextBtn")->click();
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(preview->statusText(), QStringLiteral("Page 2 from 2"));
    EXPECT_FALSE(enabled("NextBtn"));
    EXPECT_FALSE(enabled("LastBtn"));
    EXPECT_TRUE(enabled("FirstBtn"));
    EXPECT_TRUE(enabled("PrevBtn"));

    // The language changes while page 2 is showing: the status line must be translated at once and
    // the page must stay.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(preview->statusText(), QStringLiteral("Сторінка 2 з 2"));
    child<QToolButton>("FirstBtn")->click();
    EXPECT_EQ(preview->statusText(), QStringLiteral("Сторінка 1 з 2"));
}

TEST_F(ReportPreview, AThreeLineCellMovesTheNextRowThreeLineHeightsAndThreePixels)
{
    viewer::TClmn note = column("Note", "Remark", 12, true);
    const QFontMetrics metrics(sketch.font);
    const QString threeLines = QStringLiteral("aaa bbb ccc");
    // How the text wraps depends on the font, so this premise is checked first. If it fails, the
    // test stops here and not at a puzzling pixel difference.
    ASSERT_EQ(viewer::wrapReportText(threeLines, metrics, viewer::reportWrapWidth(note, 3)).size(), 3);
    const int lh = sketch.lineHeight;

    fill(3, {threeLines, QStringLiteral("x"), QStringLiteral("y")});

    struct Case {
        const char* what;
        bool secondWrapped;
    };
    for (const Case& c : {Case{"one wrapped column", false}, Case{"and another of one line", true}}) {
        SCOPED_TRACE(c.what);
        // SetUp has already added two columns, so each case starts from an empty report with its
        // own.
        report = viewer::TRprt();
        report.append(column("Code", "Kode", 20));
        report.append(note);
        // The name fits on one line, so this column must not alter the height of the row: the cell
        // with the most lines decides it.
        if (c.secondWrapped)
            report.append(column("Name", "Label", 30, true));
        open();
        // Down the first column, inside its frame: the header's lines, then each row's top line.
        const QVector<int> rows = blackRowsAt(preview->pageImage(), sketch.leftMargin + 1);
        // Five lines are needed: the header's top and bottom and the tops of three rows. With a
        // line height of 15 the gaps are 18, 1, 48 and 18 pixels.
        ASSERT_GE(rows.size(), 5);
        EXPECT_EQ(rows[1] - rows[0], lh + 3);   // the header: a line and 4 pixels
        EXPECT_EQ(rows[2], rows[1] + 1);        // the first row's top, right under it
        EXPECT_EQ(rows[3] - rows[2], 3 * lh + 3); // the second row's top
        EXPECT_EQ(rows[4] - rows[3], lh + 3);   // the third row's
    }
}

TEST_F(ReportPreview, PagesTwoToThreeAreTwoJobsStretchedAndOneJobOfTwoPagesDrawn)
{
    // The records of five pages and not one more.
    viewer::ReportPaginator paginator(sketch);
    // Records of one line are added until a sixth page appears. The record that opened it is the
    // last one counted, so one fewer fills exactly five pages, whatever the font's height.
    int records = 0;
    while (paginator.pages().count < 6) {
        paginator.addRecord(1);
        ++records;
    }
    fill(records - 1);
    PrinterProvider::setPdfJobFolder(jobFolder.path());
    open();
    ASSERT_EQ(preview->pageCount(), 5);
    ASSERT_TRUE(enabled("PrintBtn"));
    ASSERT_TRUE(enabled("CheckBox1"));

    // Stretched printing makes a separate job of each page, so pages 2 and 3 give two files of one
    // page.
    print(TPrnForm::Range::Pages, true, 2, 3);
    ASSERT_EQ(jobs().size(), 2);
    for (const QString& job : jobs()) {
        EXPECT_EQ(pdfPageCount(job), 1);
        EXPECT_EQ(pdfTitle(job), QStringLiteral("Quillon"));
    }
    EXPECT_TRUE(printDialog.stretchPrint());

    print(TPrnForm::Range::Pages, false, 2, 3);
    // The two stretched jobs are still in the folder, so the third file is the one just printed.
    ASSERT_EQ(jobs().size(), 3);
    const QString drawn = jobs().last();
    ASSERT_EQ(pdfPageCount(drawn), 2);
    const PdfText text = readPdfText(drawn);
    const QVector<int> starts = preview->pageStarts();
    // As the starts begin with page 2, starts[0] and starts[1] are the first records of pages 2
    // and 3. Page 2 therefore ends at starts[1] - 1 and page 3 at starts[2] - 1.
    EXPECT_EQ(namesIn(text.pages.value(0)), namesFrom(starts[0], starts[1] - 1));
    EXPECT_EQ(namesIn(text.pages.value(1)), namesFrom(starts[1], starts[2] - 1));
    EXPECT_FALSE(printDialog.stretchPrint());
    EXPECT_TRUE(preview->isEnabled());
}

TEST_F(ReportPreview, OwnDrawingPrintsTheTitleOnceTheCaptionsOnEveryPageAndTheValuesInOrder)
{
    // A wrapped column of a field the table lacks prints "???" and the page goes on.
    report.append(column("Missing", "Gone", 20, true));
    const int count = 80;
    fill(count);
    PrinterProvider::setPdfJobFolder(jobFolder.path());
    open();
    ASSERT_EQ(preview->pageCount(), 2);
    // With page 2 showing, printing all must still begin at page 1, and printing the current page
    // further down must give page 2 alone.
    child<QToolButton>("LastBtn")->click();
    print(TPrnForm::Range::All, false);
    ASSERT_EQ(jobs().size(), 1);
    const PdfText text = readPdfText(jobs().first());
    ASSERT_EQ(text.pageCount(), 2);
    EXPECT_TRUE(text.pages[0].contains(QStringLiteral("Stock list")));
    EXPECT_FALSE(text.pages[1].contains(QStringLiteral("Stock list")));
    for (const QString& page : text.pages)
        for (const char* caption : {"Kode", "Label", "Gone"})
            EXPECT_TRUE(page.contains(QLatin1String(caption))) << caption;
    // Comparing the names of both pages as one list shows that no record is lost, repeated or out
    // of order where the page breaks.
    EXPECT_EQ(namesIn(text.all()), namesFrom(1, count));
    EXPECT_EQ(text.all().count(QStringLiteral("???")), count);

    // The current page alone.
    print(TPrnForm::Range::Current, false);
    ASSERT_EQ(jobs().size(), 2);
    EXPECT_EQ(namesIn(readPdfText(jobs().last()).all()), namesFrom(preview->pageStarts()[0], count));
}

TEST_F(ReportPreview, WithoutAPrinterThereIsNoPrintingAndNoBorder)
{
    // The outcome depends on the printers of the machine running the test, so the test is skipped
    // where there are some. It sets no job folder either, as that would provide a printer.
    if (!PrinterProvider::installedPrinters().isEmpty())
        GTEST_SKIP() << "this system has printers";
    fill(3);
    open();
    EXPECT_FALSE(preview->hasPrinter());
    EXPECT_FALSE(enabled("PrintBtn"));
    EXPECT_FALSE(enabled("CheckBox1"));
}

TEST_F(ReportPreview, EscapeClosesAndF1OpensTheBuildersHelp)
{
    fill(1);
    open();
    QString topic;
    // The handler is replaced by one that notes the topic, so the test sees what was asked for
    // without opening any help.
    preview->openHelp = [&](const QString& opened) { topic = opened; };
    QTest::keyClick(preview.get(), Qt::Key_F1);
    EXPECT_EQ(topic, QStringLiteral("RepBuilder"));
    EXPECT_EQ(preview->minimumSize(), QSize(503, 350));
    QTest::keyClick(preview.get(), Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(ReportPreview, ALandscapeReportPrintsAcrossTheSheetInBothModes)
{
    sketch.landscape = true;
    // The flag does not turn the page by itself here: a4Sketch gives an upright sheet, so width
    // and height are swapped to agree with it.
    std::swap(sketch.pageWidth, sketch.pageHeight);
    fill(5);
    PrinterProvider::setPdfJobFolder(jobFolder.path());
    open();
    print(TPrnForm::Range::All, true);
    print(TPrnForm::Range::All, false);
    ASSERT_EQ(jobs().size(), 2);
    for (const QString& job : jobs()) {
        const QSizeF sheet = pdfPageSize(job);
        EXPECT_GT(sheet.width(), sheet.height()) << job.toStdString();
    }
    // The printer drew the text itself.
    EXPECT_EQ(namesIn(readPdfText(jobs().last()).all()), namesFrom(1, 5));
}

TEST_F(ReportPreview, TheBorderMarksAreBlueDashesThatUncheckingErases)
{
    fill(3);
    PrinterProvider::setPdfJobFolder(jobFolder.path()); // a sheet printable to its edges
    open();
    ASSERT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    // Counts the blue pixels along a horizontal or vertical line and returns them with the line's
    // full length. Both ends are included, so a line from 0 to 99 has 100 pixels.
    const auto blueAlong = [](const QImage& page, QLine line) {
        int blue = 0;
        const int steps = std::max(std::abs(line.dx()), std::abs(line.dy()));
        for (int i = 0; i <= steps; ++i) {
            const QPoint at = line.p1() + (line.p2() - line.p1()) * i / steps;
            blue += page.pixelColor(at) == QColor(Qt::blue);
        }
        return std::pair{blue, steps + 1};
    };
    // The image is kept in a variable because the preview's own is drawn again without marks once
    // the box is unchecked.
    const QImage marked = preview->pageImage();
    const QVector<QLine> marks = viewer::borderMarks(marked.width(), marked.height(), 0, 0);
    ASSERT_EQ(marks.size(), 4);
    EXPECT_EQ(marks[0], QLine(0, 0, marked.width() - 1, 0)); // no border: the marks on the edges
    EXPECT_EQ(marks[3], QLine(marked.width() - 1, 0, marked.width() - 1, marked.height() - 1));
    for (const QLine& mark : marks) {
        const auto [blue, length] = blueAlong(marked, mark);
        EXPECT_GT(blue, length / 4) << "dashed, not missing";
        EXPECT_LT(blue, length) << "dashed, not solid";
    }
    child<QCheckBox>("CheckBox1")->click();
    for (const QLine& mark : marks)
        EXPECT_EQ(blueAlong(preview->pageImage(), mark).first, 0);
}

TEST_F(ReportPreview, ADatasetFailingWhileThePagesAreCountedClosesThePreview)
{
    FailingRecords failing(30);
    // The failure is set up before the form opens, so it strikes the first reading, while the
    // pages are being counted.
    failing.failNextRead();
    openOn(failing);
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_TRUE(messages.messages().last().text.contains(QStringLiteral("The disk went away.")));
    EXPECT_FALSE(preview->isVisible());
    // No busy cursor may be left behind when the counting ends in an error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReportPreview, ADatasetFailingWhileAPageIsDrawnClosesThePreviewOrAbandonsThePrint)
{
    sketch = sketchHolding(10);
    FailingRecords failing(30);
    PrinterProvider::setPdfJobFolder(jobFolder.path());
    openOn(failing);
    ASSERT_EQ(preview->pageCount(), 3);
    // No message so far means that the counting went well and that every later message comes from
    // a failure the test provokes.
    ASSERT_TRUE(messages.messages().isEmpty());

    // The engine's words, alone: no word of a printer that failed.
    const auto toldTheFailure = [&](qsizetype before) {
        // Exactly one new message is allowed, so a second one about the printer would fail here.
        ASSERT_EQ(messages.messages().size(), before + 1);
        EXPECT_TRUE(messages.messages().last().text.contains(QStringLiteral("The disk went away.")));
    };
    for (bool stretch : {true, false}) {
        SCOPED_TRACE(stretch ? "stretched" : "drawn by the printer");
        const qsizetype before = messages.messages().size();
        // Each failure is used up by one reading, so it is set up again for each mode.
        failing.failNextRead();
        print(TPrnForm::Range::All, stretch);
        toldTheFailure(before);
        // A failed print costs only the print: the preview stays open and usable. A failure while
        // turning the page, tested below, closes it.
        EXPECT_TRUE(preview->isVisible());
        EXPECT_TRUE(preview->isEnabled());
    }
    EXPECT_TRUE(jobs().isEmpty()) << "a job cut short came out";

    const qsizetype before = messages.messages().size();
    failing.failNextRead();
    child<QToolButton>("NextBtn")->click();
    QCoreApplication::processEvents();
    toldTheFailure(before);
    EXPECT_FALSE(preview->isVisible());
}

class PrintDialog : public ViewerWindowTest {
protected:
    void SetUp() override
    {
        ViewerWindowTest::SetUp();
        // The highest page governs both the number of digits the edits take and the limit checked
        // on OK. Choosing the page range afterwards enables the edits for the tests.
        dialog.setMaxPage(12);
        dialog.show();
        dialog.pagesButton()->click();
    }

    ScriptedMessageService messages;
    ScopedMessageService scoped{messages};
    TPrnForm dialog;
};

TEST_F(PrintDialog, TwelvePagesTakeTwoDigitsAndOnlyDigits)
{
    EXPECT_TRUE(dialog.fromEdit()->isEnabled());
    // The letter is refused, 1 and 2 are taken, and 3 is dropped because two digits are already
    // there.
    QTest::keyClicks(dialog.fromEdit(), QStringLiteral("1x23"));
    EXPECT_EQ(dialog.fromEdit()->text(), QStringLiteral("12"));
    // The edit is full, so its text is selected for the next digit to replace it.
    dialog.fromEdit()->selectAll();
    QTest::keyClicks(dialog.fromEdit(), QStringLiteral("7"));
    EXPECT_EQ(dialog.fromEdit()->text(), QStringLiteral("7"));
    dialog.allButton()->click();
    EXPECT_FALSE(dialog.fromEdit()->isEnabled());
    EXPECT_FALSE(dialog.toEdit()->isEnabled());
}

TEST_F(PrintDialog, APageRangeIsCheckedBeforeTheDialogCloses)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;
        bool firstFocused;
    };
    // The cases fix the order of the checks: both numbers present, then each within 1 to 12, then
    // the second not below the first. When both are wrong in the same way, as in 13-0, the first
    // edit gets the focus.
    const Case cases[] = {
        {"", "3", "Enter the number.", true},
        {"2", "", "Enter the number.", false},
        // Both numbers must be there before either is held against the pages.
        {"0", "", "Enter the number.", false},
        {"", "13", "Enter the number.", true},
        {"0", "3", "Number is out of limit.", true},
        {"2", "13", "Number is out of limit.", false},
        {"13", "0", "Number is out of limit.", true},
        {"5", "3", "The second number must not be less than the first.", true},
    };
    // A refused range leaves the dialog open, so each case just overwrites the numbers of the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        dialog.fromEdit()->setText(QString::fromLatin1(c.from));
        dialog.toEdit()->setText(QString::fromLatin1(c.to));
        dialog.okButton()->click();
        ASSERT_FALSE(messages.messages().isEmpty());
        EXPECT_EQ(messages.messages().last().text, QLatin1String(c.message));
        EXPECT_EQ(dialog.focusWidget(), c.firstFocused ? dialog.fromEdit() : dialog.toEdit());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isAccepted());
    }

    toLanguage(Language::Ukrainian);
    // The edits still hold 5 and 3 from the last case, so the same refusal comes back in the other
    // language. Changing the second to 5 then shows that a range of one page is accepted.
    dialog.okButton()->click();
    EXPECT_EQ(messages.messages().last().text, QStringLiteral("Друге число повинно бути не меншим від першого."));
    dialog.toEdit()->setText(QStringLiteral("5"));
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isAccepted());
    EXPECT_EQ(dialog.range(), TPrnForm::Range::Pages);
    EXPECT_EQ(dialog.fromPage(), 5);
    EXPECT_EQ(dialog.toPage(), 5);
}

TEST_F(PrintDialog, TheModeStartsFromTheSettingWhichOnlyAnAcceptedDialogChanges)
{
    // The mode buttons take their state from the setting when the dialog is shown, so it is hidden
    // while the setting changes.
    dialog.hide();
    dialog.setStretchPrint(true);
    dialog.show();
    EXPECT_TRUE(dialog.stretchButton()->isChecked());
    dialog.ownButton()->click();
    dialog.cancelButton()->click();
    EXPECT_FALSE(dialog.isAccepted());
    EXPECT_TRUE(dialog.stretchPrint());

    // Shown again after Cancel, the dialog is back to the stretched mode, as the choice of the
    // other one was discarded.
    dialog.show();
    EXPECT_TRUE(dialog.stretchButton()->isChecked());
    EXPECT_TRUE(dialog.pagesButton()->isChecked()); // the range stays chosen
    dialog.allButton()->click();
    dialog.ownButton()->click();
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isAccepted());
    EXPECT_FALSE(dialog.stretchPrint());
}

// Fonts are measured: the application comes first.
using ReportPaging = ViewerWindowTest;

TEST_F(ReportPaging, TheRecordsOfAPage)
{
    viewer::ReportPages one;
    // Three pages, with the second starting at record 40 and the third at record 90.
    viewer::ReportPages three{3, {40, 90}};
    struct Case {
        const viewer::ReportPages* pages;
        int page;
        RecordRange expected;
    };
    // The ends are inclusive. Where no next page limits the range, its end is only an upper bound
    // reckoned from the 50 lines and may lie beyond the last record.
    const Case cases[] = {
        {&one, 1, {1, 50}},    // a single page: as many as the canvas has lines
        {&three, 1, {1, 39}},  // the first of several: up to the second's start
        {&three, 2, {40, 89}}, // a middle page
        {&three, 3, {90, 140}}, // the last: its start and as many again as the canvas has lines
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewer::pageRecords(*c.pages, c.page, 50), c.expected) << c.page;
}

TEST_F(ReportPaging, WrappedTextBreaksAtSpacesThenInsideWordsTooLongForTheColumn)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    // The width is measured from the text itself, so "abc def" fits exactly and one more word does
    // not, whatever the font.
    const int width = metrics.horizontalAdvance(QStringLiteral("abc def"));
    EXPECT_EQ(viewer::wrapReportText(QStringLiteral("abc def ghi"), metrics, width),
              QStringList({QStringLiteral("abc def"), QStringLiteral("ghi")}));
    EXPECT_EQ(viewer::wrapReportText(QStringLiteral("one\ntwo"), metrics, width),
              QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    // Empty text still gives one empty line, so an empty cell counts as a line and not as none.
    EXPECT_EQ(viewer::wrapReportText(QString(), metrics, width), QStringList{QString()});
    const QStringList pieces = viewer::wrapReportText(QString(30, QLatin1Char('m')), metrics, width);
    EXPECT_GT(pieces.size(), 1);
    // Cutting a word without spaces must neither lose characters nor add any, such as a hyphen.
    EXPECT_EQ(pieces.join(QString()), QString(30, QLatin1Char('m')));
    for (const QString& piece : pieces)
        EXPECT_LE(metrics.horizontalAdvance(piece), width) << piece.toStdString();
}

TEST_F(ReportPaging, PrinterFactorsMarginsAndBorders)
{
    viewer::ReportSketch sketch = a4Sketch(); // 756 x 1069 sketch pixels, 16 mm margins
    // Unequal side margins, like the unequal offsets and dots per millimetre below, make a mix-up
    // of sides or axes show in the results.
    sketch.rightMm = 9;
    viewer::ReportPrinterPage printer;
    printer.physicalWidth = 2625;
    printer.physicalHeight = 3712;
    printer.offsetX = 15;
    printer.offsetY = 30;
    printer.dotsPerMmX = 12.5;
    printer.dotsPerMmY = 12;
    const viewer::ReportPrinterScale scale = viewer::reportPrinterScale(printer, sketch);
    EXPECT_DOUBLE_EQ(scale.factorX, 2625.0 / 756);
    EXPECT_DOUBLE_EQ(scale.factorY, 3712.0 / 1069);
    EXPECT_EQ(scale.leftMargin, 200 - 15);  // 12.5 x 16, less the unprintable width
    EXPECT_EQ(scale.rightMargin, 112 - 15); // 12.5 x 9 = 112.5, halves to even
    EXPECT_EQ(scale.topMargin, 192 - 30);   // 12 x 16
    EXPECT_EQ(scale.bottomMargin, 192 - 30);
    EXPECT_EQ(scale.borderX, 4); // 15 / 12.5 x 3 x 1.2 = 4.32
    EXPECT_EQ(scale.borderY, 9); // 30 / 12 x 3 x 1.2
    // The border is taken off at both sides: 2 x 4 across and 2 x 9 down.
    EXPECT_EQ(scale.printableWidth, 756 - 8);
    EXPECT_EQ(scale.printableHeight, 1069 - 18);

    // Together with 112.5 giving 112, this half settles the rounding: 137.5 goes up to 138, the
    // even neighbour. Rounding halves up would have given 113 before, and cutting them off would
    // give 137 here.
    sketch.rightMm = 11; // 137.5
    EXPECT_EQ(viewer::reportPrinterScale(printer, sketch).rightMargin, 138 - 15);

    // A border three pixels wide marks the fourth pixel in from each edge.
    EXPECT_EQ(viewer::borderMarks(100, 50, 3, 2),
              (QVector<QLine>{QLine(0, 2, 99, 2), QLine(0, 47, 99, 47), QLine(3, 0, 3, 49), QLine(96, 0, 96, 49)}));

    // A stretched page covers the printable area only, at the scale the printer draws it itself;
    // a sheet printable to its edges takes it whole.
    printer.printableWidth = 2625 - 2 * 15;
    printer.printableHeight = 3712 - 2 * 30;
    EXPECT_EQ(viewer::stretchTarget(printer), QRect(15, 30, 2595, 3652));
    viewer::ReportPrinterPage edgeToEdge{2480, 3508, 0, 0, 2480, 3508, 11.8, 11.8};
    EXPECT_EQ(viewer::stretchTarget(edgeToEdge), QRect(0, 0, 2480, 3508));

    // Without a printer there is no border, and the whole sketched page counts as printable.
    const viewer::ReportPrinterScale none = viewer::noPrinterScale(sketch);
    EXPECT_EQ(none.borderX, 0);
    EXPECT_EQ(none.borderY, 0);
    EXPECT_EQ(none.printableWidth, 756);
    EXPECT_EQ(none.printableHeight, 1069);
}

class ReportPreviewWindow : public ViewerFormTest {};

TEST_F(ReportPreviewWindow, ThePreviewShowsOverTheOpenTableAndTheModeIsASetting)
{
    {
        // The block closes the table and the database before the form opens the same folder.
        auto db = makeFolder(QStringLiteral("data"));
        db->createTable({"items", {{"Code", engine::FieldKind::LongInt, 0}}, {}, {}});
        engine::Table items(*db, "items");
        items.open();
        items.append();
        items.field("Code").setValue(1);
        items.post();
    }
    ViewerSettings settings;
    settings.stretchPrint = true;
    makeForm(settings);
    ASSERT_NE(form->prnForm(), nullptr);
    EXPECT_TRUE(form->settings().stretchPrint);
    // The dialog holds the mode, and the form's settings must reflect a change made there.
    form->prnForm()->setStretchPrint(false);
    EXPECT_FALSE(form->settings().stretchPrint);

    ASSERT_TRUE(form->OpeningBase(folder));
    form->setTableName(QStringLiteral("items"));
    ASSERT_TRUE(form->OpeningTable());
    viewer::TRprt report;
    report.title = QStringLiteral("items");
    report.append(column("Code", "Code", 20));
    QString shown;
    ModalScript script;
    script.then([&](QWidget* modal) {
        auto* preview = qobject_cast<TRepViewForm*>(modal);
        ASSERT_NE(preview, nullptr);
        // The text is copied out while the preview is open, because the step then closes it and
        // the check comes after showReportPreview has returned.
        shown = preview->statusText();
        preview->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
    });
    script.start();
    form->showReportPreview(report, a4Sketch());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown, QStringLiteral("Page 1 from 1"));

    toLanguage(Language::Ukrainian);
    EXPECT_EQ(form->prnForm()->windowTitle(), QStringLiteral("Друк звіту"));
}

} // namespace
