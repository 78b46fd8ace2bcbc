/*
 * Edits one student over dsalumnos, with tabs for the related data and a photo panel beside them.
 * FormShow refreshes what depends on the current student, also after navega has moved to another
 * record, and notes the groups held at that moment. FormCloseQuery adjusts the fields, lets the
 * base class decide, and only then deals with the photo, the account warning and the groups,
 * comparing against that note. The lines in lincon are kept separately: after they are edited,
 * sumaOtros writes their total into the student's record.
 */
#include "academic/ui/dlgalum1.h"

#include "academic/matricula_grupos.h"
#include "academic/periodicidades.h"
#include "academic/ui/dlglincon.h"
#include "academic/ui/panel_foto_alumno.h"
#include "academic/ui/panel_hermanos.h"
#include "core/message_service.h"
#include "data/derechos.h"
#include "data/globales.h"
#include "data/helpers.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/query.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/db_memo.h"
#include "framework/db_radio_group.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "framework/table_model.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFuente = QStringLiteral("dsalumnos");
const QString kSistemaMensual = QStringLiteral("M");
const QString kSistemaDiario = QStringLiteral("D");
const QString kSistemaOtro = QStringLiteral("O");

engine::Table& lineasOtros() { return dm1()->dataset(QStringLiteral("lincon")); }

// Returns the four parts of the account as the record holds them, untrimmed. It is a copy, so
// changes to it do not reach the table.
CuentaBancaria cuentaDelAlumno(engine::Table& alumnos)
{
    const auto texto = [&alumnos](const char* campo) { return alumnos.field(QLatin1String(campo)).asString(); };
    return {texto("ENTIDAD"), texto("OFICINA"), texto("DC"), texto("CCC")};
}

} // namespace

