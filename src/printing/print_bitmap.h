#pragma once

#include <QSize>

class QImage;

namespace printing {

// How PrintBitmap sizes the picture on the page.
enum BitmapPrintMode : int {
    // As large on paper as on the screen: pixels x printer dots per inch / screen dots per inch.
    ScreenSize = 0,
    // The largest size with the picture's proportions that fits the page: the full page height,
    // else (too wide) the full page width.
    FitPage = 1,
    // One printer dot per pixel (any other mode).
    PrinterPixels = 2,
};

// The size, in printer dots, of a picture of `pixels` printed in `mode` on a page of `page` dots.
QSize bitmapPrintSize(QSize pixels, int mode, QSize page, QSize printerDpi, QSize screenDpi);

enum class PrintOutcome { Printed, NoPrinter, Failed };

// Prints the picture as one job "QUILLON" at the page's top-left corner, sized by `mode`; the screen
// resolution is the primary screen's.
PrintOutcome PrintBitmap(const QImage& bitmap, int mode);

} // namespace printing
