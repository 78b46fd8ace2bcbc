// The report builder and its column properties dialog, alone and from the main window: the page
// sketch's geometry, the margins' one scale, the page with and without a printer, the column edits.

#include "core/scripted_message_service.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "modal_script.h"
#include "printing/printer_provider.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "viewer/column_properties.h"
#include "viewer/report_sketch_geometry.h"
#include "viewer/ui/scrolled_page.h"
#include "viewer/ui/tcol_prop_form.h"
#include "viewer/ui/trep_form.h"
#include "viewer/ui/trep_view_form.h"
#include "viewer_window_test.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using printing::PrinterProvider;
using viewer::TClmn;
using viewer::TRprt;

// The caption starts as the field name. Visibility, border and word wrap keep TClmn's defaults,
// which the dialog tests below rely on: visible, bordered, not wrapped.
TClmn column(const char *field, int widthMm, int alignment = TClmn::Left) {
    TClmn made;
    made.fieldName = QString::fromLatin1(field);
    made.caption = made.fieldName;
    made.width = widthMm;
    made.alignment = alignment;
    return made;
}

// ---- The sketch's geometry --------------------------------------------------------------------

TEST(ReportSketchGeometry, TheTitleIsCentredBetweenTheMarginsWithDivisionsTowardZero) {
    struct Case {
        // The expected x is left + (page - left - right) / 2 - text / 2, with each division cut on
        // its own. In the first case 756 - 58 - 58 = 640 gives 320, and 101 / 2 gives 50, so x is
        // 328.
        int page, left, right, text, x;
    } cases[] = {
        {756, 58, 58, 101, 58 + 320 - 50},
        {756, 58, 100, 0, 58 + 299},
        // Margins wider than the page: the division rounds toward zero, not down.
        {100, 60, 61, 10, 60 - 10 - 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(viewer::centredTitleX(c.page, c.left, c.right, c.text), c.x) << c.page << ' ' << c.text;
}

TEST(ReportSketchGeometry, VisibleColumnsShareTheirBorderLines) {
    TRprt report;
    report.append(column("Code", 10));
    TClmn hidden = column("Memo", 20);
    hidden.visible = false;
    report.append(hidden);
    report.append(column("Name", 7));
    // The 3 is pixels per millimetre and the 58 is where the first frame starts.
    const std::vector<viewer::ColumnFrame> frames = viewer::columnFrames(report, 3, 58);
    ASSERT_EQ(frames.size(), 2u);
    // 10 mm x 3 px x 1.2 = 36; 7 x 3 x 1.2 = 25.2 -> 25, starting on the first one's last pixel.
    EXPECT_EQ(frames[0].column, 0);
    EXPECT_EQ(frames[0].x, 58);
    EXPECT_EQ(frames[0].width, 36);
    // A hidden column gets no frame but still counts in the numbering, so a frame's column can be
    // used as an index into the report.
    EXPECT_EQ(frames[1].column, 2);
    // Neighbouring frames overlap by one pixel, so two borders show as one line: 58 + 36 - 1 = 93.
    EXPECT_EQ(frames[1].x, 58 + 36 - 1);
    EXPECT_EQ(frames[1].width, 25);
}

TEST(ReportSketchGeometry, ScrollRangesAndMarginSteps) {
    // One scroll unit is ten pixels and the rest is cut: 756 - 500 = 256 gives 25, an excess of 5
    // gives 0, and a page smaller than the view gives 0, not a negative range.
    EXPECT_EQ(viewer::scrollMaximum(756, 500), 25);
    EXPECT_EQ(viewer::scrollMaximum(505, 500), 0);
    EXPECT_EQ(viewer::scrollMaximum(400, 500), 0);
    // A step at either end of the range, 0 or 50, stays there instead of going past it.
    EXPECT_EQ(viewer::steppedMargin(50, 1), 50);
    EXPECT_EQ(viewer::steppedMargin(0, -1), 0);
    EXPECT_EQ(viewer::steppedMargin(16, 1), 17);
}

TEST(ReportSketchGeometry, APrintersPageIsItsPaperLessItsLeastMargins) {
    struct Case {
        QSizeF paper;
        QMarginsF margins; // left, top, right, bottom
        // Whole millimetres, rounded to the nearest only after the margins are taken off: 279.4 -
        // 12.7 = 266.7 becomes 267, and 215.9 - 12.7 = 203.2 becomes 203.
        int width, height;
    } cases[] = {
        {{210, 297}, {5, 5, 5, 5}, 200, 287},       // A4
        {{297, 210}, {5, 5, 5, 10}, 287, 195},      // A4 turned, a wider foot
        {{215.9, 279.4}, {6.35, 6.35, 6.35, 6.35}, 203, 267}, // Letter: 203.2, 266.7
        {{210, 297}, {}, 210, 297},                 // a printer that prints to the edge
    };
    for (const Case &c : cases) {
        const viewer::PageMm page = viewer::printableMm(c.paper, c.margins);
        EXPECT_EQ(page.width, c.width) << c.paper.width();
        EXPECT_EQ(page.height, c.height) << c.paper.width();
    }
}

TEST(ColumnProperties, TheWidthTakesDigitsAndBackspaceUpToThreeDigits) {
    struct Case {
        char16_t typed;
        // Digits in the box before the key arrives. A fourth is let in only when there is a
        // selection, since the key replaces it. Backspace passes at three digits because it
        // shortens the text.
        int length;
        bool selection;
        bool accepted;
    } cases[] = {
        {u'7', 0, false, true},  {u'7', 2, false, true},  {u'7', 3, false, false}, {u'7', 3, true, true},
        {u'a', 0, false, false}, {u'-', 1, false, false}, {u' ', 1, false, false}, {u'\b', 3, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(viewer::widthKeyAccepted(QChar(c.typed), c.length, c.selection), c.accepted)
            << char(c.typed) << ' ' << c.length << ' ' << c.selection;
}

TEST(ColumnProperties, AWidthIsUpToThreeDigitsAndEmptyMeansWhatTheCallerSays) {
    EXPECT_EQ(viewer::readWidth("999", 0).millimetres, 999);
    EXPECT_EQ(viewer::readWidth("", 0).millimetres, 0);
    // Without a number to fall back on, an empty text is valid but carries no width, which is not
    // the same as 0. Editing all columns at once needs that difference, because an empty box there
    // must leave the widths alone.
    EXPECT_TRUE(viewer::readWidth("", std::nullopt).valid);
    EXPECT_FALSE(viewer::readWidth("", std::nullopt).millimetres);
    // "-1" and "1000" are numbers and are still refused: the rule is one to three digits and
    // nothing else, not whatever a number parser would take.
    for (const char *bad : {"1a", "1000", "-1", " 5", "1.5"})
        EXPECT_FALSE(viewer::readWidth(QString::fromLatin1(bad), 0).valid) << bad;
}

// ---- The scrolled page the builder and the preview show --------------------------------------

class ReportScrolledPage : public ViewerWindowTest {
protected:
    void SetUp() override {
        page.resize(300, 200);
        page.show();
        // The tests size their pictures against the panel, whose real size is settled by the
        // layout once the window shows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        horizontal = page.findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
        vertical = page.findChild<QScrollBar *>(QStringLiteral("ScrollBar2"));
        picture = page.findChild<QLabel *>(QStringLiteral("Image1"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(horizontal && vertical && picture);
        ASSERT_EQ(picture->parentWidget(), page.panel());
        ASSERT_EQ(horizontal->orientation(), Qt::Horizontal);
        ASSERT_EQ(vertical->orientation(), Qt::Vertical);
    }
    QSize panel() const { return page.panel()->size(); }

    ScrolledPage page;
    QScrollBar *horizontal = nullptr;
    QScrollBar *vertical = nullptr;
    QLabel *picture = nullptr;
};

TEST_F(ReportScrolledPage, ABarIsEnabledOnlyWhileThePictureExceedsThePanelTenPixelsAUnit) {
    struct Case {
        int over; // picture pixels beyond the panel, across; half as many down
        bool enabled;
        int maximum;
    } cases[] = {{-40, false, 0}, {0, false, 0}, {9, true, 0}, {10, true, 1}, {125, true, 12}};
    // Enabling follows the excess itself, while the range counts whole units. With 9 pixels over,
    // the bar is enabled although its maximum is 9 / 10 = 0. With 125 over, the maximum is 12
    // across, and 62 / 10 = 6 down.
    for (const Case &c : cases) {
        page.setPictureSize(panel() + QSize(c.over, c.over / 2));
        EXPECT_EQ(horizontal->isEnabled(), c.enabled) << c.over;
        EXPECT_EQ(horizontal->maximum(), c.maximum) << c.over;
        EXPECT_EQ(vertical->isEnabled(), c.over / 2 > 0) << c.over;
        EXPECT_EQ(vertical->maximum(), std::max(c.over / 2, 0) / 10) << c.over;
    }
}

TEST_F(ReportScrolledPage, EachUnitMovesThePictureTenPixelsAndAnySizeChangeBringsItBackToItsOrigin) {
    page.setPictureSize(panel() + QSize(200, 300));
    horizontal->setValue(7);
    // The label moves against the bar inside the panel, so 7 units put its left edge at -70.
    EXPECT_EQ(picture->pos(), QPoint(-70, 0));
    vertical->setValue(4);
    EXPECT_EQ(picture->pos(), QPoint(-70, -40));

    // A larger window: less to scroll, from the origin again.
    const QSize before = panel();
    page.resize(page.size() + QSize(50, 100));
    // The panel gets its new size when the layout runs, so the test waits for it instead of
    // reading it straight after the resize.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel() == before + QSize(50, 100); }));
    EXPECT_EQ(picture->pos(), QPoint(0, 0));
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(vertical->value(), 0);
    // The picture was 200 by 300 pixels beyond the old panel. The panel grew by 50 by 100, which
    // leaves 150 by 200, or 15 and 20 units.
    EXPECT_EQ(horizontal->maximum(), 15);
    EXPECT_EQ(vertical->maximum(), 20);

    // A new picture size, scrolled or not, starts at its origin.
    horizontal->setValue(3);
    vertical->setValue(5);
    ASSERT_EQ(picture->pos(), QPoint(-30, -50));
    // The new picture is exactly as tall as the panel, so the vertical bar is turned off, while 40
    // pixels across leave 4 units.
    page.setPictureSize(panel() + QSize(40, 0));
    EXPECT_EQ(picture->pos(), QPoint(0, 0));
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(horizontal->maximum(), 4);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_FALSE(vertical->isEnabled());
}

// ---- The column properties dialog --------------------------------------------------------------

class ColumnPropertiesDialog : public ViewerWindowTest {
protected:
    void SetUp() override {
        // The two columns differ in caption, width, alignment, wrapping and visibility, so a value
        // written to the wrong column, or spread over both, is noticed.
        report.append(column("Code", 20, TClmn::Right));
        TClmn name = column("Name", 40);
        name.caption = QStringLiteral("Client");
        name.wordWrap = true;
        name.visible = false;
        report.append(name);
    }
    // ASSERT macros need a function that returns void, so a missing widget is reported with its
    // name by EXPECT before the pointer goes back.
    template <typename W> W *child(const char *name) {
        W *found = dialog.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The target is a column index, or report.count() for all columns at once. The wait for
    // activation matters because the tests send keys and rely on focus.
    void open(int target) {
        dialog.setTarget(&report, target);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Collects the messages the dialog would otherwise put on screen. It comes before scoped,
    // which is given a reference to it, and so outlives it.
    ScriptedMessageService messages;
    ScopedMessageService scoped{messages};
    // Declared before dialog, which is handed a pointer to it.
    TRprt report;
    TColPropForm dialog;
};

TEST_F(ColumnPropertiesDialog, OneColumnIsShownAndStoredWhole) {
    open(1);
    EXPECT_EQ(dialog.windowTitle(), "Column properties");
    EXPECT_EQ(child<QLabel>("FieldName")->text(), "Name");
    EXPECT_EQ(child<QLineEdit>("ColTitleEdit")->text(), "Client");
    EXPECT_EQ(child<QComboBox>("VisCombo")->currentText(), "No");
    EXPECT_EQ(child<QComboBox>("WrapCombo")->currentText(), "Yes");
    EXPECT_EQ(child<QLineEdit>("WidthEdit")->text(), "40");

    child<QLineEdit>("ColTitleEdit")->setText("Client name");
    child<QComboBox>("AlignCombo")->setCurrentIndex(TClmn::Centre);
    child<QLineEdit>("WidthEdit")->clear();
    // Return in an edit works as OK: the values are stored and the dialog closes.
    QTest::keyClick(child<QLineEdit>("ColTitleEdit"), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(report.column(1).caption, "Client name");
    EXPECT_EQ(report.column(1).alignment, TClmn::Centre);
    EXPECT_EQ(report.column(1).width, 0); // an empty width is 0
    EXPECT_EQ(report.column(1).fieldName, "Name");
}

TEST_F(ColumnPropertiesDialog, APastedWidthThatIsNoNumberStoresNothingAndKeepsTheDialogOpen) {
    open(0);
    child<QLineEdit>("ColTitleEdit")->setText("Number");
    // Index 1 is No in this list, so storing it turns the border off.
    child<QComboBox>("BorderCombo")->setCurrentIndex(1);
    child<QLineEdit>("WidthEdit")->setText("1a"); // as a paste puts it
    // The width is checked before anything is stored. The new caption and the border choice are
    // already in the dialog, yet the column must keep "Code", its border and 20, with no
    // half-applied edit.
    child<QPushButton>("OKBtn")->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(report.column(0).caption, "Code");
    EXPECT_TRUE(report.column(0).border);
    EXPECT_EQ(report.column(0).width, 20);

    // The earlier edits are still in the dialog after the refusal, so correcting the width alone
    // is enough for the second OK to store all three.
    child<QLineEdit>("WidthEdit")->setText("25");
    child<QPushButton>("OKBtn")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(report.column(0).caption, "Number");
    EXPECT_FALSE(report.column(0).border);
    EXPECT_EQ(report.column(0).width, 25);
}

TEST_F(ColumnPropertiesDialog, AllColumnsWithOnlyBorderNoChangesOnlyTheBorders) {
    // One past the last index stands for all columns.
    open(report.count());
    EXPECT_EQ(dialog.windowTitle(), "All columns properties");
    EXPECT_FALSE(child<QLineEdit>("ColTitleEdit")->isVisible());
    // The columns may differ, so the lists start with nothing chosen. A list left at -1 changes
    // nothing, and neither does an empty width, which for a single column would store 0.
    for (const char *list : {"VisCombo", "WrapCombo", "BorderCombo", "AlignCombo"})
        EXPECT_EQ(child<QComboBox>(list)->currentIndex(), -1) << list;
    EXPECT_TRUE(child<QLineEdit>("WidthEdit")->text().isEmpty());

    child<QComboBox>("BorderCombo")->setCurrentIndex(1);
    child<QPushButton>("OKBtn")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(report.column(0).border);
    EXPECT_FALSE(report.column(1).border);
    // Values that differed between the columns must still differ, which shows that OK wrote the
    // border and nothing else.
    EXPECT_EQ(report.column(0).width, 20);
    EXPECT_EQ(report.column(1).width, 40);
    EXPECT_TRUE(report.column(0).visible);
    EXPECT_FALSE(report.column(1).visible);
    EXPECT_FALSE(report.column(0).wordWrap);
    EXPECT_TRUE(report.column(1).wordWrap);
    EXPECT_EQ(report.column(0).alignment, TClmn::Right);
    EXPECT_EQ(report.column(1).caption, "Client");
}

TEST_F(ColumnPropertiesDialog, AFourthWidthDigitIsRefusedUnlessTextIsSelected) {
    open(0);
    auto *width = child<QLineEdit>("WidthEdit");
    width->clear();
    // The letter is dropped as it is typed, and the three digits that remain fill the box.
    QTest::keyClicks(width, "1a23");
    EXPECT_EQ(width->text(), "123");
    QTest::keyClick(width, Qt::Key_4);
    EXPECT_EQ(width->text(), "123"); // 1000 mm cannot be typed
    QTest::keyClick(width, Qt::Key_Backspace);
    // Backspace leaves "12", which makes room for one more digit.
    QTest::keyClick(width, Qt::Key_9);
    EXPECT_EQ(width->text(), "129");
    // With the 1 of "129" selected the box is full but the key is let in, and the 7 replaces the
    // 1.
    width->setSelection(0, 1);
    QTest::keyClick(width, Qt::Key_7);
    EXPECT_EQ(width->text(), "729");
}

TEST_F(ColumnPropertiesDialog, EscapeClosesWithoutChangeAndF1OpensTheBuildersHelp) {
    QStringList topics;
    // Stands in for the help viewer and records the topic asked for.
    dialog.openHelp = [&topics](const QString &topic) { topics << topic; };
    open(0);
    child<QLineEdit>("ColTitleEdit")->setText("Other");
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(topics, QStringList{"RepBuilder"});
    // Escape closes this dialog at once even from a changed edit, unlike the builder, where Escape
    // in an edit only puts its text back.
    QTest::keyClick(child<QLineEdit>("ColTitleEdit"), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(report.column(0).caption, "Code");
}

// ---- The builder ------------------------------------------------------------------------------

class ReportBuilder : public ViewerWindowTest {
protected:
    void SetUp() override {
        report.title = QStringLiteral("Orders");
        report.append(column("Code", 20, TClmn::Right));
        report.append(column("Name", 40));
    }
    void TearDown() override {
        builder.hide();
        // The job folder is a static setting. Clearing it keeps the PDF printer out of later
        // tests, one of which requires that no printer is installed.
        PrinterProvider::setPdfJobFolder({});
        ViewerWindowTest::TearDown();
    }
    template <typename W> W *child(const char *name) {
        W *found = builder.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Shown at 3 screen pixels per millimetre.
    void open() {
        // The report and its scale go in before the window shows, because there is no sketch to
        // draw without a scale.
        builder.setReport(&report, 3, 3);
        builder.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&builder));
    }
    // Closes the builder and opens it again on the same report, to see what outlives a closing.
    void reopen() {
        builder.hide();
        open();
    }
    // The first dark pixel of the sketch's header row, from the left.
    int tableLeft() const {
        const QImage &image = builder.sketchImage();
        // The header row starts lineHeight + 4 pixels below the top margin. One pixel further down
        // is past its top line, so the first dark pixel found there belongs to the table's left
        // border.
        const int y = builder.sketch().topMargin + builder.sketch().lineHeight + 4 + 1;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
        return -1;
    }

    TempFolder jobs;
    TRprt report;
    // Declared before builder, which is given its address and so must be destroyed first.
    TColPropForm colProp;
    TRepForm builder{&colProp};
};

TEST_F(ReportBuilder, WithoutAPrinterThePageIsA4PortraitAndTheOrientationTurnsOnlyTheSketch) {
    // The A4 fallback can only be seen with no printer, so the test stops here if one is
    // installed.
    ASSERT_TRUE(PrinterProvider::installedPrinters().isEmpty());
    open();
    EXPECT_TRUE(child<QRadioButton>("Portrait")->isChecked());
    EXPECT_EQ(builder.sketch().pageWidth, 756);   // 210 x 3 x 1.2
    EXPECT_EQ(builder.sketch().pageHeight, 1069); // 297 x 3 x 1.2 = 1069.2
    EXPECT_EQ(builder.sketchImage().size(), QSize(756, 1069));
    EXPECT_FALSE(builder.sketch().landscape);

    child<QRadioButton>("Landscape")->click();
    EXPECT_TRUE(builder.sketch().landscape);
    EXPECT_EQ(builder.sketch().pageWidth, 1069);
    EXPECT_EQ(builder.sketch().pageHeight, 756);
    EXPECT_EQ(builder.sketchImage().size(), QSize(1069, 756));

    reopen(); // no printer kept the orientation
    EXPECT_TRUE(child<QRadioButton>("Portrait")->isChecked());
    EXPECT_EQ(builder.sketch().pageWidth, 756);
}

TEST_F(ReportBuilder, APrintersPageAndOrientationAreKeptWithoutPrintingAnything) {
    // Setting a job folder provides a printer that writes PDF files there, and the builder can
    // then take its page and orientation from it.
    PrinterProvider::setPdfJobFolder(jobs.path());
    open();
    EXPECT_TRUE(child<QRadioButton>("Portrait")->isChecked());
    EXPECT_EQ(builder.sketch().pageWidth, 756);
    child<QRadioButton>("Landscape")->click();
    // With a printer the choice survives closing, where the test above falls back to portrait.
    reopen();
    EXPECT_TRUE(child<QRadioButton>("Landscape")->isChecked());
    EXPECT_TRUE(builder.sketch().landscape);
    EXPECT_EQ(builder.sketch().pageWidth, 1069);
    EXPECT_EQ(builder.sketch().pageHeight, 756);
    // Asking the printer for its page and turning it must not start a job, so the folder stays
    // empty.
    EXPECT_TRUE(PrinterProvider::pdfJobs(jobs.path()).isEmpty());
}

TEST_F(ReportBuilder, BeforeItFirstShowsTheSketchIsA420MillimetreSquareAtTheScaleGiven) {
    EXPECT_TRUE(builder.sketchImage().isNull()); // no scale yet
    builder.setReport(&report, 3, 2);
    EXPECT_EQ(builder.sketchImage().size(), QSize(1512, 1008)); // 420 x 3 x 1.2, 420 x 2 x 1.2
    // At this scale the square would be 420 x 4 x 1.2 = 2016 pixels each way, so the unchanged
    // size shows that a later scale does not resize the first image.
    builder.setReport(&report, 4, 4);
    EXPECT_EQ(builder.sketchImage().size(), QSize(1512, 1008)); // sized once
}

TEST_F(ReportBuilder, AMarginIsDrawnAtOneScaleOnActivationAndAfterAnEdit) {
    open();
    EXPECT_EQ(builder.sketch().leftMargin, 58); // 16 x 3 x 1.2 = 57.6
    // Measured in the drawn image as well, so the drawing is checked along with the number the
    // geometry reports.
    EXPECT_EQ(tableLeft(), 58);

    auto *left = child<QLineEdit>("Edit1");
    child<QToolButton>("UpDown1Up")->click();
    EXPECT_EQ(left->text(), "17");
    // The button moves focus into its edit, which matters because a margin is stored when its edit
    // loses focus.
    EXPECT_TRUE(left->hasFocus());
    // 17 x 3 x 1.2 = 61.2, cut or rounded to 61 by the same scale that gave 58 for 16.
    EXPECT_EQ(builder.sketch().leftMargin, 61);
    child<QToolButton>("UpDown1Down")->click();
    EXPECT_EQ(left->text(), "16");
    EXPECT_EQ(builder.sketch().leftMargin, 58);
    EXPECT_EQ(tableLeft(), 58);
    EXPECT_EQ(builder.sketch().leftMm, 16);
}

TEST_F(ReportBuilder, MarginsStayWithinTheirLimitsAndReachTheReportWhenTheEditIsLeft) {
    // 50 is the upper limit, so the step up below has nowhere to go.
    report.topMargin = 50;
    open();
    child<QToolButton>("UpDown3Up")->click();
    EXPECT_EQ(child<QLineEdit>("Edit3")->text(), "50");
    child<QToolButton>("UpDown2Down")->click();
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), "15");
    // The step has changed the edit but not the report, which takes the new value only when focus
    // moves on.
    EXPECT_EQ(report.rightMargin, 16);
    child<QLineEdit>("TitleEdit")->setFocus();
    EXPECT_EQ(report.rightMargin, 15);

    child<QToolButton>("UpDown4Down")->click();
    EXPECT_EQ(child<QLineEdit>("Edit4")->text(), "15");
    // Escape restores the stored margin and is used up by that, so the builder stays open.
    QTest::keyClick(child<QLineEdit>("Edit4"), Qt::Key_Escape);
    EXPECT_EQ(child<QLineEdit>("Edit4")->text(), "16");
    EXPECT_TRUE(builder.isVisible());
}

TEST_F(ReportBuilder, TheTitleRedrawsAsTypedReachesTheReportWhenLeftAndEscapePutsItBack) {
    open();
    auto *title = child<QLineEdit>("TitleEdit");
    EXPECT_EQ(title->text(), "Orders");
    // A copy of the picture before typing. QImage compares pixels, so the later equality shows
    // that Escape brought back the drawing as well as the text.
    const QImage before = builder.sketchImage();
    title->setFocus();
    QTest::keyClicks(title, " of May");
    EXPECT_NE(builder.sketchImage(), before);
    EXPECT_EQ(report.title, "Orders");
    QTest::keyClick(title, Qt::Key_Escape);
    EXPECT_EQ(title->text(), "Orders");
    EXPECT_EQ(builder.sketchImage(), before);
    EXPECT_TRUE(builder.isVisible());

    QTest::keyClicks(title, " 2026");
    // Moving focus to another control is what commits the title. Until then only the sketch shows
    // it.
    child<QComboBox>("ComboBox1")->setFocus();
    EXPECT_EQ(report.title, "Orders 2026");
}

TEST_F(ReportBuilder, TheColumnListEndsWithAllColumnsAndPropertiesWaitForAChoice) {
    open();
    auto *list = child<QComboBox>("ComboBox1");
    // Two columns and the closing entry for all of them.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Code");
    EXPECT_EQ(list->itemText(2), "<All columns>");
    EXPECT_FALSE(child<QPushButton>("ColPropBtn")->isEnabled());
    list->setCurrentIndex(2);
    EXPECT_TRUE(child<QPushButton>("ColPropBtn")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("ViewBtn")->isEnabled());

    int previews = 0;
    // The preview button is disabled while this callback is not set. The builder is opened again
    // after setting it, before the button is used.
    builder.openPreview = [&previews] { ++previews; };
    reopen();
    child<QPushButton>("ViewBtn")->click();
    EXPECT_EQ(previews, 1);
}

TEST_F(ReportBuilder, ADoubleClickOnAChosenColumnOpensItsProperties) {
    open();
    auto *list = child<QComboBox>("ComboBox1");
    QString shown;
    ModalScript script;
    script.then([&shown](QWidget *modal) {
        shown = modal->findChild<QLabel *>("FieldName")->text();
        modal->findChild<QPushButton *>("CancelBtn")->click();
    });
    // Started before the double click, because a modal dialog keeps the click from returning until
    // the script has answered it.
    script.start();
    QTest::mouseDClick(list->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(script.done()); // nothing chosen yet

    list->setCurrentIndex(1);
    QTest::mouseDClick(list->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown, "Name");
    // Cancelling the dialog leaves the choice in the list as it was.
    EXPECT_EQ(list->currentText(), "Name");
    EXPECT_TRUE(builder.isVisible());
}

TEST_F(ReportBuilder, ColumnsPastTheRightMarginAreCutInTheSketchOnly) {
    // 300 x 3 x 1.2 = 1080 pixels, wider than the whole 756 pixel page, so this column is certain
    // to cross the right margin.
    report.append(column("Wide", 300));
    open();
    const viewer::ReportSketch page = builder.sketch();
    // The same row as in tableLeft. One pixel higher is the header's top line, which should run to
    // the margin and stop there.
    const int y = page.topMargin + page.lineHeight + 4 + 1;
    const int right = page.pageWidth - page.rightMargin;
    EXPECT_LT(qGray(builder.sketchImage().pixel(right - 1, y - 1)), 128); // the header's top line
    // From the margin to the page's edge that row must be pure white, so not even a blended edge
    // pixel may spill over.
    for (int x = right; x < page.pageWidth; ++x)
        ASSERT_EQ(builder.sketchImage().pixel(x, y - 1), qRgb(255, 255, 255)) << x;
    EXPECT_EQ(report.column(2).width, 300);
}

// ---- From the main window ---------------------------------------------------------------------

class ReportsFromMainWindow : public ViewerFormTest {
protected:
    void SetUp() override {
        {
            // The inner block ends this use of the table before the form is made and opens the
            // same folder.
            auto db = makeFolder(QStringLiteral("data"));
            db->createTable({"orders",
                             {{"Code", engine::FieldKind::LongInt, 0},
                              {"Name", engine::FieldKind::Alpha, 20},
                              {"Notes", engine::FieldKind::Memo, 10},
                              {"Amount", engine::FieldKind::Money, 0}},
                             {"Code"},
                             {}});
            engine::Table orders(*db, "orders");
            orders.open();
            // Code is the key, so the values 1 to 3 also give the order of the records that later
            // tests step through.
            for (int code = 1; code <= 3; ++code) {
                orders.append();
                orders.field("Code").setValue(code);
                orders.field("Name").setValue(QStringLiteral("N%1").arg(code));
                orders.post();
            }
        }
        makeForm();
    }
    // The order is fixed: the folder is opened first, then the table is named, then it is opened.
    void openOrders() {
        ASSERT_TRUE(form->OpeningBase(folder));
        form->setTableName("orders.db");
        ASSERT_TRUE(form->OpeningTable());
    }
    // Reads the tool button and expects the menu item to agree, so each call also checks that the
    // two are switched together.
    bool builderEnabled() const {
        const bool button = form->findChild<QToolButton *>("RepBtn")->isEnabled();
        EXPECT_EQ(action("NReportsBuilder")->isEnabled(), button);
        return button;
    }
    void showPage(const char *page) {
        form->findChild<QTabWidget *>("PageControl1")->setCurrentWidget(form->findChild<QWidget *>(page));
    }
};

TEST_F(ReportsFromMainWindow, TheReportIsBuiltFromTheTableGridWhenATableOpensAndFreedWhenItCloses) {
    EXPECT_EQ(form->report(), nullptr);
    openOrders();
    const viewer::TRprt *report = form->report();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->title, "orders.db");
    EXPECT_EQ(report->leftMargin, 16);
    ASSERT_EQ(report->count(), 3); // the memo has no column
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Whole pixels per millimetre by integer division. A screen 1920 pixels and 508 mm wide gives
    // 3, and a grid column of 100 pixels then becomes 33 mm in the report.
    const int perMm = screen->size().width() / qRound(screen->physicalSize().width());
    // The value divides the grid widths below, so it must not be 0.
    ASSERT_GT(perMm, 0);
    const GridLayout grid = form->findChild<DataGrid *>("DBGrid1")->currentLayout();
    const struct {
        const char *field;
        // The position in the grid, which still counts the memo: Amount is column 2 of the report
        // but column 3 of the grid.
        int gridColumn;
        int alignment;
    } expected[] = {{"Code", 0, TClmn::Right}, {"Name", 1, TClmn::Left}, {"Amount", 3, TClmn::Right}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report->column(i).fieldName, expected[i].field);
        EXPECT_EQ(report->column(i).caption, expected[i].field);
        EXPECT_EQ(report->column(i).alignment, expected[i].alignment) << expected[i].field;
        EXPECT_EQ(report->column(i).width, grid[expected[i].gridColumn].width / perMm) << expected[i].field;
    }
    // Closing frees the report, so the local pointer must not be used after this. Only
    // form->report() may be asked.
    action("NCloseTable")->trigger();
    EXPECT_EQ(form->report(), nullptr);
}

TEST_F(ReportsFromMainWindow, TheBuilderIsOfferedWhileATableIsOpenOutsideTheQueriesPage) {
    EXPECT_FALSE(builderEnabled());
    QList<QAction *> data;
    // Looks for the menu that holds the print item, since the builder's item is expected directly
    // after it.
    for (const QMenu *menu : form->findChildren<QMenu *>())
        if (menu->actions().contains(action("NPrintGrid")))
            data = menu->actions();
    const qsizetype print = data.indexOf(action("NPrintGrid"));
    // indexOf gives -1 if no menu held the item, and the test stops before that is used as a
    // position.
    ASSERT_GE(print, 0);
    EXPECT_EQ(data.value(print + 1), action("NReportsBuilder"));
    EXPECT_EQ(action("NReportsBuilder")->text(), "&Reports Builder...");

    openOrders();
    EXPECT_TRUE(builderEnabled());
    // The queries page: the table stays open, yet the builder is not offered until another page
    // shows.
    showPage("TabSheet4");
    EXPECT_FALSE(builderEnabled());
    showPage("TabSheet2");
    EXPECT_TRUE(builderEnabled());
    showPage("TabSheet1");
    action("NCloseTable")->trigger();
    EXPECT_FALSE(builderEnabled());
}

TEST_F(ReportsFromMainWindow, TheTableComesBackToItsRecordAfterTheBuilder) {
    openOrders();
    form->table()->next();
    ASSERT_EQ(form->table()->field("Code").value().toInt(), 2);
    auto *builder = form->findChild<TRepForm *>();
    ASSERT_NE(builder, nullptr);
    int codeInPreview = 0;
    // Takes the place of the real preview and moves the table to its last record, as a pass over
    // the records would.
    builder->openPreview = [&] {
        form->table()->last();
        codeInPreview = form->table()->field("Code").value().toInt();
    };
    ModalScript script;
    script.then([this](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), "Reports builder");
        EXPECT_TRUE(form->table()->controlsDisabled()); // the grid waits for the builder
        // Three columns, as the memo has none, and the entry for all columns.
        EXPECT_EQ(modal->findChild<QComboBox *>("ComboBox1")->count(), 4);
        modal->findChild<QPushButton *>("ViewBtn")->click();
        modal->findChild<QPushButton *>("CloseBtn")->click();
    });
    script.start();
    form->findChild<QToolButton *>("RepBtn")->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(codeInPreview, 3);
    // The preview left the table on record 3, so only the builder's closing can have brought it
    // back to 2.
    EXPECT_EQ(form->table()->field("Code").value().toInt(), 2);
}

TEST_F(ReportsFromMainWindow, PreviewShowsTheOpenTablesReportAsTheBuilderSketchesIt) {
    openOrders();
    QString status;
    QImage page;
    ModalScript script;
    script.then([](QWidget *modal) {
        // Clicked after this step returns, so the script can answer the preview it opens.
        QTimer::singleShot(0, modal->findChild<QPushButton *>("ViewBtn"), &QPushButton::click);
    });
    script.then([&](QWidget *modal) {
        auto *preview = qobject_cast<TRepViewForm *>(modal);
        ASSERT_NE(preview, nullptr);
        status = preview->statusText();
        page = preview->pageImage();
        preview->close();
    });
    // With the preview closed the builder is the modal window again. Closing it lets the click
    // that opened it return.
    script.then([](QWidget *modal) { modal->findChild<QPushButton *>("CloseBtn")->click(); });
    script.start();
    form->findChild<QToolButton *>("RepBtn")->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(status, "Page 1 from 1");
    // The sketch keeps its last geometry after the builder closes, so it can still be compared
    // with the page.
    const viewer::ReportSketch sketch = form->findChild<TRepForm *>()->sketch();
    EXPECT_EQ(page.size(), QSize(sketch.pageWidth, sketch.pageHeight));
}

// The builder and the dialog outlive every report: a closed table's report is not reached again,
// not even by a language switch relabelling the hidden dialogs.
TEST_F(ReportsFromMainWindow, TheDialogsLetGoOfTheReportWhenTheyClose) {
    openOrders();
    auto *properties = form->findChild<TColPropForm *>();
    QString propertiesTitle;
    ModalScript script;
    script.then([properties, &propertiesTitle](QWidget *builder) {
        auto *list = builder->findChild<QComboBox *>("ComboBox1");
        // The last entry is the one for all columns.
        list->setCurrentIndex(list->count() - 1);
        // The dialog is answered from its own loop, as this step is still running.
        QTimer::singleShot(0, properties, [properties, &propertiesTitle] {
            propertiesTitle = properties->windowTitle();
            properties->findChild<QPushButton *>("CancelBtn")->click();
        });
        // Returns only after the timer above has cancelled the dialog, so the builder is closed
        // after its dialog and not under it.
        builder->findChild<QPushButton *>("ColPropBtn")->click();
        builder->findChild<QPushButton *>("CloseBtn")->click();
    });
    script.start();
    form->findChild<QToolButton *>("RepBtn")->click();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(propertiesTitle, "All columns properties");
    action("NCloseTable")->trigger();
    ASSERT_EQ(form->report(), nullptr);

    // The report is gone by now. The hidden dialog must relabel from what it remembers, and it
    // keeps the all-columns wording of its last use.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(properties->windowTitle(), "Властивості всіх стовпчиків");
    EXPECT_EQ(form->findChild<TRepForm *>()->windowTitle(), "Конструктор звітів");
}

TEST_F(ReportsFromMainWindow, TheLanguageSwitchRelabelsTheBuilderAndTheDialog) {
    // Neither dialog has been shown yet. Both exist from the time the form is made, so the switch
    // has to reach them before their first use.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(form->findChild<TRepForm *>()->windowTitle(), "Конструктор звітів");
    EXPECT_EQ(form->findChild<TColPropForm *>()->findChild<QPushButton *>("CancelBtn")->text(), "&Закрити");
    EXPECT_EQ(action("NReportsBuilder")->text(), "Конструктор &звітів...");
}

} // namespace
