/*
 * Serves two tasks with one dialog: editing a pending charge, or recording a collection against
 * it, as the cobrando flag of the constructor decides. Both pages are built each time and one is
 * shown, with the charge's detail lines below. The controls write into the penda and coba tables,
 * and the checks read those tables' fields rather than the text on screen. eventFilter runs the
 * checks when a field is left, and FormCloseQuery repeats them on accepting. A refusal leaves the
 * field at fault in m_rechazado, where focusAfterRefusal finds it.
 */
#include "receipts/ui/dlgpenda.h"

#include "backoffice/caja_automatica.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/form_rows.h"
#include "framework/code_lookup.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "framework/elecciones.h"
#include "receipts/cobros_pendientes.h"
#include "receipts/ui/paginas_detalle.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPendientes = QStringLiteral("dspenda");
const QString kCobros = QStringLiteral("dscoba");

engine::Table& pendientes() { return dm1()->dataset(QStringLiteral("penda")); }
engine::Table& cobros() { return dm1()->dataset(QStringLiteral("coba")); }

// Makes an edit bound to a field of the given source, with an object name of its own. The format
// with two decimals depends on the field's name, so an amount field called anything other than
// Total, Pendiente or Importe would not get it.
DbEdit* campo(QWidget* parent, const QString& fuente, const char* nombre, const QString& field, bool soloVer = false)
{
    auto* e = new DbEdit(dm1()->dataSource(fuente), field, parent);
    e->setObjectName(QString::fromLatin1(nombre));
    static const QStringList importes = {"Total", "Pendiente", "Importe"};
    if (importes.contains(field))
        e->setDisplayFormat(QStringLiteral("#,0.00"));
    // A field for viewing also gives up the focus, so Tab passes over it to the next one that can
    // be typed.
    if (soloVer) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

// Looks the code up and asks for the code itself as the answer, so a null result means there is no
// such row. Asking for another column would make a row with that column empty look missing.
bool existe(const char* dataset, const char* campoCodigo, const QVariant& codigo)
{
    return !dm1()->dataset(QLatin1String(dataset)).lookup({QLatin1String(campoCodigo)}, {codigo},
                                                           QLatin1String(campoCodigo)).isNull();
}

} // namespace

Tdlgpenda::Tdlgpenda(bool cobrando, QWidget* parent) : TWndDatos(parent), m_cobrando(cobrando)
{
    setWindowTitle(QStringLiteral("Cobros pendientes"));
    // The base class works on the table this mode edits: the collection when collecting, the
    // charge otherwise.
    setTable(cobrando ? &cobros() : &pendientes());
    paginas = new QStackedWidget(this);
    // Both pages are needed in either mode, because eventFilter and the check methods refer to
    // controls of both.
    p1 = paginaPendiente();
    p2 = paginaCobro();
    paginas->addWidget(p1);
    paginas->addWidget(p2);
    paginas->setCurrentWidget(cobrando ? p2 : p1);
    // The page not shown takes no room.
    (cobrando ? p1 : p2)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    body()->addWidget(paginas);
    body()->addWidget(detalle(), 1);
}

