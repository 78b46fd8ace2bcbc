#pragma once

#include "viewer/report_pages.h"

#include <QFont>
#include <QLine>
#include <QRect>
#include <QVector>

#include <functional>

class QPainter;

namespace engine {
class Cursor;
}

namespace viewer {

// Where a page's parts go and how far apart they are, in the canvas's pixels: sketch pixels on
// the screen and in a bitmap stretched onto the printer, printer pixels when the printer draws
// the page itself.
struct ReportPageLayout {
    int canvasWidth = 0;
    int canvasHeight = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    // The canvas starts this far right and down from the page's corner (a printable area).
    int shiftX = 0;
    int shiftY = 0;
    // The strip from here to the right edge is cleared last, cutting columns at the margin.
    int clearFrom = 0;
    int lineHeight = 0;
    int afterHeader = 1;  // below the header row
    int rowGap = 3;       // between rows
    int frameExtra = 4;   // a frame is this much taller than its lines
    int insetX = 2;       // texts from the frame's left and right
    int insetY = 2;       // and from its top
    int columnOverlap = 1; // neighbouring columns share their border line
    std::function<int(const TClmn&)> columnWidth;
    QFont font;
};

// The sketch page on the screen (no shift), or, for stretch printing, the printable area's part of
// it (shifted by the non-printable border).
ReportPageLayout sketchPageLayout(const ReportSketch& sketch, int canvasWidth, int canvasHeight, int shiftX = 0,
                                  int shiftY = 0);

// The page in printer pixels, its origin at the printable area's corner, in the printer font.
ReportPageLayout printerPageLayout(const ReportPrinterPage& printer, const ReportPrinterScale& scale,
                                   const QFont& printerFont, int printerLineHeight);

// The printer font: the page font's family and style, Round(vertical factor x its pixel height).
QFont reportPrinterFont(const QFont& pageFont, double factorY);

// Draws page `page`: the bold title on page 1, the italic header row, then the records of `range`
// (from the dataset's first record, its display frozen and its record restored). Wrapped values
// break where `wrap` breaks them, whatever the canvas.
void drawReportPage(QPainter& painter, engine::Cursor& dataset, const TRprt& report, int page, RecordRange range,
                    const ReportPageLayout& layout, const ReportWrapper& wrap, int pixelsPerMmX);

// The marks of the non-printable border on a page image `width` x `height`: lines across it the
// vertical border offset in from the top and from the bottom, and down it the horizontal offset in
// from the left and the right (the far ones a pixel further in, so a zero offset marks the edges).
QVector<QLine> borderMarks(int width, int height, int borderX, int borderY);

// Where a stretch-printed page goes on the whole sheet: the printable area, the part of the page
// its bitmap shows, so that every sketch pixel lands where the printer would draw it itself.
QRect stretchTarget(const ReportPrinterPage& printer);

} // namespace viewer
