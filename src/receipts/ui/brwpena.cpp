/*
 * Lists the rows of the "penda" table, limits them to one student with a range, and hands the
 * current row to Tdlgpenda to be edited or collected. The view is kept on the table itself:
 * filtra() sets index and range, showEvent() resets both the first time, and alCerrar() clears
 * them again on closing. The add, edit, delete and collect handlers check a right, work on the
 * table inside ejecuta(), then call calculasaldo() so that the total follows the change. The
 * history handler instead limits "coba" to one student and opens Tbrwcoba.
 */
#include "receipts/ui/brwpena.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/display_format.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "receipts/cobros_pendientes.h"
#include "receipts/ui/brwcoba.h"
#include "receipts/ui/dlgpenda.h"
#include "receipts/ui/filtro_alumno.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const GridLayout& columnas()
{
    // Built on the first call; later calls return the same object, so the reference stays valid.
    static const GridLayout disenadas = {
        {QStringLiteral("Fechafra"), QStringLiteral("Fecha"), 80, true, {}},
        {QStringLiteral("Factura"), QStringLiteral("Recibo"), 70, true, QStringLiteral("0")},
        {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60, true, {}},
        {QStringLiteral("Nomcli"), QStringLiteral("Nombre"), 230, true, {}},
        {QStringLiteral("Vto"), QStringLiteral("Vencimiento"), 80, true, {}},
        {QStringLiteral("Total"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Pendiente"), QStringLiteral("Pendiente"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Eb"), QStringLiteral("Eb"), 30, true, {}}};
    return disenadas;
}

} // namespace

Tbrwpena::Tbrwpena(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Cobros pendientes alumnos"));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    barra->addSeparator();
    // A function is passed instead of the table, so a null dm1() gives a null table and is not
    // dereferenced.
    anadeNavegador([] { return dm1() ? &pendientes() : nullptr; });
    barra->addSeparator();
    cobrar = accion("cobrar", QStringLiteral("Cobrar"), QStyle::SP_DialogApplyButton);
    cobros = accion("cobros", QStringLiteral("Histórico de cobros"), QStyle::SP_FileDialogInfoView);
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    // The bar shows icons alone, and these two buttons add their text. widgetForAction() finds a
    // button just for an action already in the bar, so the loop has to come after the actions are
    // made.
    for (QAction* conTexto : {cobrar, cobros})
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(conTexto)))
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(nuevo, &QAction::triggered, this, &Tbrwpena::nuevoClick);
    connect(editar, &QAction::triggered, this, &Tbrwpena::editarClick);
    connect(borrar, &QAction::triggered, this, &Tbrwpena::borrarClick);
    connect(cobrar, &QAction::triggered, this, &Tbrwpena::cobrarClick);
    connect(cobros, &QAction::triggered, this, &Tbrwpena::cobrosClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwpena::cierraVentana);
    // The grid's own requests run the same slots as the toolbar, so the rights are checked on both
    // ways in.
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwpena::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwpena::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwpena::borrarClick);

    saldo = new QLineEdit(this);
    saldo->setObjectName(QStringLiteral("saldo"));
    saldo->setReadOnly(true);
    saldo->setFocusPolicy(Qt::NoFocus);
    saldo->setAlignment(Qt::AlignRight);
    saldo->setMaximumWidth(120);
    auto* pie = new QHBoxLayout();
    pie->addStretch(1);
    pie->addWidget(new QLabel(QStringLiteral("Saldo"), this));
    pie->addWidget(saldo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(barra);
    // codcli, nomcli, bcliente and btodos are null until panelFiltro() has run.
    layout->addWidget(panelFiltro());
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(pie);
    resize(900, 460);
    // dm1() must exist when the window is built, as it is dereferenced here without the test the
    // navigator makes.
    configuraRejilla(dm1()->dataSource(QStringLiteral("dspenda")), columnas());
}

// Called from this destructor because a virtual call made in the base destructor would no longer
// reach the alCerrar() of this class.
Tbrwpena::~Tbrwpena() { cierraUnaVez(); }

QWidget* Tbrwpena::panelFiltro()
{
    auto* panel = new QWidget(this);
    // The first callback ignores the string it is given: codcliExit() reads codcli, so the field
    // must hold the code by then. The second one lifts the range and blanks the student.
    m_filtroAlumno = new FiltroAlumno(panel, {[this](const QString&) { return codcliExit(); },
                                              [this] {
                                                  filtra(QString(), QString());
                                                  calculasaldo();
                                              },
                                              DBGrid1});
    // These point at the filter's own widgets, so the window and the filter work on the same text.
    codcli = m_filtroAlumno->codcli;
    nomcli = m_filtroAlumno->nomcli;
    bcliente = m_filtroAlumno->bcliente;
    btodos = m_filtroAlumno->btodos;
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    m_filtroAlumno->anadeA(fila);
    return panel;
}

engine::Table& Tbrwpena::pendientes() { return dm1()->dataset(QStringLiteral("penda")); }

void Tbrwpena::calculasaldo()
{
    ejecuta([this] {
        // The sum is asked of the database behind the table and not of the rows in view, so the
        // range set by filtra() does not change it.
        saldo->setText(formatValue(CobrosPendientes::saldo(pendientes().database()), engine::FieldKind::Money,
                                   QStringLiteral("#,0.00")));
    });
}

