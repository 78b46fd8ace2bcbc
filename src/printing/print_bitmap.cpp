#include "printing/print_bitmap.h"

#include "printing/printer_provider.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

namespace printing {

QSize bitmapPrintSize(QSize pixels, int mode, QSize page, QSize printerDpi, QSize screenDpi)
{
    const qint64 w = pixels.width();
    const qint64 h = pixels.height();
    switch (mode) {
    case ScreenSize:
        if (screenDpi.width() <= 0 || screenDpi.height() <= 0)
            return pixels;
        return QSize(int(w * printerDpi.width() / screenDpi.width()), int(h * printerDpi.height() / screenDpi.height()));
    case FitPage: {
        if (w <= 0 || h <= 0)
            return {};
        const qint64 width = w * page.height() / h;
        if (width <= page.width())
            return QSize(int(width), page.height());
        return QSize(page.width(), int(h * page.width() / w));
    }
    default:
        return pixels;
    }
}

PrintOutcome PrintBitmap(const QImage& bitmap, int mode)
{
    std::unique_ptr<QPrinter> printer = PrinterProvider::printerForJob(QStringLiteral("QUILLON"));
    if (!printer)
        return PrintOutcome::NoPrinter;
    QSize screenDpi(96, 96);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenDpi = QSize(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    const QSize printerDpi(printer->logicalDpiX(), printer->logicalDpiY());
    const QSize page(printer->width(), printer->height());
    const QSize size = bitmapPrintSize(bitmap.size(), mode, page, printerDpi, screenDpi);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return PrintOutcome::Failed;
    painter.drawImage(QRect(QPoint(0, 0), size), bitmap);
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace printing