QWidget* Tdlgpenda::paginaPendiente()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("p1"));
    vcliente = campo(pagina, kPendientes, "vcliente", QStringLiteral("Cliente"));
    // The filter gives this field the F2 search and the check on leaving it.
    vcliente->installEventFilter(this);
    vcliente->setMaximumWidth(80);
    bcli = searchToolButton(pagina, QStringLiteral("bcli"), QStringLiteral("Buscar alumno"));
    connect(bcli, &QToolButton::clicked, this, &Tdlgpenda::bcliClick);
    nomcli = campo(pagina, kPendientes, "nomcli", QStringLiteral("Nomcli"), true);
    vfactura = campo(pagina, kPendientes, "vfactura", QStringLiteral("Factura"));
    vfechafra = new DbDateEdit(dm1()->dataSource(kPendientes), QStringLiteral("Fechafra"), pagina);
    vfechafra->setObjectName(QStringLiteral("vfechafra"));
    vtotal = campo(pagina, kPendientes, "vtotal", QStringLiteral("Total"));
    // Here the filter serves to fill in the pending amount when the total is left.
    vtotal->installEventFilter(this);
    vpendiente = campo(pagina, kPendientes, "vpendiente", QStringLiteral("Pendiente"));
    // The casts give the braced list one element type; with different pointer types the loop would
    // not compile.
    for (QWidget* corto : {static_cast<QWidget*>(vfactura), static_cast<QWidget*>(vfechafra),
                           static_cast<QWidget*>(vtotal), static_cast<QWidget*>(vpendiente)})
        corto->setMaximumWidth(110);

    auto* campos = new QFormLayout(pagina);
    campos->setContentsMargins(0, 0, 0, 0);
    campos->addRow(QStringLiteral("Alumno"), controlRow({vcliente, bcli, nomcli}, nomcli));
    campos->addRow(QStringLiteral("Recibo"), vfactura);
    campos->addRow(QStringLiteral("Fecha recibo"), vfechafra);
    campos->addRow(QStringLiteral("Importe total"), vtotal);
    campos->addRow(QStringLiteral("Importe pendiente"), vpendiente);
    return pagina;
}

// Mixes two sources: the upper fields show the charge from penda and cannot be edited, while the
// lower ones write to coba. Both tables must stand on the right rows while the dialog is open,
// since the page itself does not tie one to the other.
QWidget* Tdlgpenda::paginaCobro()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("p2"));
    // The pending charge being collected, as it stands.
    auto* alumno = campo(pagina, kPendientes, "ccliente", QStringLiteral("Cliente"), true);
    alumno->setMaximumWidth(80);
    auto* nombre = campo(pagina, kPendientes, "cnomcli", QStringLiteral("Nomcli"), true);
    auto* recibo = campo(pagina, kPendientes, "cfactura", QStringLiteral("Factura"), true);
    auto* fecha = campo(pagina, kPendientes, "cfechafra", QStringLiteral("Fechafra"), true);
    auto* total = campo(pagina, kPendientes, "ctotal", QStringLiteral("Total"), true);
    auto* pendiente = campo(pagina, kPendientes, "cpendiente", QStringLiteral("Pendiente"), true);

    vcomentario = campo(pagina, kCobros, "vcomentario", QStringLiteral("Comentario"));
    vimporte = campo(pagina, kCobros, "vimporte", QStringLiteral("Importe"));
    vfechacob = new DbDateEdit(dm1()->dataSource(kCobros), QStringLiteral("Fecha"), pagina);
    vfechacob->setObjectName(QStringLiteral("vfechacob"));
    cfpago = campo(pagina, kCobros, "cfpago", QStringLiteral("Fpago"));
    cfpago->setLengthLimit(3);
    cfpago->installEventFilter(this);
    buscarfp = searchToolButton(pagina, QStringLiteral("buscarfp"), QStringLiteral("Consultar forma de pago"));
    connect(buscarfp, &QToolButton::clicked, this, &Tdlgpenda::buscarfpClick);
    nomfpago = campo(pagina, kCobros, "nomfpago", QStringLiteral("nomfpago"), true);
    vprof = campo(pagina, kCobros, "vprof", QStringLiteral("Prof"));
    vprof->installEventFilter(this);
    bprof = searchToolButton(pagina, QStringLiteral("bprof"), QStringLiteral("Consultar profesores"));
    connect(bprof, &QToolButton::clicked, this, &Tdlgpenda::bprofClick);
    nomprof = campo(pagina, kCobros, "nomprof", QStringLiteral("nprof"), true);
    // The group is bound to the month number in Nmes; the click handler adds the month's name in a
    // separate field.
    DBRadioGroup1 = new DbRadioGroup(QStringLiteral(" Mes que se paga "), dm1()->dataSource(kCobros),
                                     QStringLiteral("Nmes"), pagina);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setChoices(mesesDelCurso());
    DBRadioGroup1->setColumns(4);
    connect(DBRadioGroup1, &DbRadioGroup::choiceClicked, this, &Tdlgpenda::DBRadioGroup1Click);
    for (QWidget* corto : {static_cast<QWidget*>(recibo), static_cast<QWidget*>(fecha), static_cast<QWidget*>(total),
                           static_cast<QWidget*>(pendiente), static_cast<QWidget*>(vimporte),
                           static_cast<QWidget*>(vfechacob), static_cast<QWidget*>(cfpago),
                           static_cast<QWidget*>(vprof)})
        corto->setMaximumWidth(110);

    auto* recibido = new QGridLayout();
    recibido->addWidget(new QLabel(QStringLiteral("Recibo"), pagina), 0, 0);
    recibido->addWidget(recibo, 0, 1);
    recibido->addWidget(new QLabel(QStringLiteral("Fecha recibo"), pagina), 0, 2);
    recibido->addWidget(fecha, 0, 3);
    recibido->addWidget(new QLabel(QStringLiteral("Importe total"), pagina), 1, 0);
    recibido->addWidget(total, 1, 1);
    recibido->addWidget(new QLabel(QStringLiteral("Importe pendiente"), pagina), 1, 2);
    recibido->addWidget(pendiente, 1, 3);
    recibido->setColumnStretch(4, 1);

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Alumno"), controlRow({alumno, nombre}, nombre));
    campos->addRow(recibido);
    campos->addRow(QStringLiteral("Comentario"), vcomentario);
    campos->addRow(QStringLiteral("Cobrado"), vimporte);
    campos->addRow(QStringLiteral("Fecha cobro"), vfechacob);
    campos->addRow(QStringLiteral("Forma de pago"), controlRow({cfpago, buscarfp, nomfpago}, nomfpago));
    campos->addRow(QStringLiteral("Profesor"), controlRow({vprof, bprof, nomprof}, nomprof));
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(campos);
    layout->addWidget(DBRadioGroup1);
    return pagina;
}

