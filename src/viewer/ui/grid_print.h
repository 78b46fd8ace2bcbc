#pragma once

#include "viewer/grid_text.h"

#include <QFont>
#include <QVector>

class DataGrid;

namespace engine {
class Cursor;
}

namespace viewer {

// A column of the grid as printed: the field, its title, its width in screen pixels and the
// alignment of its field.
struct GridPrintColumn {
    GridTextColumn text;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The grid's shown columns in the order the user arranged them.
QVector<GridPrintColumn> gridPrintColumns(const DataGrid& grid);

// What the grid is printed with: the row height and the screen's pixels per millimetre (the page
// is laid out in screen pixels, then stretched onto the printer's page), and the grid's font in
// screen pixels.
struct GridPrintSetup {
    int rowHeight = 0;
    int pixelsPerMmX = 0;
    int pixelsPerMmY = 0;
    QFont font;
};

enum class GridPrintOutcome { Printed, NoRecords, NoPrinter, Failed };

// Print Data Grid: the columns in page-wide groups, the records in page-high groups, each page a
// print job "Quillon" of its own; the dataset comes back to its record whatever happens.
GridPrintOutcome printGrid(engine::Cursor& dataset, const QVector<GridPrintColumn>& columns, const GridPrintSetup& setup);

} // namespace viewer
