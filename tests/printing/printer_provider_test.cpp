// Print jobs as PDF files, one per job, and the three ways a picture fills the page.

#include "pdf_reader.h"
#include "printing/print_bitmap.h"
#include "printing/printer_provider.h"
#include "support/gui_application.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using namespace printing;

// Sends print jobs to PDF files in a temporary folder. The job folder is a static setting of
// PrinterProvider that outlives a test, so TearDown() clears it; otherwise later jobs would go to
// a folder that no longer exists.
class PdfJobs : public testing::Test {
protected:
    void SetUp() override
    {
        // Fonts and painting need the application object, so it must exist before a job starts.
        guiApplication();
        PrinterProvider::setPdfJobFolder(folder.path());
    }
    void TearDown() override { PrinterProvider::setPdfJobFolder({}); }

    // The painter is declared after the printer and so is destroyed first, which ends the job; the
    // PDF is complete when the function returns. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void printJob(const QString& title, const QString& text)
    {
        std::unique_ptr<QPrinter> printer = PrinterProvider::printerForJob(title);
        ASSERT_TRUE(printer);
        QPainter painter(printer.get());
        QFont font;
        // Measured in printer dots: at 1200 dpi, 200 pixels are about 4 mm, while a usual screen
        // size would be too small to see.
        font.setPixelSize(200);
        painter.setFont(font);
        painter.drawText(QPoint(400, 400), text);
    }

    TempFolder folder;
};

TEST_F(PdfJobs, EachJobIsItsOwnFileInOrderWithItsTitle)
{
    printJob(QStringLiteral("Quillon"), QStringLiteral("primero"));
    // The titles differ only in case, and still the second job must not replace the first.
    printJob(QStringLiteral("QUILLON"), QStringLiteral("segundo"));
    const QStringList jobs = PrinterProvider::pdfJobs(folder.path());
    // Both entries are indexed below, so their number is settled first.
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(pdfTitle(jobs[0]), QStringLiteral("Quillon"));
    EXPECT_EQ(pdfTitle(jobs[1]), QStringLiteral("QUILLON"));
    EXPECT_TRUE(readPdfText(jobs[0]).all().contains(QStringLiteral("primero")));
    EXPECT_TRUE(readPdfText(jobs[1]).all().contains(QStringLiteral("segundo")));
    EXPECT_NEAR(pdfPageSize(jobs[0]).width(), 210, 1);
    EXPECT_NEAR(pdfPageSize(jobs[0]).height(), 297, 1);
}

TEST_F(PdfJobs, NumbersFollowTheJobsAlreadyThereBeyondFourDigits)
{
    // Only the names matter here, so the files need not be real PDFs. The next number must follow
    // the highest, 9999, and not the count of files, which would give 3.
    folder.writeFile(QStringLiteral("job-9999.pdf"), "x");
    folder.writeFile(QStringLiteral("job-0002.pdf"), "x");
    printJob(QStringLiteral("Quillon"), QStringLiteral("nuevo"));
    const QStringList jobs = PrinterProvider::pdfJobs(folder.path());
    ASSERT_EQ(jobs.size(), 3);
    // As plain text "job-10000" sorts before "job-9999", so finding it last shows that pdfJobs()
    // orders by number.
    EXPECT_TRUE(jobs.last().endsWith(QStringLiteral("job-10000.pdf"))) << jobs.last().toStdString();
}

// The mode is a plain int so that a value outside the named modes, such as 7, can be tried. The
// descriptions contain blanks, so the tests are named by index instead.
struct SizeCase {
    const char* what;
    QSize pixels;
    int mode;
    QSize expected; // page 1000 x 2000 dots at 600 dpi, screen at 100 x 200 dpi
};

class BitmapSize : public testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSize, FollowsTheMode)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(bitmapPrintSize(c.pixels, c.mode, QSize(1000, 2000), QSize(600, 600), QSize(100, 200)), c.expected);
}

