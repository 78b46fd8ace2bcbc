/*
 * Cuts a grid into printed pages. The scale function gives the page size in screen pixels, the
 * unit in which the two grouping functions can then measure columns across and records down. Their
 * ranges are contiguous, in order, and hold each item once.
 */
#include "viewer/grid_pages.h"

#include <QtMath>

#include <algorithm>

namespace viewer {

GridPageScale gridPageScale(QSize pageDots, QSizeF paperMm, int screenPixelsPerMmX, int screenPixelsPerMmY)
{
    auto scale = [](int dots, double mm, int screenPerMm) {
        // 4800 dots on 203.2 mm round to 24 per mm; at 4 screen pixels per mm the scale is 6 and
        // the width 4799 / 6 = 799. A zero paper or screen measure ends as 1, which keeps the
        // divisions below defined.
        const int printerPerMm = mm > 0 ? qRound(dots / mm) : 0;
        const int s = screenPerMm > 0 ? qRound(double(printerPerMm) / screenPerMm) : 1;
        return std::max(s, 1);
    };
    GridPageScale out;
    out.sx = scale(pageDots.width(), paperMm.width(), screenPixelsPerMmX);
    out.sy = scale(pageDots.height(), paperMm.height(), screenPixelsPerMmY);
    out.width = std::max(pageDots.width() - 1, 0) / out.sx;
    out.height = std::max(pageDots.height() - 1, 0) / out.sy;
    return out;
}

QVector<ItemRange> columnGroups(const QVector<int>& widths, int pageWidth)
{
    QVector<ItemRange> groups;
    const int last = int(widths.size()) - 1;
    int start = 0; // the first column not yet in a group
    int used = 0;
    // Widths 40, 50, 30, 200, 20 on a page of 100 give the groups 0-1, 2-2, 3-3 and 4-4.
    for (int i = 0; i <= last; ++i) {
        const int width = widths[i];
        if (width > pageWidth) {
            if (start < i)
                groups.append({start, i - 1});
            groups.append({i, i});
            start = i + 1;
            used = 0;
            continue;
        }
        if (used + width > pageWidth) {
            if (start < i)
                groups.append({start, i - 1});
            start = i;
            used = 0;
        }
        // The column opening a new group counts in it, so that no group is wider than the page.
        used += width;
        if (i == last)
            groups.append({start, i});
    }
    return groups;
}

QVector<ItemRange> recordGroups(int recordCount, int rowHeight, int pageHeight)
{
    QVector<ItemRange> groups;
    rowHeight = std::max(rowHeight, 1);
    int start = 0;
    int used = 0; // the records' height on the page so far, below the title row
    for (int r = 0; r < recordCount; ++r) {
        // One of the two row heights is the title row, the other this record. With height 100 and
        // rows of 20, the fifth record finds 80 + 40 > 100 and opens a new page. start < r lets a
        // very low page still take one record.
        if (used + 2 * rowHeight > pageHeight && start < r) {
            groups.append({start, r - 1});
            start = r;
            used = 0;
        }
        used += rowHeight;
        if (r == recordCount - 1)
            groups.append({start, r});
    }
    return groups;
}

} // namespace viewer
