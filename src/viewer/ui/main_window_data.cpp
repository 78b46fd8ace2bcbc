/*
 * Chooses between the open table and the query result for commands that work on data. The current
 * page decides: TabSheet4 means the query's dataset, grid and model, and any other page means the
 * table's. The command states and the double click follow that choice, while the numeric fields
 * form is offered both sources.
 */
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/field_operation.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/main_window.h"
#include "viewer/viewer_query.h"

#include <QAction>
#include <QTabWidget>

// The Queries page acts on its result alone: without one, the data commands have nothing to act on.
engine::Cursor* TForm1::activeDataset() const {
    // The result may be null, or a cursor that isn't active, so callers have to test both.
    if (PageControl1->currentWidget() == TabSheet4)
        return queryShown() ? queryDataset() : nullptr;
    return m_table.get();
}

DataGrid* TForm1::activeGrid() const {
    return PageControl1->currentWidget() == TabSheet4 ? DBGrid2 : DBGrid1;
}

TableModel* TForm1::activeModel() const {
    return PageControl1->currentWidget() == TabSheet4 ? m_queryModel : m_tableModel;
}

void TForm1::showDataCommands() {
    const engine::Cursor* source = activeDataset();
    showSearchCommands();
    showExportCommands();
    showGridCommands(source && source->active());
    showReportCommands();
}

void TForm1::numericFieldsClick() {
    const bool queryPage = PageControl1->currentWidget() == TabSheet4;
    // An editable result sums what its grid shows now, edits included.
    engine::Cursor* query = Query1 && Query1->active() ? queryDataset() : nullptr;
    // A source that isn't open is passed as null. The third argument is true only when the query
    // page is current and its result is open; the shown fields are read from the query model only
    // in that case.
    m_fieldOpForm->setSources(m_table && m_table->active() ? m_table.get() : nullptr, query, queryPage && query,
                              query ? m_queryModel->shownFields() : QVector<TableModel::ShownField>());
    m_fieldOpForm->exec();
}

void TForm1::gridDoubleClick() {
    const bool query = PageControl1->currentWidget() == TabSheet4;
    engine::Cursor* dataset = query ? queryDataset() : m_table.get();
    if (!dataset || !dataset->active())
        return;
    const DataGrid* grid = query ? DBGrid2 : DBGrid1;
    const int field = (query ? m_queryModel : m_tableModel)->fieldIndexOfColumn(grid->currentIndex().column());
    // A negative index means there is no field under the cell, as when the grid has no current
    // cell.
    if (field < 0)
        return;
    const QString name = dataset->field(field).name();
    // A viewer for the field takes precedence; the numeric form comes up only when none was opened
    // and the field is numeric.
    if (openViewerOnField(name, query))
        return;
    if (viewer::numericFieldIndexes(*dataset).contains(field))
        numericFieldsClick();
}

void TForm1::showNumericFieldsCommand() {
    // One open source with a numeric field is enough, whichever page is current, since the form
    // receives both sources.
    m_numericFields->setEnabled((m_table && m_table->active() && !viewer::numericFieldIndexes(*m_table).isEmpty()) ||
                                (Query1 && Query1->active() && !viewer::numericFieldIndexes(*Query1).isEmpty()));
    showExportCommands();
}