QTabWidget* Tdlgpenda::detalle()
{
    // The lines can be changed on the receivable page only.
    const bool soloVer = m_cobrando;

    auto* mensual = new QWidget(this);
    auto* conceptos = new QFormLayout(mensual);
    conceptos->addRow(QStringLiteral("Concepto"), campo(mensual, kPendientes, "vdescripcion",
                                                         QStringLiteral("Descripcion"), soloVer));
    for (int i = 1; i <= 3; ++i)
        conceptos->addRow(QStringLiteral("Concepto"),
                          campo(mensual, kPendientes, QStringLiteral("vdescripcion%1").arg(i).toLatin1().constData(),
                                QStringLiteral("Descripcion%1").arg(i), soloVer));

    // Read once while the dialog is being built, so penda must already be on its charge. A value
    // of M in Diario marks the detail as monthly.
    const bool esMensual = pendientes().field(QStringLiteral("Diario")).asString() == QLatin1String("M");
    QWidget* diario = lineasDiarias(this, dm1()->dataSource(kPendientes), true, false);
    pacti = paginasDetalle(QStringLiteral("pacti"), this, mensual, diario, esMensual);
    return pacti;
}

// Reports a database error here instead of letting the exception leave a Qt event handler, which
// Qt does not support. Callers are not told of the failure and carry on.
void Tdlgpenda::ponCampo(engine::Table& tabla, const QString& nombre, const QVariant& valor)
{
    try {
        tabla.field(nombre).setValue(valor);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
}

// Places the focus after the base class has done its part: on the collection date when collecting,
// on the student otherwise.
void Tdlgpenda::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    (m_cobrando ? static_cast<QWidget*>(vfechacob) : static_cast<QWidget*>(vcliente))->setFocus(Qt::OtherFocusReason);
}

