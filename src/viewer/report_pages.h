#pragma once

#include "viewer/report_model.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QFontMetrics;

namespace engine {
class Cursor;
}

namespace viewer {

// The lines a value takes in a column `width` pixels wide: the text's own line breaks, then breaks
// at spaces, a word wider than the column broken between characters. At least one line.
QStringList wrapReportText(const QString& text, const QFontMetrics& metrics, int width);

// The width a wrapped column's value is wrapped into, in sketch pixels: its sketch width less
// the frame and the text's insets.
int reportWrapWidth(const TClmn& column, int pixelsPerMmX);

// A report cell's value as the grid gives it as text; "???" for a field the dataset lacks or
// cannot read.
QString reportCellText(engine::Cursor& dataset, const QString& fieldName);

// The lines of a value in a wrapped column (the page font decides where they break).
using ReportWrapper = std::function<QStringList(const QString& text, int width)>;

// The lines of the dataset's current record: 1, raised to what each visible wrapped column needs.
int recordLineCount(engine::Cursor& dataset, const TRprt& report, int pixelsPerMmX, const ReportWrapper& wrap);

// The pages of a report: their count and, for each page after the first, the number (from 1, in
// table order) of the record that starts it.
struct ReportPages {
    int count = 1;
    QVector<int> starts; // starts[k] starts page k + 2
};

// Pagination one record after the other: a row of n lines needs n + 1 line heights and 8 pixels
// of the page above the bottom margin, else it starts a new page; rows are 3 pixels apart.
class ReportPaginator {
public:
    explicit ReportPaginator(const ReportSketch& sketch);
    void addRecord(int lines);
    const ReportPages& pages() const { return m_pages; }

private:
    int m_pageHeight;
    int m_topMargin;
    int m_bottomMargin;
    int m_lineHeight;
    int m_y;
    int m_record = 0;
    ReportPages m_pages;
};

// Every record of the dataset, from the first, through the paginator; the dataset's display is
// frozen and it comes back to its record.
ReportPages paginateReport(engine::Cursor& dataset, const TRprt& report, const ReportSketch& sketch,
                           const ReportWrapper& wrap);

// Records numbered from 1, both ends included; a range also ends at the table's end.
struct RecordRange {
    int first = 1;
    int last = 0;
    bool operator==(const RecordRange&) const = default;
};

// The records page `page` (from 1) holds. `capacity` is the canvas height over the line height:
// what a single page, or the last of several, holds at most beyond its start.
RecordRange pageRecords(const ReportPages& pages, int page, int capacity);

// A printer's page in device pixels: the whole sheet, the non-printable widths at its left and
// top, the printable area and the device's resolution.
struct ReportPrinterPage {
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    double dotsPerMmX = 0;
    double dotsPerMmY = 0;
};

// How the sketch goes onto a printer: printer pixels per millimetre (the device's resolution) and
// per sketch pixel, the report's margins in printer pixels from the printable area's corner, the
// non-printable widths in sketch pixels and the sketch of the printable area.
struct ReportPrinterScale {
    double pixelsPerMmX = 0;
    double pixelsPerMmY = 0;
    double factorX = 1;
    double factorY = 1;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int borderX = 0;
    int borderY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
};

ReportPrinterScale reportPrinterScale(const ReportPrinterPage& printer, const ReportSketch& sketch);
// With no printer: no non-printable border, the whole sketch page printable.
ReportPrinterScale noPrinterScale(const ReportSketch& sketch);

} // namespace viewer
