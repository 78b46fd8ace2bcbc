#pragma once

#include <QSize>
#include <QSizeF>
#include <QVector>

namespace viewer {

// A run of columns or records on one printed page, both ends included, numbered from 0.
struct ItemRange {
    int first = 0;
    int last = 0;
    bool operator==(const ItemRange&) const = default;
};

// How a grid drawn at screen resolution goes onto the printer's page.
struct GridPageScale {
    int sx = 1; // printer dots per screen pixel, across
    int sy = 1; // and down
    int width = 0;  // W: the page in screen pixels
    int height = 0; // H
    bool operator==(const GridPageScale&) const = default;
};

// The printer's dots per millimetre (page dots / paper millimetres, rounded) over the screen's
// pixels per millimetre, rounded and at least 1; W = (page width - 1) / sx, H likewise.
GridPageScale gridPageScale(QSize pageDots, QSizeF paperMm, int screenPixelsPerMmX, int screenPixelsPerMmY);

// The columns, by their widths in grid order, cut into page-wide groups: a column wider than the
// page stands alone; the others fill a page while they fit.
QVector<ItemRange> columnGroups(const QVector<int>& widths, int pageWidth);

// The records cut into page-high groups under the title row: each page holds at most
// pageHeight / rowHeight - 1 records (at least one). No records, no groups.
QVector<ItemRange> recordGroups(int recordCount, int rowHeight, int pageHeight);

} // namespace viewer
