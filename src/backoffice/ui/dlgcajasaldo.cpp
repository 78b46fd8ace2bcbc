/*
 * Puts one editable grid in a record dialog: the grid's model works through dssaldos and the
 * dialog's own table is saldos, so the row typed in the cells is the one the base class posts or
 * drops on closing.
 */
#include "backoffice/ui/dlgcajasaldo.h"

#include "data/modules.h"
#include "framework/data_grid.h"

#include <QHeaderView>
#include <QVBoxLayout>

Tdlgcajasaldo::Tdlgcajasaldo(QWidget* parent) : TWndDatos(parent)
{
    setObjectName(QStringLiteral("dlgcajasaldo"));
    setWindowTitle(QStringLiteral("Editar saldos caja"));
    setTable(&dm1()->dataset(QStringLiteral("saldos")));
    // The model is a child of the dialog rather than of the grid, so Qt deletes it with the
    // dialog.
    auto* modelo = new TableModel(dm1()->dataSource(QStringLiteral("dssaldos")), this);
    modelo->setLayout({{QStringLiteral("FETXA"), QStringLiteral("Fecha"), 100, true, {}},
                       {QStringLiteral("SALDO"), QStringLiteral("Saldo"), 110, true, QStringLiteral("#,0.00")}});
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(modelo);
    DBGrid1->setCellEditing(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(DBGrid1);
    resize(280, 360);
}
