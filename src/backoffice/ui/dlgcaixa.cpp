/*
 * Edits one cash movement through the data source dscaixa and checks its account, payment method
 * and teacher. The field Tipocta decides how the account is read: "A" means a student, looked up
 * in alumnos.db, and any other value a ledger account in cuentas.DB. Each of the three codes is
 * checked when its edit is left and again when the dialog is accepted, by the same method both
 * times. The two amounts exclude each other, so a figure in one sets the other to zero and
 * disables it. A refused close leaves its edit in m_rechazado for focusAfterRefusal().
 */
#include "backoffice/ui/dlgcaixa.h"

#include "backoffice/cuenta_caja.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "engine/values.h"
#include "framework/form_rows.h"
#include "framework/code_lookup.h"
#include "framework/db_check_box.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/elecciones.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kFuente = QStringLiteral("dscaixa");
const QString kAviso = QStringLiteral("Aviso");

// Asks for the same field it searches by, so a null answer means that no row has the code.
bool existe(const char* dataset, const char* campo, double codigo)
{
    return !dm1()->dataset(QLatin1String(dataset)).lookup({QLatin1String(campo)}, {codigo}, QLatin1String(campo)).isNull();
}

} // namespace

Tdlgcaixa::Tdlgcaixa(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Movimientos de caja"));
    engine::Table& caixa = dm1()->dataset(QStringLiteral("caixa"));
    setTable(&caixa);
    // The dialog opens its own table objects on the movement's database, so searching for an
    // account does not move a cursor used elsewhere. They are released with the dialog.
    m_alumnos = std::make_unique<engine::Table>(caixa.database(), QStringLiteral("alumnos.db"));
    m_alumnos->open();
    m_cuentas = std::make_unique<engine::Table>(caixa.database(), QStringLiteral("cuentas.DB"));
    m_cuentas->open();
    // Read once here and handed to each student lookup, which needs it to give the account.
    m_longitudCaja = longitudCuentaCaja(caixa.database());

    engine::DataSource* fuente = dm1()->dataSource(kFuente);
    const auto edit = [&](const char* nombre, const QString& campo) {
        auto* e = new DbEdit(fuente, campo, this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };
    const auto nombreVisto = [&](const char* nombre, const QString& campo) {
        DbEdit* e = edit(nombre, campo);
        e->setReadOnly(true);
        e->setEnabled(false);
        return e;
    };

    fecha = new DbDateEdit(fuente, QStringLiteral("Fecha"), this);
    fecha->setObjectName(QStringLiteral("fecha"));
    fecha->setEnabled(false);
    cuenta = edit("cuenta", QStringLiteral("Cuenta"));
    cuenta->installEventFilter(this);
    bccli = searchToolButton(this, QStringLiteral("bccli"), QStringLiteral("Buscar cliente - F2"));
    // A plain edit, not a bound one: the name comes from one of two tables depending on Tipocta,
    // so muestraNombreCuenta(), cuentaExit() and bccliClick() fill it in.
    nomcta = new QLineEdit(this);
    nomcta->setObjectName(QStringLiteral("nomcta"));
    nomcta->setReadOnly(true);
    nomcta->setEnabled(false);
    tipocta = new DbCheckBox(QStringLiteral("Cuenta contable"), fuente, QStringLiteral("Tipocta"), this);
    tipocta->setObjectName(QStringLiteral("tipocta"));
    // The field holds one of these two letters; deAlumno() tests for the "A".
    tipocta->setStoredValues(QStringLiteral("A"), QStringLiteral("C"));
    concepto = edit("concepto", QStringLiteral("Concept"));
    debe = edit("debe", QStringLiteral("Debe"));
    debe->installEventFilter(this);
    Haber = edit("Haber", QStringLiteral("Haber"));
    Haber->installEventFilter(this);
    for (DbEdit* importe : {debe, Haber})
        importe->setDisplayFormat(QStringLiteral("#,0.00"));
    vnegro = new DbCheckBox(QString(), fuente, QStringLiteral("Ne"), this);
    vnegro->setObjectName(QStringLiteral("vnegro"));
    fpago = edit("fpago", QStringLiteral("Fpago"));
    fpago->setToolTip(QStringLiteral("Buscar forma de pago - F2"));
    fpago->setLengthLimit(3);
    fpago->installEventFilter(this);
    buscafp = searchToolButton(this, QStringLiteral("buscafp"), QStringLiteral("Buscar forma de pago - F2"));
    nomfpago = nombreVisto("nomfpago", QStringLiteral("nomfpago"));
    vprof = edit("vprof", QStringLiteral("Prof"));
    vprof->setToolTip(QStringLiteral("Buscar profesor"));
    vprof->installEventFilter(this);
    bprof = searchToolButton(this, QStringLiteral("bprof"), QStringLiteral("Buscar profesor"));
    vnomprof = nombreVisto("vnomprof", QStringLiteral("nprof"));

    connect(bccli, &QToolButton::clicked, this, &Tdlgcaixa::bccliClick);
    connect(buscafp, &QToolButton::clicked, this, &Tdlgcaixa::buscafpClick);
    connect(bprof, &QToolButton::clicked, this, &Tdlgcaixa::bprofClick);
    // Uses clicked because it answers only to the user, not to the box being set from a record.
    // With the focus back in the account, leaving it checks the text against the new kind of
    // account.
    connect(tipocta, &QCheckBox::clicked, this, [this] { cuenta->setFocus(Qt::OtherFocusReason); });

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Fecha"), fecha);
    campos->addRow(QStringLiteral("Cuenta"), controlRow({cuenta, bccli, nomcta}, nomcta));
    campos->addRow(QString(), tipocta);
    campos->addRow(QStringLiteral("Concepto"), concepto);
    campos->addRow(QStringLiteral("Entrada"), controlRow({debe, vnegro}));
    campos->addRow(QStringLiteral("Salida"), Haber);
    campos->addRow(QStringLiteral("Forma de pago"), controlRow({fpago, buscafp, nomfpago}, nomfpago));
    campos->addRow(QStringLiteral("Profesor"), controlRow({vprof, bprof, vnomprof}, vnomprof));
    body()->addLayout(campos);
    cuenta->setMinimumWidth(110);
    concepto->setMinimumWidth(320);
    for (DbEdit* corto : {debe, Haber, fpago, vprof})
        corto->setMaximumWidth(100);
    setTabOrder(cuenta, tipocta);
    setTabOrder(tipocta, concepto);
}

Tdlgcaixa::~Tdlgcaixa() = default;

// Reads the record, not the check box. An empty Tipocta therefore counts as a ledger account.
bool Tdlgcaixa::deAlumno() const
{
    return table()->field(QStringLiteral("Tipocta")).asString() == QLatin1String("A");
}

double Tdlgcaixa::numero(const QString& campo) const { return table()->field(campo).asFloat(); }

// An error from the field is shown here and goes no further, so callers inside event handlers need
// no handling of their own.
void Tdlgcaixa::ponCampo(const QString& campo, const QVariant& valor)
{
    try {
        table()->field(campo).setValue(valor);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
}

// An account that is not found just blanks the name, without a message, since this runs on showing
// the dialog and after a choice. Complaining is left to cuentaExit().
void Tdlgcaixa::muestraNombreCuenta()
{
    const QString texto = table()->field(QStringLiteral("Cuenta")).asString();
    const std::optional<CuentaCaja> hallada =
        deAlumno() ? cuentaAlumnoCaja(*m_alumnos, texto, m_longitudCaja) : cuentaContableCaja(*m_cuentas, texto);
    nomcta->setText(hallada ? hallada->nombre : QString());
}

// Brings the amounts into line with the stored record: a movement with Debe 50 and Haber 0 opens
// with Haber disabled. When both are 0 neither edit is touched.
void Tdlgcaixa::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    muestraNombreCuenta();
    if (numero(QStringLiteral("Debe")) != 0)
        Haber->setEnabled(false);
    else if (numero(QStringLiteral("Haber")) != 0)
        debe->setEnabled(false);
    cuenta->setFocus(Qt::OtherFocusReason);
}

// Returns true when the account can stay, and then the name beside it matches. It reads the edit's
// text, and the kind of account from the record.
bool Tdlgcaixa::cuentaExit()
{
    const QString texto = cuenta->text();
    if (deAlumno()) {
        const std::optional<CuentaCaja> alumno = cuentaAlumnoCaja(*m_alumnos, texto, m_longitudCaja);
        if (!alumno) {
            mensajeError(QStringLiteral("Alumnos no válido"), kAviso);
            return false;
        }
        // The lookup may give the account in another form than the one typed; the field is written
        // only then, so an account already in that form is left alone.
        if (alumno->cuenta != texto)
            ponCampo(QStringLiteral("Cuenta"), alumno->cuenta);
        nomcta->setText(alumno->nombre);
        return true;
    }
    // A movement may go without a ledger account: empty text is accepted without a lookup and
    // clears the name.
    if (texto.trimmed().isEmpty()) {
        nomcta->clear();
        return true;
    }
    const std::optional<CuentaCaja> contable = cuentaContableCaja(*m_cuentas, texto);
    if (!contable) {
        mensajeError(QStringLiteral("Cuenta no válida"), kAviso);
        return false;
    }
    nomcta->setText(contable->nombre);
    return true;
}

bool Tdlgcaixa::fpagoExit()
{
    if (!fpago->hasValidText())
        return true; // the edit reports a text that is no number
    // Code 0 gets no exception here, so it is accepted only if the table has a payment method 0.
    // The teacher's check differs on this point.
    if (!existe("fpago", "Codigo", numero(QStringLiteral("Fpago")))) {
        mensajeError(QStringLiteral("Forma de pago no válida"), kAviso);
        return false;
    }
    return true;
}

bool Tdlgcaixa::vprofExit()
{
    // As with the payment method, text that is not a number is left to the edit, so no second
    // message appears.
    if (!vprof->hasValidText())
        return true;
    const double profesor = numero(QStringLiteral("Prof"));
    // 0 stands for no teacher and passes without a lookup.
    if (profesor != 0 && !existe("prof", "CODIGO", profesor)) {
        mensajeError(QStringLiteral("Profesor no válida"), kAviso);
        return false;
    }
    return true;
}

// Serves both amounts, with the edit just left first. If Haber holds 20 and 50 is typed in Debe,
// Haber becomes 0 and is disabled; setting Debe back to 0 enables Haber again, but its 20 does not
// return.
void Tdlgcaixa::importeExit(DbEdit* importe, DbEdit* otro)
{
    if (numero(importe->fieldName()) != 0) {
        ponCampo(otro->fieldName(), 0.0);
        otro->setEnabled(false);
    } else {
        otro->setEnabled(true);
    }
}

void Tdlgcaixa::bccliClick()
{
    // The student picker gives a student's code, not an account, so it is turned into one first;
    // if that fails, neither field nor name changes. A ledger account is written as chosen and its
    // name looked up from the field.
    if (deAlumno()) {
        const QVariant codigo = eleccion::alumno();
        if (!codigo.isNull())
            if (const std::optional<CuentaCaja> alumno = cuentaAlumnoCaja(*m_alumnos, codigo.toString(), m_longitudCaja)) {
                ponCampo(QStringLiteral("Cuenta"), alumno->cuenta);
                nomcta->setText(alumno->nombre);
            }
    } else {
        const QVariant codigo = eleccion::cuentaContable();
        if (!codigo.isNull()) {
            ponCampo(QStringLiteral("Cuenta"), codigo);
            muestraNombreCuenta();
        }
    }
    // The focus returns to the account even when nothing was chosen, so the check on leaving it
    // still applies.
    cuenta->setFocus(Qt::OtherFocusReason);
}

// A null choice keeps the current payment method. The bound field receives the code, and
// fpagoExit() checks it when the edit is left.
void Tdlgcaixa::buscafpClick()
{
    const QVariant codigo = eleccion::formaPago();
    if (!codigo.isNull())
        ponCampo(QStringLiteral("Fpago"), codigo);
    fpago->setFocus(Qt::OtherFocusReason);
}

void Tdlgcaixa::bprofClick()
{
    const QVariant codigo = eleccion::profesor();
    if (!codigo.isNull())
        ponCampo(QStringLiteral("Prof"), codigo);
    vprof->setFocus(Qt::OtherFocusReason);
}

// Handles F2, entering and leaving for the watched edits. Apart from F2, the events go on to the
// base filter, even after a failed check.
bool Tdlgcaixa::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<DbEdit*>(watched);
    if (!edit)
        return TWndDatos::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        if (edit == cuenta)
            bccliClick();
        else if (edit == fpago)
            buscafpClick();
        else if (edit == vprof)
            bprofClick();
        // F2 stops here for the three code edits, whose picker has already run. On an amount it
        // goes on to the edit.
        return edit == cuenta || edit == fpago || edit == vprof;
    }
    if (event->type() == QEvent::FocusIn && (edit == cuenta || edit == fpago || edit == vprof))
        sesion().pulsadoenter = false;
    if (event->type() == QEvent::FocusOut && salidaQueComprueba(event)) {
        // The amounts are settled even when the focus is going to OK, because FormCloseQuery()
        // does not repeat this step.
        if (edit == debe)
            importeExit(debe, Haber);
        else if (edit == Haber)
            importeExit(Haber, debe);
        // Going to OK is checked by the close query, so the message shows once.
        const bool alAceptar = QApplication::focusWidget() == aceptar();
        bool valido = true;
        if (!alAceptar && edit == cuenta)
            valido = cuentaExit();
        else if (!alAceptar && edit == fpago)
            valido = fpagoExit();
        else if (!alAceptar && edit == vprof)
            valido = vprofExit();
        // The focus has already left, so a refused edit has to be given it back.
        if (!valido)
            devuelveFoco(edit);
    }
    return TWndDatos::eventFilter(watched, event);
}

bool Tdlgcaixa::FormCloseQuery(bool aceptado)
{
    // Cleared on every attempt, so an earlier refusal cannot decide where the focus goes this
    // time.
    m_rechazado = nullptr;
    if (aceptado) {
        // The checks stop at the first failure, in the order of the controls, so the user sees one
        // message and lands on the edit it speaks of. Cancelling skips them all.
        if (!cuentaExit())
            m_rechazado = cuenta;
        else if (!fpagoExit())
            m_rechazado = fpago;
        else if (!vprofExit())
            m_rechazado = vprof;
        if (m_rechazado)
            return false;
    }
    return TWndDatos::FormCloseQuery(aceptado);
}

// When the base class refused the close there is no edit noted here, and the focus goes to the
// account.
void Tdlgcaixa::focusAfterRefusal() { (m_rechazado ? m_rechazado : cuenta)->setFocus(Qt::OtherFocusReason); }
