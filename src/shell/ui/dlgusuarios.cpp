#include "shell/ui/dlgusuarios.h"

#include "core/message_service.h"
#include "core/password_hash.h"
#include "data/modules.h"
#include "framework/db_edit.h"
#include "framework/record_rules.h"
#include "shell/derechos_usuario.h"
#include "shell/gestion_usuarios.h"
#include "shell/ui/edits_clave.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

Tdlgusuarios::Tdlgusuarios(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Usuarios"));
    engine::Table& usuarios = dm3()->dataset(QStringLiteral("usuarios"));
    setTable(&usuarios);
    m_nuevo = usuarios.state() == engine::Cursor::State::Insert;

    vnombre = new DbEdit(dm3()->dataSource(QStringLiteral("dsusuarios")), QStringLiteral("Usuario"), this);
    vnombre->setObjectName(QStringLiteral("vnombre"));
    vnombre->setUpperCase(true);
    vclave = new QLineEdit(this);
    vclave->setObjectName(QStringLiteral("vclave"));
    comoClave(vclave);
    // Not QLineEdit::isModified: the upper-case validator's rewrite of each key clears it.
    connect(vclave, &QLineEdit::textEdited, this, [this] { m_claveTecleada = true; });
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Usuario:"), vnombre);
    campos->addRow(QStringLiteral("Clave:"), vclave);
    body()->addLayout(campos);
}

void Tdlgusuarios::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    if (m_nuevo) {
        vnombre->setFocus(Qt::OtherFocusReason);
        return;
    }
    vnombre->setReadOnly(true);
    vnombre->setEnabled(false);
    vclave->setFocus(Qt::OtherFocusReason);
}

bool Tdlgusuarios::guardaClave()
{
    if (!m_nuevo && !m_claveTecleada)
        return true;
    // Never in clear: the field keeps a salted, slow hash of the typed password.
    const QString hash = hashPassword(vclave->text());
    if (hash.isEmpty()) {
        mensajeError(QStringLiteral("No se ha podido guardar la clave"));
        return false;
    }
    table()->field(QStringLiteral("Clave")).setValue(hash);
    return true;
}

bool Tdlgusuarios::FormCloseQuery(bool aceptado)
{
    engine::Table& usuarios = *table();
    if (aceptado) {
        // As for a copy, a second user of the same name is refused rather than left to the engine.
        if (m_nuevo && existeNombreUsuario(vnombre->text())) {
            mensajeAviso(QStringLiteral("Ese usuario ya existe"));
            return false;
        }
        if (!guardaClave())
            return false;
    } else if (m_claveTecleada && !usuarios.modified() &&
               !pregunta(QStringLiteral("¿ Cancelar edición ?"), QStringLiteral("Atención"), MessageButton::Yes)) {
        return false; // only the password was typed: the row itself has no changes to ask about
    }
    if (!cierrafichausuario(aceptado, usuarios))
        return false;
    if (usuarios.isEmpty())
        return true;
    try {
        creaDerechosIniciales(static_cast<int>(usuarios.field(QStringLiteral("Codigo")).asInteger()));
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText()); // the user is saved; "Actualizar opciones" adds the rows later
    }
    return true;
}

void Tdlgusuarios::focusAfterRefusal()
{
    if (m_nuevo)
        vnombre->setFocus(Qt::OtherFocusReason);
    else
        vclave->setFocus(Qt::OtherFocusReason);
}