// Checks the student's code and copies the name into the charge if the code has changed. An empty
// or unknown code is refused before anything is written. Comparing with m_clienteAlEntrar keeps
// the stored name while the code is the same. Entering with 12 and changing it to 15 copies the
// name of 15 and remembers 15, so the second check on accepting writes nothing.
bool Tdlgpenda::vclienteExit()
{
    const QString codigo = pendientes().field(QStringLiteral("Cliente")).asString();
    engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
    const QVariant nombre = alumnos.lookup({QStringLiteral("Codigo")}, {codigo}, QStringLiteral("Nombre"));
    if (codigo.isEmpty() || !existe("alumnos", "Codigo", codigo)) {
        mensajeError(QStringLiteral("Cliente no existe"));
        return false;
    }
    if (codigo != m_clienteAlEntrar) {
        // The copy is cut to 35 characters, so a longer name is stored shortened.
        ponCampo(pendientes(), QStringLiteral("Nomcli"), nombre.toString().left(35));
        m_clienteAlEntrar = codigo;
    }
    return true;
}

bool Tdlgpenda::cfpagoExit()
{
    if (!cfpago->hasValidText())
        return true; // the edit reports a text that is no number
    const double codigo = cobros().field(QStringLiteral("Fpago")).asFloat();
    // Null is tested apart from the lookup, so an empty field is refused whatever number asFloat()
    // gives for it. A payment method is therefore required.
    if (cobros().field(QStringLiteral("Fpago")).isNull() || !existe("fpago", "Codigo", codigo)) {
        mensajeError(QStringLiteral("Forma de pago no existe"));
        return false;
    }
    return true;
}

bool Tdlgpenda::vprofExit()
{
    // As with the payment method, a text that is no valid number is left to the edit, which avoids
    // a second message here.
    if (!vprof->hasValidText())
        return true;
    const double profesor = cobros().field(QStringLiteral("Prof")).asFloat();
    // The teacher is optional: 0 is accepted without a lookup, and any other number must exist in
    // prof.
    if (profesor != 0 && !existe("prof", "CODIGO", profesor)) {
        mensajeError(QStringLiteral("Profesor no existe"));
        return false;
    }
    return true;
}

// A null choice means nothing was picked and leaves the charge untouched. Otherwise the code is
// written and vclienteExit copies the name, as if the code had been typed. This has to come before
// setFocus: a focus-in would take the new code as the starting one, and the name would no longer
// be copied.
void Tdlgpenda::bcliClick()
{
    const QVariant codigo = eleccion::alumno();
    if (!codigo.isNull()) {
        ponCampo(pendientes(), QStringLiteral("Cliente"), codigo);
        vclienteExit();
    }
    vcliente->setFocus(Qt::OtherFocusReason);
}

// No check is made here; cfpagoExit does it when the field is left or the dialog accepted.
void Tdlgpenda::buscarfpClick()
{
    const QVariant codigo = eleccion::formaPago();
    if (!codigo.isNull())
        ponCampo(cobros(), QStringLiteral("Fpago"), codigo);
    cfpago->setFocus(Qt::OtherFocusReason);
}

void Tdlgpenda::bprofClick()
{
    const QVariant codigo = eleccion::profesor();
    if (!codigo.isNull())
        ponCampo(cobros(), QStringLiteral("Prof"), codigo);
    vprof->setFocus(Qt::OtherFocusReason);
}

// Writes the month's name into Mes, next to the number the group keeps in Nmes. An index outside
// the list gives an empty choice, and so month 0.
void Tdlgpenda::DBRadioGroup1Click(int indice)
{
    const int mes = DBRadioGroup1->choices().value(indice).value.toInt();
    ponCampo(cobros(), QStringLiteral("Mes"), nombreMesMayusculas(mes));
}

