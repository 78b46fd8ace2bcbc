#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/field_operation.h"
#include "viewer/ui/field_op_form.h"
#include "viewer/ui/main_window.h"

#include <QAction>
#include <QTabWidget>

engine::Cursor* TForm1::activeDataset() const {
    return m_table.get();
}

DataGrid* TForm1::activeGrid() const {
    return DBGrid1;
}

TableModel* TForm1::activeModel() const {
    return m_tableModel;
}

void TForm1::numericFieldsClick() {
    const bool queryPage = PageControl1->currentWidget() == TabSheet4;
    m_fieldOpForm->setSources(m_table.get(), nullptr, queryPage);
    m_fieldOpForm->exec();
}

void TForm1::gridDoubleClick() {
    if (!m_table || !m_table->active())
        return;
    const int field = m_tableModel->fieldIndexOfColumn(DBGrid1->currentIndex().column());
    if (field >= 0 && viewer::numericFieldIndexes(*m_table).contains(field))
        numericFieldsClick();
}

void TForm1::showNumericFieldsCommand() {
    m_numericFields->setEnabled(m_table && m_table->active() &&
                                !viewer::numericFieldIndexes(*m_table).isEmpty());
    showExportCommands();
}
