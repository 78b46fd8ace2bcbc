/*
 * Shows a group read-only and manages the marks sheets of its members. Three tables take part:
 * `gru` for the group, `lgru` for the members in the left grid and `lgnota` for the sheets in the
 * right one. The click methods prepare a row of `lgnota` and open Tdlgnotas on it, or delete the
 * current sheet; the members are only read. The current row of `lgru` decides whom a new sheet is
 * for.
 */
#include "academic/ui/dlggruposx.h"

#include "academic/notas.h"
#include "academic/ui/dlggrupos.h"
#include "academic/ui/dlgnotas.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/boton_herramienta.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/db_navigator.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

engine::Table& miembros() { return dm1()->dataset(QStringLiteral("lgru")); }
engine::Table& hojas() { return dm1()->dataset(QStringLiteral("lgnota")); }

} // namespace

// The model is a child of the grid and is destroyed with it. The layout has to be set before the
// widths are applied, and the last column stretches over the remaining space.
DataGrid* rejillaNotas(QWidget* padre, const char* nombre, const QString& fuente, const GridLayout& columnas)
{
    auto* grid = new DataGrid(padre);
    grid->setObjectName(QString::fromLatin1(nombre));
    grid->setTableModel(new TableModel(dm1()->dataSource(fuente), grid));
    grid->tableModel()->setLayout(columnas);
    grid->applyColumnWidths();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

Tdlggruposx::Tdlggruposx(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Notas alumnos por grupos"));
    setTable(&dm1()->dataset(QStringLiteral("gru")));

    // Read-only stops changes to the group, and without focus the Tab key passes these edits by.
    const auto muestra = [this](const char* nombre, const char* campo) {
        auto* e = new DbEdit(dm1()->dataSource(QStringLiteral("dsgru")), QString::fromLatin1(campo), this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    vcodigo = muestra("vcodigo", "Codigo");
    vnombre = muestra("vnombre", "Nombre");
    vhorario = muestra("vhorario", "Horario");
    vprof = muestra("vprof", "Prof");
    vnomprof = muestra("vnomprof", "nomprof");
    vcodigo->setMaximumWidth(80);
    vprof->setMaximumWidth(80);

    auto* profesor = new QHBoxLayout();
    profesor->addWidget(vprof);
    profesor->addWidget(vnomprof, 1);
    // Uses the same arrangement as the group dialog, here with a teacher row that has no search
    // button.
    pc = disponeGrupo(*this, {vcodigo, vnombre, vhorario}, profesor, paginaAlumnos());
    setMinimumSize(620, 460);
}

QWidget* Tdlggruposx::paginaAlumnos()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("ts"));
    DBGrid1 = rejillaNotas(pagina, "DBGrid1", QStringLiteral("dslgru"),
                      {{QStringLiteral("Alumno"), QStringLiteral("Alumno"), 70, true, {}},
                       {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}}});
    DBGrid2 = rejillaNotas(pagina, "DBGrid2", QStringLiteral("dslgnota"),
                      {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), 90, true, {}},
                       {QStringLiteral("Mes"), QStringLiteral("Mes"), 50, true, {}}});
    // Both grids share the same three handlers, and these act on sheets. A delete asked for in the
    // members grid therefore concerns the current sheet, not the member; an open request there
    // edits that sheet.
    connect(DBGrid1, &DataGrid::openRequested, this, &Tdlggruposx::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tdlggruposx::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tdlggruposx::borrarClick);
    connect(DBGrid2, &DataGrid::openRequested, this, &Tdlggruposx::editarClick);
    connect(DBGrid2, &DataGrid::insertRequested, this, &Tdlggruposx::nuevoClick);
    connect(DBGrid2, &DataGrid::deleteRequested, this, &Tdlggruposx::borrarClick);

    const BotonesLista botones =
        botonesLista(pagina, this, &Tdlggruposx::nuevoClick, &Tdlggruposx::editarClick, &Tdlggruposx::borrarClick);
    nuevo = botones.nuevo;
    editar = botones.editar;
    borrar = botones.borrar;
    // One navigator for each table: the first moves through the members, the second through the
    // sheets. The editing buttons stand beside the second because they work on sheets.
    navegador1 = new DbNavigator([] { return &miembros(); }, pagina);
    navegador1->setObjectName(QStringLiteral("navegador1"));
    navegador2 = new DbNavigator([] { return &hojas(); }, pagina);
    navegador2->setObjectName(QStringLiteral("navegador2"));

    auto* izquierda = new QVBoxLayout();
    izquierda->addWidget(DBGrid1, 1);
    izquierda->addWidget(navegador1);
    auto* barra = new QHBoxLayout();
    barra->setSpacing(1);
    for (QToolButton* b : {nuevo, editar, borrar})
        barra->addWidget(b);
    barra->addSpacing(8);
    barra->addWidget(navegador2);
    barra->addStretch(1);
    auto* derecha = new QVBoxLayout();
    derecha->addWidget(DBGrid2, 1);
    derecha->addLayout(barra);
    auto* capas = new QHBoxLayout(pagina);
    // The spare width is shared 3 to 2: of 500 extra pixels, about 300 go to the members and 200
    // to the sheets.
    capas->addLayout(izquierda, 3);
    capas->addLayout(derecha, 2);
    return pagina;
}

void Tdlggruposx::nuevoClick()
{
    protegido([] {
        // A sheet belongs to a member, so nothing is created for a group without any. `nuevaHoja`
        // takes the member from the current row of `lgru`, and the sheet must be prepared before
        // Tdlgnotas opens.
        if (miembros().isEmpty())
            return;
        notas::nuevaHoja(hojas(), miembros(), QDate::currentDate());
        abrirficha<Tdlgnotas>();
    });
    // Focus goes to the members, even when the request came from the sheets grid, ready for
    // choosing the next student.
    DBGrid1->setFocus();
}

void Tdlggruposx::editarClick()
{
    protegido([] {
        // Unlike the member list of the group dialog, an empty list does not start a new row here;
        // a sheet is created through nuevoClick alone.
        if (hojas().isEmpty())
            return;
        hojas().edit();
        abrirficha<Tdlgnotas>();
    });
}

void Tdlggruposx::borrarClick()
{
    protegido([] {
        engine::Table& lista = hojas();
        ajustafinal(lista);
        // The question is asked only if there is a sheet to delete.
        if (!lista.isEmpty() && confirmaborrado())
            lista.deleteRecord();
    });
}

// The fields above cannot take the focus, so work starts in the members grid.
void Tdlggruposx::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}