Tdlgalum1::Tdlgalum1(QWidget* parent) : FichaCodigoTecleado(QStringLiteral("alumnos"), parent)
{
    setWindowTitle(QStringLiteral("Alumnos"));

    // The code edit keeps five characters, as the group member lists hold them.
    vcodigo = edit("vcodigo", QStringLiteral("Codigo"), true, this);
    vcodigo->setLengthLimit(5);
    vnombre = edit("vnombre", QStringLiteral("Nombre"), true, this);
    vnif = edit("vnif", QStringLiteral("CIF"), true, this);
    vcuota = edit("vcuota", QStringLiteral("cuota"), false, this);
    vcuota->setReadOnly(true);
    vcuota->setFocusPolicy(Qt::NoFocus);
    vcuota->setDisplayFormat(QStringLiteral("#,0.00"));
    vcuota->setAlignment(Qt::AlignRight);
    QFont grande = vcuota->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    vcuota->setFont(grande);

    auto* cabecera = new QGridLayout();
    cabecera->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    cabecera->addWidget(vcodigo, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Nombre"), this), 0, 2);
    cabecera->addWidget(vnombre, 0, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Nif"), this), 0, 4);
    cabecera->addWidget(vnif, 0, 5);
    cabecera->addWidget(new QLabel(QStringLiteral("TOTAL CUOTA"), this), 0, 6, Qt::AlignRight);
    cabecera->addWidget(vcuota, 0, 7);
    cabecera->setColumnStretch(3, 1);
    vcodigo->setMaximumWidth(80);
    vnif->setMaximumWidth(120);
    vcuota->setMaximumWidth(120);
    body()->addLayout(cabecera);

    pc1 = new QTabWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    // The tab bar takes no focus, so the handler connected to currentChanged below has to place
    // the cursor.
    pc1->tabBar()->setFocusPolicy(Qt::NoFocus);
    pc1->addTab(paginaAdministrativa(), QStringLiteral("Datos administrativos "));
    p3 = new QWidget(this);
    p3->setObjectName(QStringLiteral("p3"));
    observ = new DbMemo(dm1()->dataSource(kFuente), QStringLiteral("Notas1"), p3);
    observ->setObjectName(QStringLiteral("observ"));
    (new QVBoxLayout(p3))->addWidget(observ);
    pc1->addTab(p3, QStringLiteral("Observaciones"));

    p4 = new QWidget(this);
    p4->setObjectName(QStringLiteral("p4"));
    gridCobros = rejilla("gridCobros", QStringLiteral("dsccobrosa"),
                         {{QStringLiteral("Serie"), QStringLiteral("Serie"), 40},
                          {QStringLiteral("Factura"), QStringLiteral("Factura"), 70},
                          {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 160},
                          {QStringLiteral("Comentario"), QStringLiteral("Comentario"), 160},
                          {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, QStringLiteral("dd/MM/yyyy")},
                          {QStringLiteral("Importe"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")},
                          {QStringLiteral("Remesa"), QStringLiteral("Remesa"), 60},
                          {QStringLiteral("Diario"), QStringLiteral("Diario"), 50},
                          {QStringLiteral("Eb"), QStringLiteral("Eb"), 30},
                          {QStringLiteral("nprof"), QStringLiteral("Profesor"), 160}});
    (new QVBoxLayout(p4))->addWidget(gridCobros);
    pc1->addTab(p4, QStringLiteral(" Cobros "));

    p5 = new QWidget(this);
    p5->setObjectName(QStringLiteral("p5"));
    gridPendientes = rejilla("gridPendientes", QStringLiteral("dsapena"),
                             {{QStringLiteral("Fechafra"), QStringLiteral("Fecha"), 80, true, QStringLiteral("dd/MM/yyyy")},
                              {QStringLiteral("Vto"), QStringLiteral("Vto"), 80, true, QStringLiteral("dd/MM/yyyy")},
                              {QStringLiteral("Total"), QStringLiteral("Total"), 80, true, QStringLiteral("#,0.00")},
                              {QStringLiteral("Pendiente"), QStringLiteral("Pendiente"), 80, true, QStringLiteral("#,0.00")},
                              {QStringLiteral("Factura"), QStringLiteral("Recibo"), 70},
                              {QStringLiteral("Serie"), QStringLiteral("Serie"), 40}});
    (new QVBoxLayout(p5))->addWidget(gridPendientes);
    pc1->addTab(p5, QStringLiteral(" Cobros Pendientes "));
    pc1->addTab(paginaActividades(), QStringLiteral(" Actividades y grupos "));
    fotografia = new PanelFotoAlumno(this);
    auto* centro = new QHBoxLayout();
    centro->addWidget(pc1, 1);
    auto* derecha = new QVBoxLayout();
    derecha->addWidget(fotografia);
    derecha->addStretch(1);
    centro->addLayout(derecha);
    body()->addLayout(centro, 1);
    // Puts the focus in the first useful widget of the page just shown. Pages not named here, such
    // as p5, get no explicit focus. Connected after the pages are added, so adding them does not
    // trigger it.
    connect(pc1, &QTabWidget::currentChanged, this, [this] {
        if (pc1->currentWidget() == p1)
            vnombrepadres->setFocus(Qt::TabFocusReason);
        else if (pc1->currentWidget() == p3)
            observ->setFocus(Qt::TabFocusReason);
        else if (pc1->currentWidget() == p4)
            gridCobros->setFocus(Qt::TabFocusReason);
    });

    // Each tuple holds object name, tooltip, icon and the method to call; the buttons enter the
    // bar in this order. The methods differ only in the cursor move they pass to navega.
    for (auto [nombre, hint, icono, accion] :
         {std::tuple{"inicial", "Principio", QStyle::SP_MediaSkipBackward, &Tdlgalum1::inicialClick},
          std::tuple{"banterior", "Anterior", QStyle::SP_MediaSeekBackward, &Tdlgalum1::banteriorClick},
          std::tuple{"bproximo", "Siguiente", QStyle::SP_MediaSeekForward, &Tdlgalum1::bproximoClick},
          std::tuple{"final", "Final", QStyle::SP_MediaSkipForward, &Tdlgalum1::finalClick}})
        addBarWidget(boton(nombre, QString::fromUtf8(hint), icono, accion));

    preparaCodigo(vcodigo, vnombre);
    resize(1080, 760);
}

DbEdit* Tdlgalum1::edit(const char* nombre, const QString& campo, bool mayusculas, QWidget* padre)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), campo, padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setUpperCase(mayusculas);
    return e;
}

// icono is a QStyle::StandardPixmap carried as an int and cast back here. The button takes no
// focus, so clicking it leaves the cursor in the field being edited.
QToolButton* Tdlgalum1::boton(const char* nombre, const QString& hint, int icono, void (Tdlgalum1::*accion)())
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icono)));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, accion);
    return b;
}

