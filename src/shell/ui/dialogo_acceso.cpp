/*
 * Builds the part shared by the dialogs that ask for a user and a key, and opens their users
 * table. A derived dialog fills the header area, connects the two buttons and runs its own checks
 * through consulta. An event filter on the user edit checks the name when the focus moves on, and
 * brings the focus back when the name is empty or unknown.
 */
#include "shell/ui/dialogo_acceso.h"

#include "core/message_service.h"
#include "data/data_module.h"
#include "framework/record_rules.h"
#include "shell/acceso_usuarios.h"
#include "shell/ui/edits_clave.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

DialogoAcceso::DialogoAcceso(QWidget* parent)
    : QDialog(parent), m_usuarios(kAliasComun, QStringLiteral("usuarios.db"))
{
    auto* layout = new QVBoxLayout(this);
    // Added while still empty, so that what a derived dialog puts in later appears above the
    // edits.
    m_cabecera = new QVBoxLayout();
    layout->addLayout(m_cabecera);

    usuario = new QLineEdit(kUsuarioAdministrador, this);
    usuario->setObjectName(QStringLiteral("usuario"));
    enMayusculas(usuario);
    clave = new QLineEdit(this);
    clave->setObjectName(QStringLiteral("clave"));
    comoClave(clave);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Usuario:"), usuario);
    campos->addRow(QStringLiteral("Clave:"), clave);
    layout->addLayout(campos);

    entrar = new QPushButton(QStringLiteral("&Aceptar"), this);
    entrar->setObjectName(QStringLiteral("entrar"));
    entrar->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    // An auto-default button takes over the Enter key while it has the focus; without that, entrar
    // remains the default.
    cancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    botones->addWidget(entrar);
    botones->addWidget(cancelar);
    layout->addLayout(botones);

    usuario->installEventFilter(this);
    m_usuarios.open();
}

bool DialogoAcceso::consulta(const std::function<void()>& comprobacion) { return protegido(comprobacion); }

void DialogoAcceso::vuelveA(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    // With the text selected, typing replaces the old entry.
    edit->selectAll();
}

void DialogoAcceso::usuarioExit()
{
    if (usuario->text().isEmpty()) {
        vuelveA(usuario);
        return;
    }
    // Starts as true and counts only when the check ran, so an engine error that was already
    // reported is not followed by a false "no existe".
    bool existe = true;
    if (consulta([&] { existe = localizaUsuario(m_usuarios, usuario->text()); }) && !existe) {
        mensajeAviso(QStringLiteral(" Este usuario no existe "));
        vuelveA(usuario);
    }
}

bool DialogoAcceso::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == usuario && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Qt has already moved the focus when FocusOut arrives, so this is the widget that
        // receives it, or null when none does.
        QWidget* siguiente = QApplication::focusWidget();
        // Another window taking the focus (a message box) is not leaving the edit; the buttons
        // check the name themselves, or need no name.
        const bool aBoton = siguiente == entrar || siguiente == cancelar;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !aBoton)
            usuarioExit();
    }
    // The event is passed on, not consumed, since the edit must handle its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
