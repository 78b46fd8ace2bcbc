/*
 * Shows the rows of "lalumnos" in a grid and adds, edits and deletes them. The grid's requests and
 * the tool buttons end in the same three handlers, and each handler checks its own button first.
 * Adding and editing put the table in that state before Tdlghermanos opens, so the dialog finds
 * the row ready.
 */
#include "academic/ui/panel_hermanos.h"

#include "academic/ui/dlghermanos.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/boton_herramienta.h"
#include "framework/data_grid.h"
#include "framework/db_navigator.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "framework/table_model.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

engine::Table& lalumnos() { return dm1()->dataset(QStringLiteral("lalumnos")); }

} // namespace

PanelHermanos::PanelHermanos(QWidget* parent) : QGroupBox(QStringLiteral(" Hermanos(as) "), parent)
{
    setObjectName(QStringLiteral("panelhermanos"));
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("gridHermanos"));
    // The grid is the model's parent, so both are destroyed together.
    auto* modelo = new TableModel(dm1()->dataSource(QStringLiteral("dslalumnos")), grid);
    modelo->setLayout({{QStringLiteral("mnombre"), QStringLiteral("Nombre"), 260}});
    grid->setTableModel(modelo);
    grid->setMinimumHeight(90);
    connect(grid, &DataGrid::openRequested, this, &PanelHermanos::editarClick);
    connect(grid, &DataGrid::insertRequested, this, &PanelHermanos::nuevoClick);
    connect(grid, &DataGrid::deleteRequested, this, &PanelHermanos::borrarClick);

    const BotonesLista botones =
        botonesLista(this, this, &PanelHermanos::nuevoClick, &PanelHermanos::editarClick, &PanelHermanos::borrarClick);
    nuevo = botones.nuevo;
    editar = botones.editar;
    borrar = botones.borrar;
    auto* barra = new QHBoxLayout();
    // The navigator gets a function and not a table, so the dataset is looked up when it is
    // needed.
    barra->addWidget(new DbNavigator([] { return &lalumnos(); }, this));
    barra->addWidget(nuevo);
    barra->addWidget(editar);
    barra->addWidget(borrar);
    barra->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(barra);
}

// Only the buttons change here, yet the grid's requests are blocked too, because the handlers test
// isEnabled().
void PanelHermanos::setAlumnoGuardado(bool guardado)
{
    for (QToolButton* b : {nuevo, editar, borrar})
        b->setEnabled(guardado);
}

void PanelHermanos::nuevoClick()
{
    // Needed although a disabled button cannot be clicked: the grid's insertRequested arrives here
    // as well.
    if (!nuevo->isEnabled())
        return;
    // When the append is refused there is no new row, so the dialog must not open.
    if (!protegido([] { lalumnos().append(); }))
        return;
    abrirficha<Tdlghermanos>();
}

void PanelHermanos::editarClick()
{
    if (!editar->isEnabled())
        return;
    engine::Table& lineas = lalumnos();
    // With no sibling in the list there is no row to edit.
    if (lineas.isEmpty())
        return;
    if (!protegido([&lineas] { lineas.edit(); }))
        return;
    abrirficha<Tdlghermanos>();
}

void PanelHermanos::borrarClick()
{
    if (!borrar->isEnabled())
        return;
    engine::Table& lineas = lalumnos();
    protegido([&lineas] {
        ajustafinal(lineas);
        // Emptiness is tested first, so the user is not asked to confirm a deletion with nothing
        // to delete. The deletion runs inside protegido, like the append and the edit.
        if (!lineas.isEmpty() && confirmaborrado())
            lineas.deleteRecord();
    });
}