// The model is a child of its grid and the grid a child of the dialog, so neither needs deleting
// by hand.
DataGrid* Tdlgalum1::rejilla(const char* nombre, const QString& fuente, const GridLayout& columnas)
{
    auto* grid = new DataGrid(this);
    grid->setObjectName(QString::fromLatin1(nombre));
    auto* modelo = new TableModel(dm1()->dataSource(fuente), grid);
    modelo->setLayout(columnas);
    grid->setTableModel(modelo);
    return grid;
}

// Also called by navega after a move, so anything that varies with the student must be refreshed
// here and not in the constructor; otherwise it would still show the previous one.
void Tdlgalum1::FormShow()
{
    FichaCodigoTecleado::FormShow();
    recuerdaGrupos();
    muestraSistema();
    actualizaBotonesOtros();
    hermanos->setAlumnoGuardado(!nuevo());
    fotografia->muestra();
}

// Keeps the groups as they were before editing, for actualizargrupos to work from on closing. It
// must be taken again for each student shown, or the groups of one would be applied to another. A
// new student starts with an empty list.
void Tdlgalum1::recuerdaGrupos()
{
    m_gruposAlAbrir = nuevo() ? QList<double>() : gruposDelAlumno(*table());
}

// Shows the page that matches the field Diario: "D" gives p2m, "O" gives p2o, and anything else, a
// blank included, falls to p1a.
void Tdlgalum1::muestraSistema()
{
    const QString sistema = table()->field(QStringLiteral("Diario")).asString();
    if (sistema == kSistemaDiario)
        pc2->setCurrentWidget(p2m);
    else if (sistema == kSistemaOtro)
        pc2->setCurrentWidget(p2o);
    else
        pc2->setCurrentWidget(p1a);
    // A daily fee is charged monthly: the periodicity is not the user's to choose.
    vpago->setEnabled(sistema != kSistemaDiario);
}

// Choosing the daily system sets Pc to 1 before the page is refreshed, since muestraSistema then
// locks vpago and the user could no longer correct it.
void Tdlgalum1::sistemaactiClick()
{
    engine::Table& alumnos = *table();
    if (alumnos.field(QStringLiteral("Diario")).asString() == kSistemaDiario)
        alumnos.field(QStringLiteral("Pc")).setValue(1);
    muestraSistema();
}

// Turns the periodicity in Pc into one flag per school month and writes the flags into the month
// fields.
void Tdlgalum1::vpagoClick()
{
    engine::Table& alumnos = *table();
    const std::optional<QStringList> banderas =
        mesesDePeriodicidad(static_cast<int>(alumnos.field(QStringLiteral("Pc")).asInteger()));
    // Without flags for this Pc, or with the record not in edit mode, the months stay as they are.
    if (!banderas || !alumnos.isEditing())
        return;
    const QStringList& meses = mesesEscolares();
    // Flag and field are paired by position, so the list of flags must be at least as long as
    // mesesEscolares and in the same order.
    for (int i = 0; i < meses.size(); ++i)
        alumnos.field(meses[i]).setValue(banderas->at(i));
}

