/*
 * Sends laid-out pages to a PDF file or to a printer. Both routes turn away a document without
 * pages, set the paper from pageLayoutOf, begin a painter on the device and leave the drawing to
 * paintDocument. Printing by name first picks a printer, then goes through the overload that takes
 * a ready one.
 */
#include "printing/report_output.h"

#include "printing/page_painter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

QPageLayout pageLayoutOf(const PageSetup& page)
{
    QPageSize size;
    switch (page.paper) {
    case PaperKind::A4:
        size = QPageSize(QPageSize::A4);
        break;
    case PaperKind::Letter:
        size = QPageSize(QPageSize::Letter);
        break;
    case PaperKind::Custom:
        // ExactMatch keeps the millimetres as given; a looser match could swap in a standard size
        // close to them.
        size = QPageSize(page.portraitSize(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        break;
    }
    // The size goes in upright because QPageLayout does the turning: A4 landscape enters as 210 x
    // 297 and comes out 297 wide.
    return QPageLayout(size, page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

bool exportPdf(const RenderedDocument& document, const QString& file)
{
    if (document.isEmpty())
        return false;
    QPdfWriter writer(file);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("pumbrel"));
    writer.setPageLayout(pageLayoutOf(document.page));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paintDocument(painter, writer, document);
    return painter.end();
}

QString installedPrinterOrDefault(const QString& name)
{
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
        return name;
    return QPrinterInfo::defaultPrinterName();
}

bool printDocument(const RenderedDocument& document, QPrinter& printer)
{
    if (document.isEmpty())
        return false;
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document.page));
    printer.setDocName(document.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Qt reports 0 for both ends when no page range was set on the printer.
    paintDocument(painter, printer, document, printer.fromPage(), printer.toPage());
    return painter.end();
}

bool printDocument(const RenderedDocument& document, const QString& printerName)
{
    const QString name = installedPrinterOrDefault(printerName);
    if (name.isEmpty())
        return false;
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    return printDocument(document, printer);
}

} // namespace printing
