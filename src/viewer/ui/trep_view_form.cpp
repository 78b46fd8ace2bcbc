/*
 * Shows the report of an open table one page at a time and prints chosen pages in one of two ways.
 * The first show event reads the printer's page, paginates the table once and draws page 1; the
 * page buttons then only pick from those stored pages and redraw. Reading the printer must come
 * before drawing, because the border marks and both ways of printing use the scale it sets.
 * Pagination, screen and paper share one sketch, one set of page starts and one text wrapper.
 * Reads of the table run under a common guard that reports a dataset failure, and a failure
 * outside printing also closes the window.
 */
#include "viewer/ui/trep_view_form.h"

#include "engine/errors.h"
#include "printing/printer_provider.h"
#include "viewer/help_topics.h"
#include "viewer/lang_message.h"
#include "viewer/report_page_painter.h"
#include "viewer/ui/print_failure.h"
#include "viewer/ui/scrolled_page.h"
#include "viewer/ui/tprn_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPageLayout>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kJobTitle = QStringLiteral("Quillon");

// The page buttons carry the record navigator's pictures.
QToolButton* navigationButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

// Converts a length to whole device pixels through 25.4 mm to the inch: 5 mm at 600 dots per inch
// is 118.11, which gives 118.
int devicePixels(double millimetres, int dotsPerInch)
{
    return viewer::roundHalfEven(millimetres * dotsPerInch / 25.4);
}

// The window stays usable again however the printing ends.
class DisabledWhile {
public:
    // Works by scope, so it has to be a named local: a temporary would enable the window again at
    // the end of its own statement. The window must outlive it.
    explicit DisabledWhile(QWidget* window) : m_window(window) { m_window->setEnabled(false); }
    ~DisabledWhile() { m_window->setEnabled(true); }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget* m_window;
};

// The hourglass shows until the work is over, however it ends.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; copying is
    // deleted to keep that pairing.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Runs `work`; false, after telling the user the engine's own words, when the dataset failed.
bool survivedDataset(const std::function<void()>& work)
{
    // Only engine::DbError is handled here. Other exceptions pass through to the caller, and work
    // after the failing call inside the lambda is skipped.
    try {
        work();
        return true;
    } catch (const engine::DbError& error) {
        LangMessage(LangMessageKind::Error, error.error().displayText(), error.error().displayText());
        return false;
    }
}

} // namespace

TRepViewForm::TRepViewForm(const viewer::TRprt& report, const viewer::ReportSketch& sketch, engine::Cursor& table,
                           TPrnForm& printDialog, QWidget* parent)
    : QDialog(parent), m_report(report), m_sketch(sketch), m_table(table), m_printDialog(printDialog)
{
    setObjectName(QStringLiteral("RepViewForm"));
    // Measured and drawn in pixels, the same on the screen and in any bitmap.
    m_sketch.font.setPixelSize(std::max(1, QFontInfo(sketch.font).pixelSize()));
    // A provisional scale, so that the member holds a value until readPrinter runs at the first
    // showing. It is taken from m_sketch after its font has been changed to pixels.
    m_scale = viewer::noPrinterScale(m_sketch);
    buildWidgets();
    setMinimumSize(503, 350);
    // Needs the widgets from buildWidgets. No printer has been read yet, so the Print button gets
    // an empty tooltip here.
    retranslate();
}

