/*
 * Draws one report page from a ReportPageLayout, which holds what differs between screen,
 * stretched bitmap and printer, so drawReportPage needs a single path. sketchPageLayout and
 * printerPageLayout fill that layout in sketch or printer pixels. The rows run downwards, each
 * placed by the line count of the one before. Lines break by the caller's wrap function at sketch
 * widths in both cases, which keeps the line counts equal to those pagination gets from the same
 * arguments.
 */
#include "viewer/report_page_painter.h"

#include "engine/cursor.h"
#include "viewer/frozen_walk.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace viewer {

namespace {

// Text with its top left corner at (x, y), as a line of the page is placed.
void textAt(QPainter& painter, int x, int y, const QString& text)
{
    // drawText takes the baseline, so the ascent is added to turn the top edge into it.
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void frame(QPainter& painter, int left, int top, int right, int bottom)
{
    // An outline covers one pixel more than the size given to drawRect, hence the - 1: left 10 and
    // right 30 paint pixels 10 to 29, and right and bottom stay outside the frame.
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

Qt::Alignment horizontalAlignment(int alignment)
{
    switch (alignment) {
    case TClmn::Right:
        return Qt::AlignRight;
    case TClmn::Centre:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

ReportPageLayout sketchPageLayout(const ReportSketch& sketch, int canvasWidth, int canvasHeight, int shiftX, int shiftY)
{
    ReportPageLayout layout;
    layout.canvasWidth = canvasWidth;
    layout.canvasHeight = canvasHeight;
    layout.leftMargin = sketch.leftMargin;
    layout.rightMargin = sketch.rightMargin;
    layout.topMargin = sketch.topMargin;
    layout.shiftX = shiftX;
    layout.shiftY = shiftY;
    // The shift moves the margin back into place on a canvas that is only the printable part. With
    // a page 1000 wide and a border of 20 the canvas is 960; a right margin of 80 gives 960 - 80 +
    // 20 = 900, which is page position 920.
    layout.clearFrom = canvasWidth - sketch.rightMargin + shiftX;
    layout.lineHeight = sketch.lineHeight;
    const int pixelsPerMmX = sketch.pixelsPerMmX;
    // Captures the resolution by value, so the layout may outlive the sketch.
    layout.columnWidth = [pixelsPerMmX](const TClmn& column) { return sketchPixels(column.width, pixelsPerMmX); };
    layout.font = sketch.font;
    return layout;
}

ReportPageLayout printerPageLayout(const ReportPrinterPage& printer, const ReportPrinterScale& scale,
                                   const QFont& printerFont, int printerLineHeight)
{
    ReportPageLayout layout;
    layout.canvasWidth = printer.physicalWidth;
    layout.canvasHeight = printer.physicalHeight;
    layout.leftMargin = scale.leftMargin;
    layout.rightMargin = scale.rightMargin;
    layout.topMargin = scale.topMargin;
    // scale.rightMargin already has one offset taken off, so two more leave the margin counted
    // from the printable corner. Sheet 2480, offset 50 and a 200 pixel margin give 2480 - 150 -
    // 100 = 2230, which is 2480 - 200 - 50.
    layout.clearFrom = printer.physicalWidth - scale.rightMargin - 2 * printer.offsetX;
    layout.lineHeight = printerLineHeight;
    // From here the layout's default gaps are scaled to printer pixels, halves going to the even
    // side: a factorY of 2.5 makes afterHeader 2, rowGap 8 and frameExtra 10.
    layout.afterHeader = roundHalfEven(scale.factorY);
    layout.rowGap = roundHalfEven(scale.factorY * 3);
    layout.frameExtra = roundHalfEven(scale.factorY * 4);
    layout.insetX = roundHalfEven(scale.factorX * 2);
    layout.insetY = roundHalfEven(scale.factorY * 2);
    layout.columnOverlap = roundHalfEven(scale.factorX);
    const double pixelsPerMmX = scale.pixelsPerMmX;
    layout.columnWidth = [pixelsPerMmX](const TClmn& column) { return roundHalfEven(pixelsPerMmX * column.width); };
    layout.font = printerFont;
    return layout;
}

QFont reportPrinterFont(const QFont& pageFont, double factorY)
{
    QFont font = pageFont;
    // QFontInfo gives a pixel size even when the page font was set in points, where QFont itself
    // returns -1. The minimum of 1 is there because setPixelSize refuses 0.
    font.setPixelSize(std::max(1, roundHalfEven(factorY * QFontInfo(pageFont).pixelSize())));
    return font;
}

void drawReportPage(QPainter& painter, engine::Cursor& dataset, const TRprt& report, int page, RecordRange range,
                    const ReportPageLayout& layout, const ReportWrapper& wrap, int pixelsPerMmX)
{
    const int lh = layout.lineHeight;
    painter.save();
    painter.fillRect(0, 0, layout.canvasWidth, layout.canvasHeight, Qt::white);
    // Width 0 is a cosmetic pen, one device pixel wide under any painter scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);

    const int left = layout.leftMargin - layout.shiftX;
    int x = left;
    int y = layout.topMargin - layout.shiftY;

    if (page == 1) {
        QFont bold = layout.font;
        bold.setBold(true);
        painter.setFont(bold);
        const int textWidth = painter.fontMetrics().horizontalAdvance(report.title);
        const int titleX = layout.leftMargin + (layout.canvasWidth - layout.leftMargin - layout.rightMargin) / 2 -
                           textWidth / 2 - layout.shiftX;
        textAt(painter, titleX, y, report.title);
        y += lh + layout.frameExtra;
    }

    QFont italic = layout.font;
    italic.setItalic(true);
    painter.setFont(italic);
    for (int c = 0; c < report.count(); ++c) {
        const TClmn& column = report.column(c);
        if (!column.visible)
            continue;
        const int w = layout.columnWidth(column);
        frame(painter, x, y, x + w, y + lh + layout.frameExtra);
        painter.drawText(QRect(x + layout.insetX, y + layout.insetY, w - 2 * layout.insetX, lh),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, column.caption);
        x += w - layout.columnOverlap;
    }

    painter.setFont(layout.font);
    y += layout.afterHeader;
    {
        FrozenWalk walk(dataset);
        dataset.first();
        int record = 1;
        // record advances by what moveBy returns. If the table ends before range.first, record
        // stays below it and the loop draws nothing.
        if (range.first > 1)
            record += dataset.moveBy(range.first - 1);
        // Stands for the header row, which is one line high, when the first record is placed.
        int previousLines = 1;
        for (; record <= range.last && !dataset.eof() && record >= range.first; ++record, dataset.next()) {
            // With a line height of 16 and the default gaps, a header at 100 leaves y at 101, and
            // the first record goes to 120. A one-line frame there ends on pixel 139, where the
            // next row starts, so the two share that border line.
            y += lh * previousLines + layout.rowGap;
            x = left;
            // Uses the screen resolution passed in, not layout.columnWidth: printer widths would
            // break lines elsewhere and upset the page breaks.
            const int lines = recordLineCount(dataset, report, pixelsPerMmX, wrap);
            for (int c = 0; c < report.count(); ++c) {
                const TClmn& column = report.column(c);
                if (!column.visible)
                    continue;
                const int w = layout.columnWidth(column);
                if (column.border)
                    frame(painter, x, y, x + w, y + lh * lines + layout.frameExtra);
                const QString text = reportCellText(dataset, column.fieldName);
                if (column.wordWrap) {
                    const QStringList wrapped = wrap(text, reportWrapWidth(column, pixelsPerMmX));
                    for (int i = 0; i < wrapped.size(); ++i)
                        textAt(painter, x + layout.insetX, y + layout.insetY + i * lh, wrapped[i]);
                } else {
                    // A QRect made from two points includes both corners, hence the - 1 on the
                    // right and bottom.
                    painter.drawText(QRect(QPoint(x + layout.insetX, y + layout.insetY),
                                           QPoint(x + w - layout.insetX - 1, y + lh + layout.insetY - 1)),
                                     horizontalAlignment(column.alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                                     text);
                }
                // Stepping back by the overlap puts the next frame's left line on this one's right
                // line. Hidden columns skip this step and take no room.
                x += w - layout.columnOverlap;
            }
            previousLines = lines;
        }
    }

    // Must come after the rows, since columns are drawn at full width and only this strip cuts
    // them at the right margin.
    painter.fillRect(QRect(QPoint(layout.clearFrom, 0), QPoint(layout.canvasWidth - 1, layout.canvasHeight - 1)),
                     Qt::white);
    painter.restore();
}

QVector<QLine> borderMarks(int width, int height, int borderX, int borderY)
{
    const int right = width - 1;
    const int bottom = height - 1;
    // A height of 100 with borderY 5 puts the lines at 5 and 94.
    return {QLine(0, borderY, right, borderY), QLine(0, bottom - borderY, right, bottom - borderY),
            QLine(borderX, 0, borderX, bottom), QLine(right - borderX, 0, right - borderX, bottom)};
}

QRect stretchTarget(const ReportPrinterPage& printer)
{
    return QRect(printer.offsetX, printer.offsetY, printer.printableWidth, printer.printableHeight);
}

} // namespace viewer
