/*
 * Prints the active data grid or copies it to the clipboard as text. Both commands do nothing
 * without an open dataset and a grid, and both take their columns from viewer::gridPrintColumns,
 * so paper and clipboard start from the same set. Menu actions and tool buttons lead to the same
 * handlers, and showGridCommands switches all four together.
 */
#include "engine/cursor.h"
#include "framework/data_grid.h"
#include "viewer/grid_text.h"
#include "viewer/lang_message.h"
#include "viewer/ui/grid_print.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/print_failure.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>

void TForm1::buildGridCommands()
{
    m_printGrid = m_menus.data->addAction(QString());
    m_printGrid->setObjectName(QStringLiteral("NPrintGrid"));
    // Placed in the Data menu after the export commands.
    m_copyGrid = new QAction(this);
    m_copyGrid->setObjectName(QStringLiteral("NCopyGrid"));
    connect(m_printGrid, &QAction::triggered, this, &TForm1::PrintBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &TForm1::PrintBtnClick);
    connect(m_copyGrid, &QAction::triggered, this, &TForm1::ClipBtnClick);
    connect(ClipBtn, &QToolButton::clicked, this, &TForm1::ClipBtnClick);
    // Nothing can be printed or copied until a caller switches the commands on.
    showGridCommands(false);
}

void TForm1::relabelGridCommands()
{
    m_printGrid->setText(tr("&Print Data Grid"));
    m_copyGrid->setText(tr("Co&py Data Grid to Clipboard"));
}

void TForm1::showGridCommands(bool enabled)
{
    for (QAction* command : {m_printGrid, m_copyGrid})
        command->setEnabled(enabled);
    for (QToolButton* button : {PrintBtn, ClipBtn})
        button->setEnabled(enabled);
}

void TForm1::PrintBtnClick()
{
    engine::Cursor* dataset = activeDataset();
    DataGrid* grid = activeGrid();
    if (!dataset || !dataset->active() || !grid)
        return;
    if (!LangMessage(LangMessageKind::Question, QStringLiteral("Do you wish to print data grid?"),
                     QStringLiteral("Друкувати сітку даних?")))
        return;
    viewer::GridPrintSetup setup;
    // A stored height of 0 or less counts as not set, and the grid's default applies.
    setup.rowHeight = m_gridRowHeight > 0 ? m_gridRowHeight : grid->verticalHeader()->defaultSectionSize();
    setup.pixelsPerMmX = m_pixelsPerMmX;
    setup.pixelsPerMmY = m_pixelsPerMmY;
    // In screen pixels, so that the stretch onto the page scales the text with the cells.
    setup.font = grid->font();
    // Qt reports -1 as the pixel size of a font set in points. A point is 1/72 inch, so 9 points
    // at 96 dpi become 9 * 96 / 72 = 12 pixels.
    if (setup.font.pixelSize() <= 0)
        setup.font.setPixelSize(qRound(setup.font.pointSizeF() * grid->logicalDpiY() / 72.0));
    switch (viewer::printGrid(*dataset, viewer::gridPrintColumns(*grid), setup)) {
    case viewer::GridPrintOutcome::NoPrinter:
        tellPrintFailure(true);
        break;
    case viewer::GridPrintOutcome::Failed:
        tellPrintFailure(false);
        break;
    // An empty dataset ends as quietly as a finished print.
    case viewer::GridPrintOutcome::Printed:
    case viewer::GridPrintOutcome::NoRecords:
        break;
    }
}

void TForm1::ClipBtnClick()
{
    engine::Cursor* dataset = activeDataset();
    if (dataset && dataset->active() && activeGrid())
        GridToClip(*dataset);
}

// The caller has to make sure that activeGrid() is not null, since it is dereferenced here without
// a test; ClipBtnClick does so.
void TForm1::GridToClip(engine::Cursor& dataset)
{
    QVector<viewer::GridTextColumn> columns;
    for (const viewer::GridPrintColumn& column : viewer::gridPrintColumns(*activeGrid()))
        columns << column.text;
    QGuiApplication::clipboard()->setText(viewer::gridClipboardText(dataset, columns));
}