void TRepViewForm::buildWidgets()
{
    FirstBtn = navigationButton(this, "FirstBtn", QStyle::SP_MediaSkipBackward);
    PrevBtn = navigationButton(this, "PrevBtn", QStyle::SP_MediaSeekBackward);
    NextBtn = navigationButton(this, "NextBtn", QStyle::SP_MediaSeekForward);
    LastBtn = navigationButton(this, "LastBtn", QStyle::SP_MediaSkipForward);
    PrintBtn = new QPushButton(this);
    PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {FirstBtn, PrevBtn, NextBtn, LastBtn})
        buttons->addWidget(button);
    buttons->addSpacing(12);
    buttons->addWidget(PrintBtn);
    buttons->addWidget(CloseBtn);
    buttons->addSpacing(12);
    buttons->addWidget(CheckBox1);
    buttons->addStretch();

    m_page = new ScrolledPage(this);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_page, 1);
    layout->addWidget(StatusBar1);

    // The handlers may ask for a page outside the report, such as 0 from page 1, since goToPage
    // clamps the number. They read the page count at the click, because pagination has not run
    // when they are connected.
    connect(FirstBtn, &QToolButton::clicked, this, [this] { goToPage(1); });
    connect(PrevBtn, &QToolButton::clicked, this, [this] { goToPage(m_currentPage - 1); });
    connect(NextBtn, &QToolButton::clicked, this, [this] { goToPage(m_currentPage + 1); });
    connect(LastBtn, &QToolButton::clicked, this, [this] { goToPage(m_pages.count); });
    connect(PrintBtn, &QPushButton::clicked, this, &TRepViewForm::PrintBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Redrawing reads the table again, so switching the borders can fail like turning a page does,
    // and it closes the window in the same way.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool checked) {
        if (!survivedDataset([&] { CheckBox1Click(checked); }))
            closeLater();
    });
}

QString TRepViewForm::statusText() const
{
    return StatusBar1->text();
}

void TRepViewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window hidden and shown again gets another show event, and the flag keeps the pagination
    // to the first one. It is set before the activation, so a show event arriving during that work
    // does not start it a second time.
    if (!m_opened) {
        m_opened = true;
        FormActivate();
    }
}

void TRepViewForm::FormActivate()
{
    // Declared first so that the cursor is restored on each way out of the method, after the steps
    // below are done.
    const WaitCursor hourglass;
    FirstBtn->setEnabled(false);
    PrevBtn->setEnabled(false);
    m_page->setPictureSize(QSize(m_sketch.pageWidth, m_sketch.pageHeight));
    // Must precede the drawing below, as DrawBorders places its marks by the scale set here. It
    // also decides whether printing and the border box are offered at all.
    readPrinter();
    PrintBtn->setEnabled(hasPrinter());
    CheckBox1->setEnabled(hasPrinter());
    m_currentPage = 1;
    // One guard covers pagination and the first drawing. If either fails, the remaining steps are
    // skipped and the window closes.
    const bool opened = survivedDataset([this] {
        m_pages = viewer::paginateReport(m_table, m_report, m_sketch,
                                         [this](const QString& text, int width) { return wrapped(text, width); });
        NextBtn->setEnabled(m_pages.count > 1);
        LastBtn->setEnabled(m_pages.count > 1);
        showStatus();
        // With signals blocked, ticking the box does not run its own handler, which would draw the
        // page once more under a separate guard. The direct call below draws it once and lets a
        // failure reach the guard around this block.
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(true);
        CheckBox1Click(true);
    });
    if (!opened)
        closeLater();
}

