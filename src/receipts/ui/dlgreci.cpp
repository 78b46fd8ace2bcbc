/*
 * Builds a dialog around the receipt row being inserted in the "pena" dataset and saves it when
 * accepted. abre checks for that row and runs the dialog; the constructor binds the edits to the
 * data source, so the amounts, codes and payment form live in the row and not in the dialog.
 * Clicking the tick or leaving the total recalculates what is pending, and clicking the payment
 * form renumbers, both through FichaRecibo. On OK, FormCloseQuery checks the codes, then saves,
 * and leaves in m_rechazado the edit that focusAfterRefusal goes to.
 */
#include "receipts/ui/dlgreci.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "receipts/ficha_recibo.h"
#include "receipts/ui/paginas_detalle.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFuente = QStringLiteral("dspena");

engine::Table& recibos() { return dm1()->dataset(QStringLiteral("pena")); }

// Built afresh for each operation over the receipt and "params" datasets, so the dialog holds no
// FichaRecibo between one click and the next.
FichaRecibo ficha() { return FichaRecibo(recibos(), dm1()->dataset(QStringLiteral("params"))); }

// The parent owns the edit. With soloVer it also refuses the focus, so Tab and the mouse pass over
// it.
DbEdit* campo(QWidget* parent, const char* nombre, const QString& field, bool soloVer = false)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), field, parent);
    e->setObjectName(QString::fromLatin1(nombre));
    if (soloVer) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

} // namespace

void Tdlgreci::abre()
{
    engine::Table& recibo = recibos();
    // A row in any other state is turned away, so a receipt that is already stored is not
    // completed here.
    if (recibo.state() != engine::Cursor::State::Insert)
        return;
    try {
        abrirficha<Tdlgreci>();
    } catch (const engine::DbError& error) {
        // The record could not open (its own student cursor): the receipt is not left half made.
        mensajeError(error.error().displayText());
        if (recibo.isEditing())
            recibo.cancel();
    }
}

// m_alumnos is a separate cursor on the database of the receipts: looking up a student moves it
// and leaves the position of other cursors alone. It is opened before cabecera() hands its address
// to the student lookup.
Tdlgreci::Tdlgreci(QWidget* parent) : TWndDatos(parent), m_alumnos(recibos().database(), QStringLiteral("alumnos.db"))
{
    setWindowTitle(QStringLiteral("Recibos alumnos"));
    setTable(&recibos());
    m_alumnos.open();

    body()->addWidget(cabecera());
    body()->addWidget(datosBancarios());

    vprof = campo(this, "vprof", QStringLiteral("Prof"));
    vprof->setMaximumWidth(80);
    // The last member is the action run on a found code. It is empty here, while the student
    // lookup passes copiaNombre there.
    m_profesor = new CodeLookup(vprof, {&dm1()->dataset(QStringLiteral("prof")), QStringLiteral("Profesor"),
                                        QStringLiteral("codigo"), true, eleccion::profesor, {}});
    m_profesor->setMessage(QStringLiteral("Profesor no existe"));
    bprof = m_profesor->searchButton(this);
    bprof->setObjectName(QStringLiteral("bprof"));
    bprof->setToolTip(QStringLiteral("Consultar profesor"));
    vnprof = campo(this, "vnprof", QStringLiteral("nprof"), true);
    auto* cobrador = new QFormLayout();
    cobrador->addRow(QStringLiteral("Cobrado por"), controlRow({vprof, bprof, vnprof}, vnprof));
    body()->addLayout(cobrador);

    DBRadioGroup1 = new DbRadioGroup(QStringLiteral(" Mes que se paga "), dm1()->dataSource(kFuente),
                                     QStringLiteral("Nmes"), this);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setChoices(mesesDelCurso());
    DBRadioGroup1->setColumns(6);
    body()->addWidget(DBRadioGroup1);

    // Read once, while the dialog is built, so Diario must already have its value in the row. "M"
    // gives true; an empty value or any other letter gives false.
    const bool esMensual = recibos().field(QStringLiteral("Diario")).asString() == QLatin1String("M");
    pc1 = paginasDetalle(QStringLiteral("pc1"), this, paginaMensual(),
                         lineasDiarias(this, dm1()->dataSource(kFuente), false, true), esMensual);
    body()->addWidget(pc1, 1);
}

