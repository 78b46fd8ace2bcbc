/*
 * Edits one bank account row through data-bound fields and lets OK close the dialog only once
 * BancosAcademia has saved the row. The constructor notes whether the row is new and builds the
 * edits, which are later found by field name. A refused save leaves the name of the rejected field
 * behind, and focusAfterRefusal uses it to place the focus.
 */
#include "shell/ui/dlgbancb.h"

#include "core/message_service.h"
#include "data/helpers_cuentas.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/db_edit.h"
#include "framework/record_rules.h"
#include "shell/bancos_academia.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

engine::Table& bancos() { return dm1()->dataset(QStringLiteral("bancosb")); }

} // namespace

Tdlgbancb::Tdlgbancb(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Entidades bancarias"));
    setTable(&bancos());
    // Read once, so the row must already be in insert state when the dialog is constructed;
    // showEvent and focusAfterRefusal depend on it later.
    m_nueva = bancos().state() == engine::Cursor::State::Insert;

    // Created in the order Tab follows.
    DbEdit* entidad = nuevoEdit(QStringLiteral("Entidad"));
    DbEdit* nombre = nuevoEdit(QStringLiteral("Nombre"), true);
    DbEdit* oficina = nuevoEdit(QStringLiteral("Oficina"));
    DbEdit* dc = nuevoEdit(QStringLiteral("Dc"));
    DbEdit* cuenta = nuevoEdit(QStringLiteral("Ccclib"));
    DbEdit* iban = nuevoEdit(QStringLiteral("Iban"));
    chkiban = new QPushButton(QStringLiteral("Comprobar IBAN"), this);
    chkiban->setObjectName(QStringLiteral("chkiban"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one instead of OK.
    chkiban->setAutoDefault(false);
    connect(chkiban, &QPushButton::clicked, this, &Tdlgbancb::chkibanClick);
    DbEdit* titular = nuevoEdit(QStringLiteral("Titular"), true);
    DbEdit* nif = nuevoEdit(QStringLiteral("Nif"), true);
    DbEdit* sufijopres = nuevoEdit(QStringLiteral("Sufijopres"));
    DbEdit* sufijoord = nuevoEdit(QStringLiteral("Sufijoord"));
    for (DbEdit* corto : {entidad, oficina, dc, iban, sufijopres, sufijoord})
        corto->setMaximumWidth(60);

    auto* g = new QGridLayout();
    const auto etiqueta = [this](const QString& texto) { return new QLabel(texto, this); };
    g->addWidget(etiqueta(QStringLiteral("Entidad")), 0, 0);
    g->addWidget(entidad, 0, 1);
    g->addWidget(etiqueta(QStringLiteral("Nombre")), 0, 2);
    g->addWidget(nombre, 0, 3, 1, 5);
    g->addWidget(etiqueta(QStringLiteral("Oficina")), 1, 0);
    g->addWidget(oficina, 1, 1);
    g->addWidget(etiqueta(QStringLiteral("DC")), 1, 2);
    g->addWidget(dc, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Cuenta")), 1, 4);
    g->addWidget(cuenta, 1, 5);
    g->addWidget(etiqueta(QStringLiteral("Iban")), 1, 6);
    g->addWidget(iban, 1, 7);
    g->addWidget(chkiban, 1, 8);
    g->addWidget(etiqueta(QStringLiteral("Titular")), 2, 0);
    g->addWidget(titular, 2, 1, 1, 5);
    g->addWidget(etiqueta(QStringLiteral("Nif")), 3, 0);
    g->addWidget(nif, 3, 1, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Sufijo presentador")), 4, 0, 1, 2);
    g->addWidget(sufijopres, 4, 2);
    g->addWidget(etiqueta(QStringLiteral("Sufijo ordenante")), 4, 3, 1, 2);
    g->addWidget(sufijoord, 4, 5);
    g->setColumnStretch(5, 1);
    body()->addLayout(g);
}

// The field name serves as binding, object name and map key, so edit() finds a control by the same
// text a refusal carries in its campo.
DbEdit* Tdlgbancb::nuevoEdit(const QString& campo, bool mayusculas)
{
    auto* e = new DbEdit(dm1()->dataSource(QStringLiteral("dsbancosb")), campo, this);
    e->setObjectName(campo);
    e->setUpperCase(mayusculas);
    m_edits.insert(campo, e);
    return e;
}

void Tdlgbancb::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; they must not move the focus.
    if (event->spontaneous())
        return;
    edit(QStringLiteral("Entidad"))->setEnabled(m_nueva);
    edit(m_nueva ? QStringLiteral("Entidad") : QStringLiteral("Nombre"))->setFocus(Qt::OtherFocusReason);
}

void Tdlgbancb::chkibanClick()
{
    // Takes the account from the table, not from the controls, and only sets the field: saving is
    // left to OK.
    engine::Table& tabla = *table();
    const CuentaBancaria cuenta = BancosAcademia(tabla).cuenta();
    if (const QString aviso = avisoCuentaIncorrecta(cuenta); !aviso.isEmpty()) {
        mensajeError(aviso);
        return;
    }
    tabla.field(QStringLiteral("Iban")).setValue(digitosIban(cuenta.entidad, cuenta.oficina, cuenta.dc, cuenta.cuenta));
}

// True lets the dialog close. guarda() returns nothing when the row was accepted, otherwise the
// field and the text to show. A DbError is shown and an Abort is silent; both keep the dialog
// open.
bool Tdlgbancb::FormCloseQuery(bool aceptado)
{
    if (!aceptado)
        return cierraficha(false, *table());
    // A database error names no field, so one left from an earlier try would send the focus to the
    // wrong place.
    m_campoRechazado.clear();
    try {
        const std::optional<RechazoBanco> rechazo = BancosAcademia(*table()).guarda();
        if (!rechazo)
            return true;
        m_campoRechazado = rechazo->campo;
        mensajeError(rechazo->texto);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    } catch (const engine::Abort&) {
    }
    return false;
}

void Tdlgbancb::focusAfterRefusal()
{
    // An empty or unknown name gives null, and Entidad is disabled on a stored row. A refusal that
    // names Entidad therefore focuses Nombre on a stored row, but Entidad itself on a new one.
    DbEdit* campo = edit(m_campoRechazado);
    if (!campo || !campo->isEnabled())
        campo = edit(m_nueva ? QStringLiteral("Entidad") : QStringLiteral("Nombre"));
    campo->setFocus(Qt::OtherFocusReason);
}
