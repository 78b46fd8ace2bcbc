/*
 * Edits one row of `grupos` together with its member rows in `lgrupos`. The constructor binds the
 * edits to `dsgrupos` and the grid to `dslgrupos`; the grid's requests and the buttons run the
 * same three click methods. Adding and editing first put `lgrupos` in insert or edit state and
 * then open Tdlggrupos1, which works on that same row. On closing, FormCloseQuery checks the
 * teacher, lets the base class decide, and then removes the members of a new group that was
 * cancelled.
 */
#include "academic/ui/dlggrupos.h"

#include "academic/grupos.h"
#include "academic/ui/dlggrupos1.h"
#include "academic/ui/selecciones.h"
#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/boton_herramienta.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/db_navigator.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFuente = QStringLiteral("dsgrupos");

// Looked up at each call, so the lambdas below reach the members without capturing the dialog.
engine::Table& miembros() { return dm1()->dataset(QStringLiteral("lgrupos")); }

} // namespace

// The array is read by position: number, name, timetable. Qt takes over the parts handed in: the
// form layout adopts `profesor` and the tab widget adopts `alumnos`, so the caller must not delete
// them. The stretch of 1 gives the page the spare height, while the fields keep theirs.
QTabWidget* disponeGrupo(TWndDatos& ficha, const std::array<DbEdit*, 3>& codigoNombreHorario, QLayout* profesor,
                         QWidget* alumnos)
{
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Codigo"), codigoNombreHorario[0]);
    campos->addRow(QStringLiteral("Nombre / Libro"), codigoNombreHorario[1]);
    campos->addRow(QStringLiteral("Horario"), codigoNombreHorario[2]);
    campos->addRow(QStringLiteral("Profesor"), profesor);
    ficha.body()->addLayout(campos);

    auto* pc = new QTabWidget(&ficha);
    pc->setObjectName(QStringLiteral("pc"));
    // Tab then goes from the fields to the contents of the page without stopping on the tab
    // itself.
    pc->tabBar()->setFocusPolicy(Qt::NoFocus);
    pc->addTab(alumnos, QStringLiteral(" Alumnos "));
    ficha.body()->addWidget(pc, 1);
    return pc;
}

Tdlggrupos::Tdlggrupos(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Grupos"));
    engine::Table& grupos = dm1()->dataset(QStringLiteral("grupos"));
    setTable(&grupos);

    vcodigo = edit("vcodigo", "Codigo", false);
    vcodigo->setReadOnly(true);
    vcodigo->setEnabled(false);
    vnombre = edit("vnombre", "Nombre", true);
    vhorario = edit("vhorario", "Horario", true);
    vprof = edit("vprof", "Prof", true);
    vprof->setLengthLimit(5);
    vcodigo->setMaximumWidth(80);
    vprof->setMaximumWidth(80);
    // The lookup is built on `vprof`, so that edit must exist first, and the search button is then
    // asked of the lookup.
    m_profesor = new CodeLookup(vprof, {&dm1()->dataset(QStringLiteral("prof")), QStringLiteral("Profesor"),
                                        QStringLiteral("codigo"), true, eligeProfesor, {}});
    bprof = m_profesor->searchButton(this);
    bprof->setObjectName(QStringLiteral("bprof"));
    bprof->setToolTip(QStringLiteral("Buscar profesor"));
    vnomprof = edit("vnomprof", "nomprof", false);
    vnomprof->setReadOnly(true);
    vnomprof->setFocusPolicy(Qt::NoFocus);

    auto* profesor = new QHBoxLayout();
    profesor->addWidget(vprof);
    profesor->addWidget(bprof);
    profesor->addWidget(vnomprof, 1);
    // `paginaAlumnos()` runs as an argument here, so the grid, buttons and navigator already exist
    // when the page is put in its tab.
    pc = disponeGrupo(*this, {vcodigo, vnombre, vhorario}, profesor, paginaAlumnos());
    setMinimumSize(500, 440);
}

DbEdit* Tdlggrupos::edit(const char* nombre, const char* campo, bool mayusculas)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), QString::fromLatin1(campo), this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setUpperCase(mayusculas);
    return e;
}