QWidget* Tdlgreci::cabecera()
{
    auto* panel = new QWidget(this);
    valumno = campo(panel, "valumno", QStringLiteral("Cliente"));
    valumno->setMaximumWidth(80);
    // The action copies the name into the receipt, which keeps its own Nomcli; vnombre shows that
    // field and not the one in the students table.
    m_alumno = new CodeLookup(valumno, {&m_alumnos, QStringLiteral("Alumno"), QStringLiteral("Codigo"), false,
                                        eleccion::alumno, [this] { copiaNombre(); }});
    m_alumno->setMessage(QStringLiteral("Alumno no existe"));
    // A receipt needs a student, so a blank code fails check() too. The teacher lookup is not
    // given this rule.
    m_alumno->setRefusesEmpty(true);
    balu = m_alumno->searchButton(panel);
    balu->setObjectName(QStringLiteral("balu"));
    balu->setToolTip(QStringLiteral("Consultar alumnos"));
    vnombre = campo(panel, "vnombre", QStringLiteral("Nomcli"), true);

    vserie = campo(panel, "vserie", QStringLiteral("Serie"), true);
    vserie->setMaximumWidth(30);
    vrecibo = campo(panel, "vrecibo", QStringLiteral("Factura"), true);
    vrecibo->setMaximumWidth(100);
    vfecha = new DbDateEdit(dm1()->dataSource(kFuente), QStringLiteral("Fechafra"), panel);
    vfecha->setObjectName(QStringLiteral("vfecha"));
    vfecha->setMaximumWidth(110);
    vnconcepto = campo(panel, "vnconcepto", QStringLiteral("Descripcion"));
    vnconcepto->setUpperCase(true);
    vtotal = campo(panel, "vtotal", QStringLiteral("Total"));
    // Sends the events of the total through eventFilter, which looks for the loss of focus.
    vtotal->installEventFilter(this);
    DBEdit1 = campo(panel, "DBEdit1", QStringLiteral("Pendiente"), true);
    for (DbEdit* importe : {vtotal, DBEdit1}) {
        importe->setDisplayFormat(QStringLiteral("#,0.00"));
        importe->setMaximumWidth(110);
    }
    vpagado = new QCheckBox(QStringLiteral("Pagado"), panel);
    vpagado->setObjectName(QStringLiteral("vpagado"));
    // The signal connected below comes from the user's clicks and not from setChecked, so this
    // first tick writes nothing to the receipt. Its state is read again on leaving the total and
    // on OK.
    vpagado->setChecked(true);
    connect(vpagado, &QCheckBox::clicked, this, &Tdlgreci::vpagadoClick);
    paga = new DbRadioGroup(QStringLiteral(" Forma de pago "), dm1()->dataSource(kFuente), QStringLiteral("Eb"),
                            panel);
    paga->setObjectName(QStringLiteral("paga"));
    // The second text of each pair is what goes into Eb: choosing "Banco" stores "B".
    paga->setChoices(
        {{QStringLiteral("Efectivo"), QStringLiteral("E")}, {QStringLiteral("Banco"), QStringLiteral("B")}});
    paga->setColumns(2);
    connect(paga, &DbRadioGroup::choiceClicked, this, &Tdlgreci::pagaClick);

    auto* numero = new QHBoxLayout();
    numero->addWidget(vserie);
    numero->addWidget(new QLabel(QStringLiteral("Recibo"), panel));
    numero->addWidget(vrecibo);
    numero->addWidget(new QLabel(QStringLiteral("Fecha recibo"), panel));
    numero->addWidget(vfecha);
    numero->addStretch(1);
    auto* importes = new QHBoxLayout();
    importes->addWidget(vtotal);
    importes->addWidget(new QLabel(QStringLiteral("Pendiente"), panel));
    importes->addWidget(DBEdit1);
    importes->addWidget(vpagado);
    importes->addStretch(1);

    auto* campos = new QFormLayout();
    campos->setContentsMargins(0, 0, 0, 0);
    campos->addRow(QStringLiteral("Alumno"), controlRow({valumno, balu, vnombre}, vnombre));
    campos->addRow(QStringLiteral("Serie"), numero);
    campos->addRow(QStringLiteral("Concepto"), vnconcepto);
    campos->addRow(QStringLiteral("Importe total"), importes);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(campos, 1);
    layout->addWidget(paga, 0, Qt::AlignTop);
    return panel;
}

