/*
 * Prints the grid as a matrix of pages, column groups across and record groups down.
 * gridPrintColumns takes the layout from the grid on screen, and printGrid measures the printer's
 * page, splits columns and records into groups and runs through them. The dataset's current record
 * is the state shared with drawPage: printGrid rewinds it for each column group, and drawPage
 * moves it forward, so a page begins where the one above it stopped.
 */
#include "viewer/ui/grid_print.h"

#include "engine/cursor.h"
#include "framework/data_grid.h"
#include "framework/display_format.h"
#include "printing/printer_provider.h"
#include "viewer/frozen_walk.h"
#include "viewer/grid_pages.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrinter>

namespace viewer {

namespace {

// One page: the title row of the group's columns, then its records from the dataset's current
// one, drawn in screen pixels on a white page of W x H.
void drawPage(QPainter& painter, engine::Cursor& dataset, const QVector<GridPrintColumn>& columns, ItemRange group,
              int records, const QStringList& types, const GridPrintSetup& setup, const GridPageScale& scale)
{
    // A height of 0 would draw the rows on top of each other.
    const int rowHeight = std::max(setup.rowHeight, 1);
    painter.fillRect(0, 0, scale.width, scale.height, Qt::white);
    painter.setClipRect(0, 0, scale.width, scale.height);
    painter.setPen(Qt::black);

    QFont bold = setup.font;
    bold.setBold(true);
    painter.setFont(bold);
    int x = 0;
    for (int c = group.first; c <= group.last; ++c) {
        // A column wider than the page is cut to it: 900 pixels on a page of 600 print as 600.
        const int width = std::min(columns[c].width, scale.width);
        // A one pixel pen draws the frame one pixel larger than the given size, hence the minus 1.
        painter.drawRect(x, 0, width - 1, rowHeight - 1);
        painter.drawText(QRect(x + 2, 2, width - 2, rowHeight - 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         columns[c].text.title);
        x += width;
    }

    painter.setFont(setup.font);
    // The eof test ends the page early if the dataset holds fewer records than were counted.
    for (int r = 0; r < records && !dataset.eof(); ++r) {
        // Row 0 belongs to the titles, so with a height of 20 the first record starts at y 20.
        const int y = (r + 1) * rowHeight;
        x = 0;
        for (int c = group.first; c <= group.last; ++c) {
            const int width = std::min(columns[c].width, scale.width);
            const int field = columns[c].text.field;
            const QString text = isPrintedEmpty(types.value(field)) ? QString() : cellText(dataset.field(field));
            painter.drawText(QRect(x + 2, y + 2, width - 5, rowHeight - 4),
                             columns[c].alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
            x += width;
        }
        // Leaves the dataset on the first record of the following page.
        dataset.next();
    }
}

} // namespace

QVector<GridPrintColumn> gridPrintColumns(const DataGrid& grid)
{
    QVector<GridPrintColumn> columns;
    const TableModel* model = grid.tableModel();
    engine::Cursor* dataset = model ? model->dataset() : nullptr;
    if (!dataset)
        return columns;
    const QHeaderView* header = grid.horizontalHeader();
    // Walks the visual positions, so columns the user dragged print in their new order. Hidden
    // columns and those without a field in the dataset are skipped before the field is read.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const int field = model->fieldIndexOfColumn(column);
        if (header->isSectionHidden(column) || field < 0 || field >= dataset->fieldCount())
            continue;
        columns << GridPrintColumn{{field, model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()},
                                   header->sectionSize(column),
                                   isRightAligned(dataset->field(field).kind()) ? Qt::AlignRight : Qt::AlignLeft};
    }
    return columns;
}

GridPrintOutcome printGrid(engine::Cursor& dataset, const QVector<GridPrintColumn>& columns, const GridPrintSetup& setup)
{
    const int recordCount = dataset.recordCount();
    if (recordCount <= 0 || columns.isEmpty())
        return GridPrintOutcome::NoRecords;
    const QString title = QStringLiteral("Quillon");
    // One job a page, all on the printer worked out here.
    const QPrinterInfo target = printing::PrinterProvider::jobPrinter();
    // Made ahead of the loops because the page layout needs its size; the first page then prints
    // on this same object.
    std::unique_ptr<QPrinter> printer = printing::PrinterProvider::printerForJob(title, target);
    if (!printer)
        return GridPrintOutcome::NoPrinter;
    const GridPageScale scale = gridPageScale(QSize(printer->width(), printer->height()),
                                              QSizeF(printer->widthMM(), printer->heightMM()), setup.pixelsPerMmX,
                                              setup.pixelsPerMmY);
    QVector<int> widths;
    for (const GridPrintColumn& column : columns)
        widths << column.width;
    const QVector<ItemRange> columnPages = columnGroups(widths, scale.width);
    const QVector<ItemRange> recordPages = recordGroups(recordCount, setup.rowHeight, scale.height);
    const QStringList types = datasetFieldTypes(dataset);

    // Stays alive until the function returns, so its destructor runs on the early returns as well.
    FrozenWalk walk(dataset);
    for (const ItemRange& columnPage : columnPages) {
        // Each column group covers the same records again from the top.
        dataset.first();
        for (const ItemRange& recordPage : recordPages) {
            if (!printer)
                printer = printing::PrinterProvider::printerForJob(title, target);
            if (!printer)
                return GridPrintOutcome::NoPrinter;
            QPainter painter;
            // A failure here ends the run, but pages finished earlier were jobs of their own and
            // are not taken back.
            if (!painter.begin(printer.get()))
                return GridPrintOutcome::Failed;
            // The page in screen pixels stretched to (page width - 1, sy x H).
            painter.scale(double(printer->width() - 1) / std::max(scale.width, 1), scale.sy);
            // The group's ends are both included: records 0 to 29 make 30.
            drawPage(painter, dataset, columns, columnPage, recordPage.last - recordPage.first + 1, types, setup, scale);
            if (!painter.end())
                return GridPrintOutcome::Failed;
            // The painter has ended by now, as it must before its device is destroyed. The empty
            // pointer makes the next page ask for a new job.
            printer.reset();
        }
    }
    return GridPrintOutcome::Printed;
}

} // namespace viewer