void Tbrwpena::filtra(const QString& alumno, const QString& nombre)
{
    ejecuta([&] {
        pendientes().setIndexName(QString()); // Cliente leads the primary order
        // The same value at both ends of the range keeps one student: code 12 gives the range 12
        // to 12 on the leading key field, whatever the other key fields hold.
        if (alumno.isEmpty())
            pendientes().cancelRange();
        else
            pendientes().setRange({alumno}, {alumno});
    });
    m_filtroAlumno->muestra(alumno, nombre);
}

bool Tbrwpena::codcliExit()
{
    const QString texto = codcli->text().trimmed();
    bool valido = true;
    // Blank and exactly "0" stand for every student. The comparison is by text, so "00" is looked
    // up as a code.
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        filtra(QString(), QString());
    } else {
        engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
        // Looking up Codigo by itself tells whether the student exists (null if not) and gives the
        // code as the table stores it, which filtra() then uses in place of the typed text.
        const QVariant codigo = alumnos.lookup({QStringLiteral("Codigo")}, {texto}, QStringLiteral("Codigo"));
        if (codigo.isNull()) {
            mensajeError(QStringLiteral("Alumno no existe"));
            valido = false;
        } else {
            filtra(codigo.toString(),
                   alumnos.lookup({QStringLiteral("Codigo")}, {texto}, QStringLiteral("Nombre")).toString());
        }
    }
    calculasaldo();
    return valido;
}

void Tbrwpena::bclienteClick() { m_filtroAlumno->bclienteClick(); }

void Tbrwpena::btodosClick() { m_filtroAlumno->btodosClick(); }

void Tbrwpena::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // "0" in the filter means no student, so it becomes an empty code and the new charge does not
    // take a student called 0. The name is passed just when there is a code.
    const QString alumno = codcli->text().trimmed() == QLatin1String("0") ? QString() : codcli->text().trimmed();
    ejecuta([&] {
        CobrosPendientes::nuevoPendiente(pendientes(), QDate::currentDate(), alumno,
                                         alumno.isEmpty() ? QString() : nomcli->text());
        abrirficha<Tdlgpenda>(false);
    });
    calculasaldo();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([] {
        ajustafinal(pendientes());
        // An empty list has no row to edit; this return leaves the lambda, and the total is still
        // worked out below.
        if (pendientes().isEmpty())
            return;
        // The table is put into edit before the dialog opens, so the dialog finds the current row
        // already being edited.
        pendientes().edit();
        abrirficha<Tdlgpenda>(false);
    });
    calculasaldo();
}

void Tbrwpena::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(pendientes());
        // The tests run from left to right: on an empty list no question is asked, and without a
        // yes nothing is deleted.
        if (!pendientes().isEmpty() && confirmaborrado())
            pendientes().deleteRecord();
    });
    calculasaldo();
}

void Tbrwpena::cobrarClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    ejecuta([] {
        ajustafinal(pendientes());
        if (pendientes().isEmpty())
            return;
        // The collection is prepared from the current charge before the dialog opens. The true
        // passed to the dialog sets this case apart from adding and editing, which pass false.
        CobrosPendientes::preparaCobro(pendientes(), dm1()->dataset(QStringLiteral("coba")), QDate::currentDate());
        abrirficha<Tdlgpenda>(true);
    });
    calculasaldo();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::cobrosClick()
{
    QString titulo;
    QString alumno;
    ejecuta([&] {
        ajustafinal(pendientes());
        if (!pendientes().isEmpty()) {
            // The student of the current row is stored in the session. With an empty list the
            // session keeps the student it had, and the title comes from the filter.
            sesion().alumnoseleccionado = pendientes().field(QStringLiteral("Cliente")).asString();
            titulo = pendientes().field(QStringLiteral("Nomcli")).asString();
        } else {
            titulo = nomcli->text();
        }
        alumno = sesion().alumnoseleccionado;
        // Leaves just the lambda. The same test after ejecuta() ends the method, which is why
        // alumno is declared outside.
        if (alumno.isEmpty())
            return;
        engine::Table& cobrosa = dm1()->dataset(QStringLiteral("coba"));
        // The index goes first because the range values are read against the active index. This
        // range stays on "coba" after the method ends; alCerrar() removes it.
        cobrosa.setIndexName(QStringLiteral("cobcli"));
        cobrosa.setRange({alumno}, {alumno});
        cobrosa.first();
    });
    if (alumno.isEmpty())
        return;
    auto* historico = new Tbrwcoba(OpcionesVentana{opciones().opcion, false});
    historico->setTitulo(titulo);
    openers_detail::muestraEnArea(historico);
}

void Tbrwpena::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    // Qt sends a show event each time the window appears again, for instance after being
    // minimised. The flag keeps later ones from dropping the student chosen meanwhile.
    if (m_mostrada)
        return;
    m_mostrada = true;
    ejecuta([] {
        pendientes().setIndexName(QString());
        pendientes().cancelRange();
        pendientes().first();
    });
    calculasaldo();
    codcli->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::alCerrar()
{
    for (const char* nombre : {"penda", "coba"}) {
        // findDataset() and the tests allow for a data module or table that is no longer there at
        // closing. A table being edited is left alone, since changing its index or range would
        // disturb the unsaved record.
        engine::Table* tabla = dm1() ? dm1()->findDataset(QLatin1String(nombre)) : nullptr;
        if (tabla && tabla->isOpen() && !tabla->isEditing()) {
            tabla->setIndexName(QString());
            tabla->cancelRange();
        }
    }
}