QGroupBox* Tdlgreci::datosBancarios()
{
    db = new QGroupBox(QStringLiteral(" Datos bancarios "), this);
    db->setObjectName(QStringLiteral("db"));
    auto* fila = new QHBoxLayout(db);
    const std::pair<const char*, const char*> partes[] = {
        {"Entidad", "mentidad"}, {"Oficina", "moficina"}, {"DC", "mdc"}, {"Cuenta", "mccclib"}};
    // Each second text serves both as field name and as object name.
    for (const auto& [titulo, field] : partes) {
        fila->addWidget(new QLabel(QString::fromLatin1(titulo), db));
        DbEdit* parte = campo(db, field, QString::fromLatin1(field), true);
        // Comparing through string_view compares the characters; two plain char pointers would
        // compare addresses.
        parte->setMaximumWidth(field == std::string_view("mccclib") ? 110 : 55);
        fila->addWidget(parte);
    }
    fila->addWidget(campo(db, "nentidad", QStringLiteral("nentidad"), true), 1);
    // Disabling the box disables the edits inside it as well, so the bank details are for display
    // only.
    db->setEnabled(false);
    return db;
}

QWidget* Tdlgreci::paginaMensual()
{
    auto* pagina = new QWidget(this);
    auto* actividades = new QGroupBox(QStringLiteral(" Actividades "), pagina);
    auto* lineas = new QVBoxLayout(actividades);
    // Runs from Des1 to Des7, the field names in the receipt, and names the edits vDes1 to vDes7.
    // The text from qPrintable lasts until the call ends, which is enough because campo copies it.
    for (int i = 1; i <= 7; ++i) {
        const QString field = QStringLiteral("Des%1").arg(i);
        DbEdit* actividad = campo(actividades, qPrintable(QStringLiteral("v") + field), field);
        actividad->setUpperCase(true);
        lineas->addWidget(actividad);
    }
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(actividades);
    layout->addStretch(1);
    return pagina;
}

void Tdlgreci::copiaNombre()
{
    protegido([this] {
        engine::Field& nombre = recibos().field(QStringLiteral("Nomcli"));
        // The name is cut to the size of the receipt's field before comparing. With a size of 30,
        // a name of 35 letters gives its first 30, which match what is stored; uncut, it would
        // look different every time and be written again.
        const QString encontrado = m_alumnos.field(QStringLiteral("Nombre")).asString().left(nombre.size());
        if (nombre.asString() != encontrado)
            nombre.setValue(encontrado);
    });
}

// Shared by the click on the tick and by leaving the total, as the pending amount depends on both.
void Tdlgreci::vpagadoClick(bool pagado)
{
    protegido([pagado] { ficha().ponPendiente(pagado); });
}

void Tdlgreci::pagaClick()
{
    protegido([] { ficha().numera(); });
}

void Tdlgreci::showEvent(QShowEvent* event)
{
    // The base class goes first so that the focus set afterwards is the one that stays.
    TWndDatos::showEvent(event);
    valumno->setFocus(Qt::OtherFocusReason);
}

bool Tdlgreci::eventFilter(QObject* watched, QEvent* event)
{
    // An amount that cannot be read is not used for the calculation. The event is then passed on
    // in every case, so the edit still handles its own loss of focus.
    if (watched == vtotal && event->type() == QEvent::FocusOut && vtotal->hasValidText())
        vpagadoClick(vpagado->isChecked());
    return TWndDatos::eventFilter(watched, event);
}

bool Tdlgreci::FormCloseQuery(bool aceptado)
{
    // Cleared on each attempt, so an edit refused earlier does not count against this one.
    m_rechazado = nullptr;
    if (!aceptado)
        return TWndDatos::FormCloseQuery(false);
    // The codes are checked on leaving their edits; OK checks them once more, as nothing else stops
    // a code typed just before it.
    if (!m_alumno->check())
        m_rechazado = valumno;
    else if (!m_profesor->check())
        m_rechazado = vprof;
    else if (!protegido([this] { ficha().graba(vpagado->isChecked(), QDate::currentDate()); }))
        m_rechazado = valumno;
    return m_rechazado == nullptr;
}

void Tdlgreci::focusAfterRefusal()
{
    // Null when the last attempt was not refused here, and then the focus stays where it is.
    if (m_rechazado)
        m_rechazado->setFocus(Qt::OtherFocusReason);
}
