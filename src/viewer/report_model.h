#pragma once

#include "framework/grid_layout.h"

#include <QFont>
#include <QString>

#include <vector>

namespace engine {
class Cursor;
}

namespace viewer {

// One column of the table report. The field name stays apart from the caption, so a retitled
// column still finds its values.
class TClmn {
public:
    enum Alignment : int { Left = 0, Right = 1, Centre = 2 };

    QString fieldName; // the field whose value fills the column
    QString caption;   // the header cell's text
    bool visible = true;
    bool wordWrap = false;
    bool border = true;
    int alignment = Left;
    int width = 0; // millimetres

    // The width in screen pixels.
    int WidthPixels(int pixelsPerMmX) const { return width * pixelsPerMmX; }
};

// The columnar report of the open table: a title on the first page, margins in millimetres and the
// columns in grid order.
class TRprt {
public:
    QString title;
    int topMargin = 16;
    int bottomMargin = 16;
    int leftMargin = 16;
    int rightMargin = 16;

    TClmn& column(int index) { return m_columns.at(std::size_t(index)); }
    const TClmn& column(int index) const { return m_columns.at(std::size_t(index)); }
    int count() const { return int(m_columns.size()); }
    void append(const TClmn& column) { m_columns.push_back(column); }

private:
    std::vector<TClmn> m_columns;
};

// The report a table starts with: its name as title, 16 mm margins, and a column for each grid
// column whose field is neither memo nor binary (width = grid pixels / pixels per mm, numbers
// aligned right).
TRprt reportOfTable(const QString& title, engine::Cursor& dataset, const GridLayout& columns, int pixelsPerMmX);

// The nearest whole number, halves to the even neighbour.
int roundHalfEven(double value);
// The sketch draws 1.2 screen pixels for each screen pixel: m millimetres are
// Round(m x pixels per mm x 1.2) sketch pixels.
int sketchPixels(double millimetres, int pixelsPerMm);

// The page as the builder sketches it, handed to the preview: sizes in sketch pixels, the margins
// also as the millimetres of the builder's edits, the height of a line in the page font.
struct ReportSketch {
    int pixelsPerMmX = 0;
    int pixelsPerMmY = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMm = 0;
    int rightMm = 0;
    int topMm = 0;
    int bottomMm = 0;
    int lineHeight = 0;
    bool landscape = false; // the orientation chosen in the builder
    QFont font;
};

} // namespace viewer