// At screen size each axis is scaled by printer dpi over screen dpi: 50 * 600 / 100 = 300 and 40 *
// 600 / 200 = 120. Fitting the page uses the smaller of the two ratios: 100 x 400 could grow 10
// times in width but only 5 in height, giving 500 x 2000, while 400 x 100 grows 2.5 times to 1000
// x 250.
INSTANTIATE_TEST_SUITE_P(Modes, BitmapSize,
                         testing::Values(SizeCase{"screen size scales by each axis's dots", {50, 40}, ScreenSize, {300, 120}},
                                         SizeCase{"tall picture takes the full height", {100, 400}, FitPage, {500, 2000}},
                                         SizeCase{"wide picture takes the full width", {400, 100}, FitPage, {1000, 250}},
                                         SizeCase{"exact page proportions fill the page", {10, 20}, FitPage, {1000, 2000}},
                                         SizeCase{"printer pixels", {70, 30}, PrinterPixels, {70, 30}},
                                         SizeCase{"any other mode is printer pixels", {70, 30}, 7, {70, 30}}),
                         [](const auto& info) { return std::to_string(info.index); });

// How far from the top-left corner the page's dark dots reach.
QSize blackExtent(const QImage& rendered)
{
    // One byte per pixel lets the scan line be read directly as grey levels, whatever format the
    // picture came in.
    const QImage page = rendered.convertToFormat(QImage::Format_Grayscale8);
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            if (line[x] < 128) {
                // Adding 1 turns the last dark index into a length, so a single dot in the corner
                // gives 1 x 1 and a blank page 0 x 0.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    }
    return {right, bottom};
}

QImage blackPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::black);
    return picture;
}

TEST_F(PdfJobs, PrintBitmapFillsThePageAsItsModeSays)
{
    // A4 at 1200 dpi; read back at 127 dpi: five dots a millimetre.
    ASSERT_EQ(PrintBitmap(blackPicture(100, 400), FitPage), PrintOutcome::Printed);
    ASSERT_EQ(PrintBitmap(blackPicture(400, 100), FitPage), PrintOutcome::Printed);
    ASSERT_EQ(PrintBitmap(blackPicture(1200, 600), PrinterPixels), PrintOutcome::Printed);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // A picture with as many pixels as the screen has dots per inch is one inch wide. The
    // horizontal figure is used for both sides.
    const int screenDpi = qRound(screen->logicalDotsPerInchX());
    ASSERT_EQ(PrintBitmap(blackPicture(screenDpi, screenDpi), ScreenSize), PrintOutcome::Printed);

    const QStringList jobs = PrinterProvider::pdfJobs(folder.path());
    ASSERT_EQ(jobs.size(), 4);
    // PrintBitmap() is given no title here, yet its jobs must carry this one.
    for (const QString& job : jobs)
        EXPECT_EQ(pdfTitle(job), QStringLiteral("QUILLON"));
    // Jobs are listed in the order they were printed, so the index picks the call above. Lengths
    // run from the page's corner, so a picture shifted inwards by 2 mm would measure 2 mm too much
    // and fail.
    auto extentMm = [&](int job) {
        const QSize dots = blackExtent(renderPdfPage(jobs[job], 1, 127));
        return QSizeF(dots.width() / 5.0, dots.height() / 5.0);
    };
    const QSizeF tall = extentMm(0);
    // The picture is 100 x 400, one to four, so filling the height of 297 mm makes it 74.25 mm
    // wide.
    EXPECT_NEAR(tall.height(), 297, 1);
    EXPECT_NEAR(tall.width(), 297.0 / 4, 1);
    const QSizeF wide = extentMm(1);
    // Turned the other way, the full width of 210 mm gives a height of 52.5 mm.
    EXPECT_NEAR(wide.width(), 210, 1);
    EXPECT_NEAR(wide.height(), 210.0 / 4, 1);
    const QSizeF dots = extentMm(2); // 1200 x 600 dots at 1200 dpi: one inch by half an inch
    EXPECT_NEAR(dots.width(), 25.4, 0.5);
    EXPECT_NEAR(dots.height(), 12.7, 0.5);
    const QSizeF inch = extentMm(3); // a screen inch is an inch on paper
    EXPECT_NEAR(inch.width(), 25.4, 0.5);
    EXPECT_NEAR(inch.height(), 25.4, 0.5);
}

} // namespace