// Works out the IBAN digits from the four account parts and stores them in Ibann. A blank part
// ends it without a message; an account that avisoCuentaIncorrecta objects to ends it with one. In
// both cases Ibann keeps its value.
void Tdlgalum1::chkibanClick()
{
    engine::Table& alumnos = *table();
    CuentaBancaria cuenta = cuentaDelAlumno(alumnos);
    // Pointers, so that trimming changes the parts in cuenta itself, which the check and the
    // calculation below then use. The fields of the record keep their spaces.
    for (QString* parte : {&cuenta.entidad, &cuenta.oficina, &cuenta.dc, &cuenta.cuenta}) {
        *parte = parte->trimmed();
        if (parte->isEmpty())
            return;
    }
    // Check digits made for a wrong account would only hide the fault until the remittance.
    if (const QString aviso = avisoCuentaIncorrecta(cuenta); !aviso.isEmpty()) {
        mensajeError(aviso);
        return;
    }
    const QString digitos = digitosIban(cuenta.entidad, cuenta.oficina, cuenta.dc, cuenta.cuenta);
    if (!alumnos.isEditing())
        alumnos.edit();
    alumnos.field(QStringLiteral("Ibann")).setValue(digitos);
}

// Common path of the four move buttons: settle the current record, move, open the new one for
// editing and refresh the form. Returns false only when cierraficha refuses, and then nothing has
// moved.
bool Tdlgalum1::navega(void (engine::Cursor::*mueve)())
{
    engine::Table& alumnos = *table();
    if (!cierraficha(false, alumnos))
        return false;
    // Told before the move, while the table still stands on the student being left.
    fotografia->edicionCancelada();
    try {
        // With no students there is nowhere to move, and edit() is not tried on a missing record.
        if (alumnos.isEmpty())
            return true;
        (alumnos.*mueve)();
        alumnos.edit();
    } catch (const engine::DbError& error) {
        // A database error is shown, an Abort passes silently. Either way FormShow below still
        // runs, so the form matches the record on which the cursor ended up.
        mensajeError(error.error().displayText());
    } catch (const engine::Abort&) {
    }
    FormShow();
    return true;
}

void Tdlgalum1::inicialClick() { navega(&engine::Cursor::first); }
void Tdlgalum1::banteriorClick() { navega(&engine::Cursor::prior); }
void Tdlgalum1::bproximoClick() { navega(&engine::Cursor::next); }
void Tdlgalum1::finalClick() { navega(&engine::Cursor::last); }

// The order matters: corrections to the fields and the photo come before the base class call,
// while the record is still being edited, and whatever needs the final outcome comes after it. A
// refusal by the base class returns false before any of those later steps.
bool Tdlgalum1::FormCloseQuery(bool aceptado)
{
    engine::Table& alumnos = *table();
    // Last guard for the rule that a daily fee has Pc 1, for a record that did not pass through
    // sistemaactiClick: one with Diario "D" and Pc 3 is changed to 1 here.
    if (aceptado && alumnos.isEditing() &&
        alumnos.field(QStringLiteral("Diario")).asString() == kSistemaDiario &&
        alumnos.field(QStringLiteral("Pc")).asInteger() != 1)
        alumnos.field(QStringLiteral("Pc")).setValue(1);

    if (aceptado && alumnos.isEditing())
        fotografia->antesDeGuardar();
    bool puedeCerrar = false;
    if (aceptado && nuevo()) {
        // For a new student the starting Importe, copied from cuota, is set and the save made
        // within one transaction. It is committed only if the base class agrees to close;
        // otherwise the guard goes out of scope without a commit.
        engine::TransactionGuard transaccion(alumnos.database());
        alumnos.field(QStringLiteral("Importe")).setValue(alumnos.field(QStringLiteral("cuota")).value());
        puedeCerrar = FichaCodigoTecleado::FormCloseQuery(true);
        if (puedeCerrar)
            transaccion.commit();
    } else {
        puedeCerrar = FichaCodigoTecleado::FormCloseQuery(aceptado);
    }
    if (!puedeCerrar)
        return false;
    if (aceptado) {
        fotografia->alumnoGuardado();
        avisaCuentaIncorrecta();
    } else {
        fotografia->edicionCancelada();
    }
    // Runs after the base class has agreed to close, so the groups are compared with a settled
    // record. A failure here is reported or, for an Abort, passed over, and the window closes all
    // the same.
    try {
        actualizargrupos(alumnos, m_gruposAlAbrir);
    } catch (const engine::DbError& error) {
        mensajeError(QStringLiteral("El alumno está guardado, pero no se han podido actualizar sus grupos:\n") +
                     error.error().displayText());
    } catch (const engine::Abort&) {
    }
    return true;
}