// Closes once the event being handled is over: a failure may come from inside the opening itself.
void TRepViewForm::closeLater()
{
    // The queued call runs from the event loop, after showEvent or the click handler has returned.
    // Because the window is its context object, Qt drops the call if the window is destroyed
    // first.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

std::unique_ptr<QPrinter> TRepViewForm::reportPrinter(const QPrinterInfo& target) const
{
    // May be null, and the callers test for that. The orientation is set here, before a caller
    // reads the page layout or starts painting, so measuring and printing use the same turned
    // page.
    std::unique_ptr<QPrinter> printer = printing::PrinterProvider::printerForJob(kJobTitle, target);
    if (printer)
        printer->setPageOrientation(m_sketch.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
}

// The printer's page as the report uses it; the Print button names the printer.
void TRepViewForm::readPrinter()
{
    // Everything known of a printer is cleared first, so the early return below leaves a
    // consistent state without one: no page, no name and the scale for that case.
    m_printer.reset();
    m_printerName.clear();
    m_scale = viewer::noPrinterScale(m_sketch);
    const std::unique_ptr<QPrinter> printer = reportPrinter(printing::PrinterProvider::jobPrinter());
    if (!printer)
        return;
    const int dotsPerInch = printer->resolution();
    QPageLayout layout = printer->pageLayout();
    const QRect sheet = layout.fullRectPixels(dotsPerInch);
    // The unprintable margins are wanted in millimetres, as devicePixels expects, so the units are
    // switched before they are read. The sheet size above is already in pixels and does not depend
    // on this.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF unprintable = layout.minimumMargins();
    viewer::ReportPrinterPage page;
    page.physicalWidth = sheet.width();
    page.physicalHeight = sheet.height();
    page.offsetX = devicePixels(unprintable.left(), dotsPerInch);
    page.offsetY = devicePixels(unprintable.top(), dotsPerInch);
    // What is left of the sheet once both unprintable edges are taken off: 4960 pixels with 118 on
    // each side leaves 4724. The height is found in the same way.
    page.printableWidth = sheet.width() - page.offsetX - devicePixels(unprintable.right(), dotsPerInch);
    page.printableHeight = sheet.height() - page.offsetY - devicePixels(unprintable.bottom(), dotsPerInch);
    // QPrinter gives a single resolution, so both axes get the same density.
    page.dotsPerMmX = dotsPerInch / 25.4;
    page.dotsPerMmY = dotsPerInch / 25.4;
    m_printer = page;
    m_printerName = printer->printerName();
    m_scale = viewer::reportPrinterScale(page, m_sketch);
    // Run again now that the name is known, to put it into the Print button's tooltip.
    retranslate();
}

QStringList TRepViewForm::wrapped(const QString& text, int width) const
{
    // Text is measured in the sketch font on each path, pagination, screen and both kinds of
    // printing, and not in the scaled font the printer draws with. Using another font here for one
    // of them could break lines differently from the paginated report.
    return viewer::wrapReportText(text, QFontMetrics(m_sketch.font), width);
}

void TRepViewForm::showStatus()
{
    StatusBar1->setText(tr("Page %1 from %2").arg(m_currentPage).arg(m_pages.count));
}

void TRepViewForm::goToPage(int page)
{
    // Previous on page 1 asks for 0 and stays on 1. std::clamp needs an upper bound no lower than
    // the lower one, so the count must be at least 1 here.
    m_currentPage = std::clamp(page, 1, m_pages.count);
    const bool drawn = survivedDataset([this] {
        DrawPage(m_currentPage);
        // DrawPage makes a new image without marks, so the borders have to be added after each
        // page turn.
        if (CheckBox1->isChecked())
            DrawBorders(true);
    });
    if (!drawn) {
        closeLater();
        return;
    }
    // Reached only after a successful drawing, so the buttons and the status line describe the
    // page that is shown.
    FirstBtn->setEnabled(m_currentPage > 1);
    PrevBtn->setEnabled(m_currentPage > 1);
    NextBtn->setEnabled(m_currentPage < m_pages.count);
    LastBtn->setEnabled(m_currentPage < m_pages.count);
    showStatus();
}

int TRepViewForm::recordCapacity(int canvasHeight) const
{
    // Whole lines that fit the full canvas height, with margins and title not taken off: 400
    // pixels at 16 a line gives 25. The lower bound of 1 prevents a division by zero.
    return canvasHeight / std::max(m_sketch.lineHeight, 1);
}

void TRepViewForm::DrawPage(int page)
{
    QImage image(m_sketch.pageWidth, m_sketch.pageHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    viewer::drawReportPage(painter, m_table, m_report, page,
                           viewer::pageRecords(m_pages, page, recordCapacity(image.height())),
                           viewer::sketchPageLayout(m_sketch, image.width(), image.height()),
                           [this](const QString& text, int width) { return wrapped(text, width); },
                           m_sketch.pixelsPerMmX);
    // Ended before the image is assigned, since copying a QImage that is still being painted makes
    // a deep copy. If the drawing throws, the assignment is not reached and m_pageImage keeps the
    // page before.
    painter.end();
    m_pageImage = image;
    showPageImage();
}

bool TRepViewForm::DrawPage(int page, const QPrinterInfo& target)
{
    // Without a printer page from readPrinter there is no size to stretch to, and the dereference
    // below relies on this test.
    if (!m_printer)
        return false;
    // The page is first drawn with the sketch's font and line height on a bitmap of the scale's
    // printable size. This comes before the printer is opened, so a dataset failure here throws
    // before a job has begun.
    QImage image(m_scale.printableWidth, m_scale.printableHeight, QImage::Format_RGB32);
    QPainter bitmap(&image);
    viewer::drawReportPage(
        bitmap, m_table, m_report, page, viewer::pageRecords(m_pages, page, recordCapacity(image.height())),
        viewer::sketchPageLayout(m_sketch, image.width(), image.height(), m_scale.borderX, m_scale.borderY),
        [this](const QString& text, int width) { return wrapped(text, width); }, m_sketch.pixelsPerMmX);
    bitmap.end();

    const std::unique_ptr<QPrinter> printer = reportPrinter(target);
    // Declared after the printer so that it is destroyed first; a painter must not outlive its
    // device.
    QPainter painter;
    if (!printer || !painter.begin(printer.get()))
        return false;
    painter.drawImage(viewer::stretchTarget(*m_printer), image);
    return painter.end();
}

void TRepViewForm::PrintPage(QPainter& painter, int page, const QFont& printerFont, int printerLineHeight)
{
    // The saved state keeps the shift to one page. Without the restore, the second page of a job
    // would be moved by the offsets twice. The caller must have checked m_printer and must pass a
    // line height above zero.
    painter.save();
    painter.translate(m_printer->offsetX, m_printer->offsetY);
    viewer::drawReportPage(painter, m_table, m_report, page,
                           viewer::pageRecords(m_pages, page, m_printer->physicalHeight / printerLineHeight),
                           viewer::printerPageLayout(*m_printer, m_scale, printerFont, printerLineHeight),
                           [this](const QString& text, int width) { return wrapped(text, width); },
                           m_sketch.pixelsPerMmX);
    painter.restore();
}

bool TRepViewForm::printOwnDrawing(int first, int last, const QPrinterInfo& target)
{
    if (!m_printer)
        return false;
    const std::unique_ptr<QPrinter> printer = reportPrinter(target);
    QPainter painter;
    if (!printer || !painter.begin(printer.get()))
        return false;
    const QFont font = viewer::reportPrinterFont(m_sketch.font, m_scale.factorY);
    // Measured against the printer, so the height is in its pixels and not the screen's. At least
    // 1, because PrintPage divides by it.
    const int lineHeight = std::max(QFontMetrics(font, printer.get()).height(), 1);
    try {
        for (int page = first; page <= last; ++page) {
            // Starting the painter already opens the first page, so a new one is asked for only
            // between pages; otherwise the job would begin with a blank sheet.
            if (page > first && !printer->newPage()) {
                painter.end();
                return false;
            }
            PrintPage(painter, page, font, lineHeight);
        }
    } catch (const engine::DbError&) {
        // A job cut short does not come out: the spooler drops it, a file job is removed.
        printer->abort();
        painter.end();
        // The name is set only when the printer writes to a file, so a job on a real device has
        // nothing to remove.
        if (!printer->outputFileName().isEmpty())
            QFile::remove(printer->outputFileName());
        // Passed on so that the guard in PrintBtnClick tells the user about the dataset, instead
        // of a false result being reported as a printer failure.
        throw;
    }
    return painter.end();
}

void TRepViewForm::PrintBtnClick()
{
    // The dialog needs the page count before it runs.
    m_printDialog.setMaxPage(m_pages.count);
    m_printDialog.exec();
    if (!m_printDialog.isAccepted())
        return;
    // Begins after the dialog has closed and lasts to the end of the method, so no page can be
    // turned and no second printing started meanwhile.
    DisabledWhile printing(this);
    int first = 1;
    int last = m_pages.count;
    switch (m_printDialog.range()) {
    case TPrnForm::Range::All:
        break;
    case TPrnForm::Range::Current:
        first = last = m_currentPage;
        break;
    case TPrnForm::Range::Pages:
        first = m_printDialog.fromPage();
        last = m_printDialog.toPage();
        break;
    }
    // One printer for the whole printing, however many jobs it takes.
    const QPrinterInfo target = printing::PrinterProvider::jobPrinter();
    // Stays true until a job fails, which also stops the stretch loop; pages sent before that are
    // separate jobs and are not recalled. Pages 2 to 4 take three jobs when stretched and one when
    // the printer draws them itself.
    bool printed = true;
    const bool dataRead = survivedDataset([&] {
        if (m_printDialog.stretchPrint()) {
            for (int page = first; page <= last && printed; ++page)
                printed = DrawPage(page, target);
        } else {
            printed = printOwnDrawing(first, last, target);
        }
    });
    // A dataset failure has already been told by the guard, so only a failure of the printing
    // itself is reported here.
    if (dataRead && !printed)
        tellPrintFailure(false);
}

void TRepViewForm::CheckBox1Click(bool checked)
{
    if (checked) {
        DrawPage(m_currentPage);
        DrawBorders(true);
    } else {
        // Erasing paints over the marks in the window colour and so covers page content beneath
        // them. The page is drawn again afterwards to bring that back.
        DrawBorders(false);
        DrawPage(m_currentPage);
    }
}

void TRepViewForm::DrawBorders(bool show)
{
    // Before the first page is drawn there is nothing to mark, and a painter cannot start on a
    // null image.
    if (m_pageImage.isNull())
        return;
    QPainter painter(&m_pageImage);
    // Both pens are one pixel wide and follow the same marks, so the solid one covers the dashes
    // exactly.
    painter.setPen(show ? QPen(Qt::blue, 1, Qt::DashLine) : QPen(palette().color(QPalette::Window), 1, Qt::SolidLine));
    for (const QLine& mark : viewer::borderMarks(m_pageImage.width(), m_pageImage.height(), m_scale.borderX, m_scale.borderY))
        painter.drawLine(mark);
    painter.end();
    showPageImage();
}

void TRepViewForm::showPageImage()
{
    // The pixmap is a copy, so a change to m_pageImage is not seen until this is called again.
    m_page->setPicture(QPixmap::fromImage(m_pageImage));
}

void TRepViewForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 counts as handled even while no help handler is set. Other keys go to QDialog, which
        // closes the window on Escape.
        if (openHelp)
            openHelp(help_topic::RepBuilder);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRepViewForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Before the first showing the pages have not been counted, so there is no status to
        // translate.
        if (m_opened)
            showStatus();
    }
    QDialog::changeEvent(event);
}

void TRepViewForm::retranslate()
{
    setWindowTitle(tr("Report view"));
    PrintBtn->setText(tr("Print"));
    // Depends on the printer as well as the language, which is why readPrinter calls this method
    // too.
    PrintBtn->setToolTip(m_printer ? PrintBtn->text() + QStringLiteral(" (") + m_printerName + QLatin1Char(')')
                                   : QString());
    CloseBtn->setText(tr("Close"));
    CloseBtn->setToolTip(tr("Close preview"));
    FirstBtn->setToolTip(tr("First page"));
    PrevBtn->setToolTip(tr("Previous page"));
    NextBtn->setToolTip(tr("Next page"));
    LastBtn->setToolTip(tr("Last page"));
    CheckBox1->setText(tr("Nonprintable area borders"));
}
