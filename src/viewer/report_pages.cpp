/*
 * Decides how values wrap into lines and which records fall on which page, and converts sketch
 * measures to printer pixels. paginateReport feeds each record's line count to ReportPaginator,
 * and pageRecords turns the resulting starts into the record range of a page. Records must be
 * added in table order, because the paginator numbers them itself. Heights are counted in sketch
 * pixels, so page breaks do not depend on a printer.
 */
#include "viewer/report_pages.h"

#include "engine/cursor.h"
#include "viewer/frozen_walk.h"
#include "viewer/grid_text.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>

namespace viewer {

namespace {

// Cuts a word wider than the line into pieces that fit, each at least one character.
QStringList breakWord(const QString& word, const QFontMetrics& metrics, int width)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // The test for an empty piece lets one character through even when it is wider than the
        // line.
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
    }
    pieces << piece;
    return pieces;
}

void wrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int width, QStringList& lines)
{
    QString line;
    // Skipping empty parts collapses runs of spaces into one and drops leading and trailing ones.
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        QStringList pieces = breakWord(word, metrics, width);
        // The last piece stays open, so the following word can still join it.
        line = pieces.takeLast();
        lines << pieces;
    }
    // Runs for an empty paragraph too, which is how a blank line is kept and why the result has at
    // least one line.
    lines << line;
}

} // namespace

QStringList wrapReportText(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    // The pair comes first in the pattern, or a CR LF would count as two breaks.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragraph : text.split(breaks))
        wrapParagraph(paragraph, metrics, width, lines);
    return lines;
}

int reportWrapWidth(const TClmn& column, int pixelsPerMmX)
{
    // 25 mm at 4 pixels per mm give 120 - 6 = 114.
    return sketchPixels(column.width, pixelsPerMmX) - 6;
}

QString reportCellText(engine::Cursor& dataset, const QString& fieldName)
{
    engine::Field* field = dataset.findField(fieldName);
    return field ? cellText(*field) : QStringLiteral("???");
}

int recordLineCount(engine::Cursor& dataset, const TRprt& report, int pixelsPerMmX, const ReportWrapper& wrap)
{
    int lines = 1;
    for (int c = 0; c < report.count(); ++c) {
        const TClmn& column = report.column(c);
        if (!column.visible || !column.wordWrap)
            continue;
        const int needed =
            int(wrap(reportCellText(dataset, column.fieldName), reportWrapWidth(column, pixelsPerMmX)).size());
        lines = std::max(lines, needed);
    }
    return lines;
}

// m_y starts below the title, at the top of the header row. The header's own height is not in it;
// addRecord covers that with its extra line.
ReportPaginator::ReportPaginator(const ReportSketch& sketch)
    : m_pageHeight(sketch.pageHeight), m_topMargin(sketch.topMargin), m_bottomMargin(sketch.bottomMargin),
      m_lineHeight(sketch.lineHeight), m_y(sketch.topMargin + sketch.lineHeight + 5)
{
}

void ReportPaginator::addRecord(int lines)
{
    ++m_record;
    // With page height 400, bottom margin 50 and line height 16, a one-line record at m_y 300
    // needs 340 of 350 and fits. m_y becomes 319, the next needs 359 and starts a page.
    if (m_pageHeight - m_bottomMargin < m_lineHeight * (lines + 1) + m_y + 8) {
        ++m_pages.count;
        m_pages.starts << m_record;
        // Later pages have no title, so they begin at the margin itself. The record goes here
        // whatever its height; it is not split.
        m_y = m_topMargin;
    }
    m_y += m_lineHeight * lines + 3;
}

ReportPages paginateReport(engine::Cursor& dataset, const TRprt& report, const ReportSketch& sketch,
                           const ReportWrapper& wrap)
{
    ReportPaginator paginator(sketch);
    FrozenWalk walk(dataset);
    for (dataset.first(); !dataset.eof(); dataset.next())
        paginator.addRecord(recordLineCount(dataset, report, sketch.pixelsPerMmX, wrap));
    return paginator.pages();
}

RecordRange pageRecords(const ReportPages& pages, int page, int capacity)
{
    const auto start = [&](int p) { return pages.starts.at(p - 2); };
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
    page = std::clamp(page, 1, std::max(pages.count, 1));
    if (page == 1)
        return {1, pages.count > 1 ? start(2) - 1 : capacity};
    if (page < pages.count)
        return {start(page), start(page + 1) - 1};
    // For starts {21, 41} and capacity 25 the pages are {1, 20}, {21, 40} and {41, 66}; the
    // table's end cuts the last one short.
    return {start(pages.count), start(pages.count) + capacity};
}

ReportPrinterScale reportPrinterScale(const ReportPrinterPage& printer, const ReportSketch& sketch)
{
    ReportPrinterScale scale;
    scale.pixelsPerMmX = printer.dotsPerMmX;
    scale.pixelsPerMmY = printer.dotsPerMmY;
    scale.factorX = sketch.pageWidth > 0 ? double(printer.physicalWidth) / sketch.pageWidth : 1;
    scale.factorY = sketch.pageHeight > 0 ? double(printer.physicalHeight) / sketch.pageHeight : 1;
    // Margins are measured from the sheet's edge but drawn from the printable corner: 16 mm at 12
    // dots per mm is 192, less an offset of 50 gives 142. A margin narrower than the offset turns
    // negative.
    scale.leftMargin = roundHalfEven(scale.pixelsPerMmX * sketch.leftMm) - printer.offsetX;
    scale.rightMargin = roundHalfEven(scale.pixelsPerMmX * sketch.rightMm) - printer.offsetX;
    scale.topMargin = roundHalfEven(scale.pixelsPerMmY * sketch.topMm) - printer.offsetY;
    scale.bottomMargin = roundHalfEven(scale.pixelsPerMmY * sketch.bottomMm) - printer.offsetY;
    if (scale.pixelsPerMmX > 0)
        scale.borderX = roundHalfEven(printer.offsetX / scale.pixelsPerMmX * sketch.pixelsPerMmX * 1.2);
    if (scale.pixelsPerMmY > 0)
        scale.borderY = roundHalfEven(printer.offsetY / scale.pixelsPerMmY * sketch.pixelsPerMmY * 1.2);
    // The left border is taken off twice, as the right one is assumed equal.
    scale.printableWidth = sketch.pageWidth - 2 * scale.borderX;
    scale.printableHeight = sketch.pageHeight - 2 * scale.borderY;
    return scale;
}

ReportPrinterScale noPrinterScale(const ReportSketch& sketch)
{
    ReportPrinterScale scale;
    scale.printableWidth = sketch.pageWidth;
    scale.printableHeight = sketch.pageHeight;
    return scale;
}

} // namespace viewer