// Warns but blocks nothing, unlike chkibanClick, which stops at a wrong account. An account left
// entirely empty is accepted without a word.
void Tdlgalum1::avisaCuentaIncorrecta()
{
    const CuentaBancaria cuenta = cuentaDelAlumno(*table());
    if (cuenta.vacia())
        return;
    const QString aviso = avisoCuentaIncorrecta(cuenta);
    if (!aviso.isEmpty())
        mensajeAviso(aviso +
                     QStringLiteral(".\nEl alumno queda guardado, pero sus recibos no podrán ir en una remesa "
                                    "hasta que se corrija la cuenta."));
}

void Tdlgalum1::actualizaBotonesOtros()
{
    // Lines belong to a stored student: a new one gets them once saved.
    const bool guardado = !nuevo();
    for (QToolButton* b : {nuevoc, editarc, borrarc})
        b->setEnabled(guardado);
}

// Recalculates Totalc from the lines stored in lincon, so it must be called after a line has been
// saved or deleted, not before.
void Tdlgalum1::sumaOtros()
{
    engine::Table& alumnos = *table();
    engine::Query suma(alumnos.database());
    suma.setSql(QStringLiteral("SELECT SUM(Total) AS Total FROM lincon WHERE Codigo = :codigo"));
    suma.setParam(QStringLiteral("codigo"), alumnos.field(QStringLiteral("Codigo")).asString());
    suma.open();
    // Adding doubles leaves tiny residues, such as 0.30000000000000004 for 0.1 + 0.2. Rounded to
    // 0.30, the sum can be compared with the stored Totalc below without seeing a change that is
    // not there.
    const double total = redondea(suma.field(QStringLiteral("Total")).asFloat(), 2);
    suma.close();
    if (!alumnos.isEditing())
        alumnos.edit();
    // Written only when it differs, so an unchanged total does not assign the field again.
    if (alumnos.field(QStringLiteral("Totalc")).asFloat() != total)
        alumnos.field(QStringLiteral("Totalc")).setValue(total);
}

// Appends the line first, because the dialog edits the current record of lincon. The total is
// taken afterwards whatever the dialog's answer was, as it reads the table and not the form.
void Tdlgalum1::nuevocClick()
{
    if (nuevo())
        return;
    lineasOtros().append();
    abrirficha<Tdlglincon>();
    sumaOtros();
}

void Tdlgalum1::editarcClick()
{
    engine::Table& lineas = lineasOtros();
    if (nuevo() || lineas.isEmpty())
        return;
    // The line is put in edit mode before the dialog opens; if that fails, there is no dialog and
    // the total is left alone.
    try {
        lineas.edit();
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return;
    } catch (const engine::Abort&) {
        return;
    }
    abrirficha<Tdlglincon>();
    sumaOtros();
}

// Checks run from cheapest to most intrusive: a line to delete, then the right, then the
// confirmation. The total is recalculated only when the deletion went through.
void Tdlgalum1::borrarcClick()
{
    engine::Table& lineas = lineasOtros();
    if (nuevo() || lineas.isEmpty())
        return;
    // The right asked for is "B" on "Alumnos": deleting a line needs the same permission name as
    // the students' window, not one of its own.
    if (!tienederecho(sesion().usuarioactual, QStringLiteral("Alumnos"), QStringLiteral("B")))
        return;
    if (!confirmaborrado())
        return;
    try {
        lineas.deleteRecord();
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return;
    } catch (const engine::Abort&) {
        return;
    }
    sumaOtros();
}