// Handles four edits: the student, the total, the payment method and the teacher. Anything else
// goes straight to the base class. F2 opens the search of the field, gaining the focus notes the
// starting state, and losing it runs the check.
bool Tdlgpenda::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<DbEdit*>(watched);
    if (!edit || (edit != vcliente && edit != vtotal && edit != cfpago && edit != vprof))
        return TWndDatos::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        if (edit == vcliente)
            bcliClick();
        else if (edit == cfpago)
            buscarfpClick();
        else if (edit == vprof)
            bprofClick();
        // The key is consumed where a search exists. The total has none, so F2 goes on to the edit
        // itself.
        return edit != vtotal;
    }
    if (event->type() == QEvent::FocusIn) {
        sesion().pulsadoenter = false;
        // Coming back from another window is not a new entry into the field. If the code went from
        // 12 to 15 before the switch, taking 15 as the starting value would make the change go
        // unnoticed and leave the name of 12.
        if (edit == vcliente && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            m_clienteAlEntrar = pendientes().field(QStringLiteral("Cliente")).asString();
    }
    if (event->type() == QEvent::FocusOut && salidaQueComprueba(event)) {
        // Going to OK is checked by the close query, so a message shows once.
        const bool alAceptar = QApplication::focusWidget() == aceptar();
        bool valido = true;
        // Fills in a value instead of checking one, so it also runs on the way to OK. With a total
        // of 50 and a pending amount of 0 the pending becomes 50; a pending amount of 20 is kept.
        if (edit == vtotal) {
            if (pendientes().field(QStringLiteral("Pendiente")).asFloat() == 0)
                ponCampo(pendientes(), QStringLiteral("Pendiente"), pendientes().field(QStringLiteral("Total")).value());
        } else if (!alAceptar && edit == vcliente) {
            valido = vclienteExit();
        } else if (!alAceptar && edit == cfpago) {
            valido = cfpagoExit();
        } else if (!alAceptar && edit == vprof) {
            valido = vprofExit();
        }
        // The focus goes back to the refused field, but the event is still passed on, so the edit
        // can finish its own handling of the focus loss.
        if (!valido)
            devuelveFoco(edit);
    }
    return TWndDatos::eventFilter(watched, event);
}

// Decides whether the dialog may close. Cancelling skips the checks and is left to the base class.
// Accepting a charge checks the student and then lets the base class finish; accepting a
// collection checks the payment method and the teacher, then registers it. With any refusal the
// dialog stays open and m_rechazado points to the field to go back to.
bool Tdlgpenda::FormCloseQuery(bool aceptado)
{
    // Cleared on each attempt, so a field refused earlier does not draw the focus after it has
    // been corrected.
    m_rechazado = nullptr;
    if (!aceptado)
        return TWndDatos::FormCloseQuery(false);
    if (!m_cobrando) {
        if (!vclienteExit()) {
            m_rechazado = vcliente;
            return false;
        }
        // A refusal by the base class names no field, so the focus goes to the first one of the
        // page.
        if (!TWndDatos::FormCloseQuery(true)) {
            m_rechazado = vcliente;
            return false;
        }
        return true;
    }
    // Stops at the first check that fails, so a single message appears even when both fields are
    // wrong.
    if (!cfpagoExit())
        m_rechazado = cfpago;
    else if (!vprofExit())
        m_rechazado = vprof;
    if (m_rechazado)
        return false;
    try {
        // Collecting does not go through the base class when accepted: registra receives both
        // tables, the collection and the charge it belongs to.
        CobrosPendientes::registra(cobros(), pendientes());
        // An Abort is caught without a message of its own, while a database error is shown. Both
        // then go on to the lines after the try, which keep the dialog open with the collection
        // date as the field to return to.
        return true;
    } catch (const engine::Abort&) {
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    m_rechazado = vfechacob;
    return false;
}

// Without a refused field the focus is left where it is.
void Tdlgpenda::focusAfterRefusal()
{
    if (m_rechazado)
        m_rechazado->setFocus(Qt::OtherFocusReason);
}