QWidget* Tdlggrupos::paginaAlumnos()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("ts"));
    DBGrid1 = new DataGrid(pagina);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(new TableModel(dm1()->dataSource(QStringLiteral("dslgrupos")), DBGrid1));
    // The column layout is set before the widths are applied. `Nombre` starts at 300 and, as the
    // last section, takes whatever width the grid has left.
    DBGrid1->tableModel()->setLayout({{QStringLiteral("Alumno"), QStringLiteral("Alumno"), 70, true, {}},
                                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 300, true, {}}});
    DBGrid1->applyColumnWidths();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tdlggrupos::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tdlggrupos::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tdlggrupos::borrarClick);

    const BotonesLista botones =
        botonesLista(pagina, this, &Tdlggrupos::nuevoClick, &Tdlggrupos::editarClick, &Tdlggrupos::borrarClick);
    nuevo = botones.nuevo;
    editar = botones.editar;
    borrar = botones.borrar;
    navegador = new DbNavigator([] { return &miembros(); }, pagina);
    navegador->setObjectName(QStringLiteral("navegador"));

    auto* barra = new QHBoxLayout();
    barra->setSpacing(1);
    for (QToolButton* b : {nuevo, editar, borrar})
        barra->addWidget(b);
    barra->addSpacing(8);
    barra->addWidget(navegador);
    barra->addStretch(1);
    auto* capas = new QVBoxLayout(pagina);
    capas->addWidget(DBGrid1, 1);
    capas->addLayout(barra);
    return pagina;
}

void Tdlggrupos::nuevoClick()
{
    // The row is appended before the dialog opens, because Tdlggrupos1 writes to the current row
    // of `lgrupos` and makes none itself.
    protegido([] {
        miembros().append();
        abrirficha<Tdlggrupos1>();
    });
    DBGrid1->setFocus();
}

void Tdlggrupos::editarClick()
{
    protegido([] {
        engine::Table& lista = miembros();
        // An empty table has no row to edit, hence the append. Either way the row is open for
        // writing when the dialog copies a student's name into it.
        if (lista.isEmpty())
            lista.append();
        else
            lista.edit();
        abrirficha<Tdlggrupos1>();
    });
    DBGrid1->setFocus();
}

void Tdlggrupos::borrarClick()
{
    protegido([] {
        engine::Table& lista = miembros();
        ajustafinal(lista);
        // Emptiness is tested first, so that nobody is asked to confirm a deletion when there is
        // no member.
        if (!lista.isEmpty() && confirmaborrado())
            lista.deleteRecord();
    });
}

void Tdlggrupos::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    vnombre->setFocus(Qt::OtherFocusReason);
}

// Cancelling skips the teacher check through the short circuit, so a wrong code does not hold the
// dialog open, and it also clears a refusal left by an earlier OK.
bool Tdlggrupos::FormCloseQuery(bool aceptado)
{
    // The teacher is checked on leaving its edit; OK checks it once more, as nothing else stops
    // an unknown teacher typed just before it.
    m_profesorRechazado = aceptado && !m_profesor->check();
    if (m_profesorRechazado)
        return false;
    engine::Table& grupos = *table();
    // State and number are read before the base call, which may end the insert; afterwards the row
    // may no longer tell that the group was new or which number it had.
    const bool nuevoGrupo = grupos.state() == engine::Cursor::State::Insert;
    const double codigo = grupos.field(QStringLiteral("Codigo")).asFloat();
    if (!TWndDatos::FormCloseQuery(aceptado))
        return false;
    // If new group 12 is cancelled after two members were entered, `nuevoGrupo` is true and
    // `codigo` is 12, so the members of 12 are deleted. Cancelling changes to an existing group
    // leaves its members alone. The deletion goes by database and number, not through `lgrupos`,
    // so that table is refreshed afterwards.
    if (nuevoGrupo && !aceptado) {
        protegido([&] { borraMiembrosGrupo(grupos.database(), codigo); });
        protegido([] { miembros().refresh(); });
    }
    return true;
}

// Relies on the flag set by the last FormCloseQuery: a refused teacher sends the focus to the
// teacher, a refusal from the base class to the name.
void Tdlggrupos::focusAfterRefusal() { (m_profesorRechazado ? vprof : vnombre)->setFocus(Qt::OtherFocusReason); }
