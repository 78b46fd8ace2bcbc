/*
 * Builds the starting report from the grid's columns and holds the rounding that sketch and
 * printer measures share.
 */
#include "viewer/report_model.h"

#include "engine/cursor.h"
#include "framework/display_format.h"

#include <cmath>

namespace viewer {

namespace {

bool reportable(engine::FieldKind kind)
{
    return kind != engine::FieldKind::Memo && kind != engine::FieldKind::Blob;
}

} // namespace

TRprt reportOfTable(const QString& title, engine::Cursor& dataset, const GridLayout& columns, int pixelsPerMmX)
{
    TRprt report;
    report.title = title;
    for (const GridColumn& gridColumn : columns) {
        const engine::Field* field = dataset.findField(gridColumn.field);
        // A grid column whose field the dataset lacks gets no report column.
        if (!field)
            continue;
        const engine::FieldKind kind = field->kind();
        if (!reportable(kind))
            continue;
        TClmn column;
        column.fieldName = gridColumn.field;
        column.caption = gridColumn.title;
        column.alignment = isRightAligned(kind) ? TClmn::Right : TClmn::Left;
        // Integer division drops the rest: 103 pixels at 4 per mm give 25 mm. A resolution of 0
        // gives width 0 instead of a division by zero.
        column.width = pixelsPerMmX > 0 ? gridColumn.width / pixelsPerMmX : 0;
        report.append(column);
    }
    return report;
}

int roundHalfEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode sends halves to the even side
}

int sketchPixels(double millimetres, int pixelsPerMm)
{
    // 25 mm at 4 pixels per mm are 120 sketch pixels.
    return roundHalfEven(millimetres * pixelsPerMm * 1.2);
}

} // namespace viewer
