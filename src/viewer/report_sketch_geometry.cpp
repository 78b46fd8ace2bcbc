/*
 * Turns page, margin, column and panel sizes into the whole pixels and millimetres a page sketch
 * is drawn with. The functions keep no state and can be called in any order.
 */
#include "viewer/report_sketch_geometry.h"

#include <algorithm>

namespace viewer {

int centredTitleX(int pageWidth, int leftMargin, int rightMargin, int textWidth) {
    return leftMargin + (pageWidth - leftMargin - rightMargin) / 2 - textWidth / 2;
}

std::vector<ColumnFrame> columnFrames(const TRprt &report, int pixelsPerMmX, int left) {
    std::vector<ColumnFrame> frames;
    int x = left;
    for (int i = 0; i < report.count(); ++i) {
        const TClmn &column = report.column(i);
        if (!column.visible)
            continue;
        // A WidthPixels of 50 gives a width of 60: from x 10 the frame covers pixels 10 to 69, and
        // the next one starts at 69.
        const int width = roundHalfEven(column.WidthPixels(pixelsPerMmX) * 1.2);
        frames.push_back({i, x, width});
        x += width - 1;
    }
    return frames;
}

int scrollMaximum(int imageExtent, int panelExtent) {
    // The division drops the remainder: an image of 505 in a panel of 300 gives 20.
    return imageExtent > panelExtent ? (imageExtent - panelExtent) / 10 : 0;
}

PageMm printableMm(const QSizeF &paperMm, const QMarginsF &minimumMarginsMm) {
    return {roundHalfEven(paperMm.width() - minimumMarginsMm.left() - minimumMarginsMm.right()),
            roundHalfEven(paperMm.height() - minimumMarginsMm.top() - minimumMarginsMm.bottom())};
}

int steppedMargin(int millimetres, int step) {
    return std::clamp(millimetres + step, 0, maximumMarginMm);
}

} // namespace viewer
