/*
 * Asks for a name and then, only for the administrator, shows a modal password gate that leads to
 * the user list. abrirGestionUsuarios runs both steps, while entrarClick checks the typed pair and
 * keeps the gate open, closes it or opens the list. The attempt counter starts afresh at each
 * showing.
 */
#include "shell/ui/dlgacceso1.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "framework/openers.h"
#include "shell/acceso_usuarios.h"
#include "shell/ui/brwusuarios.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kIntentoQueCierra = 4;
}

Tdlgacceso1::Tdlgacceso1(QWidget* parent) : DialogoAcceso(parent)
{
    setWindowTitle(QStringLiteral("Acceso a gestión de usuarios"));
    connect(entrar, &QPushButton::clicked, this, &Tdlgacceso1::entrarClick);
    connect(cancelar, &QPushButton::clicked, this, &Tdlgacceso1::cancelarClick);
}

void Tdlgacceso1::showEvent(QShowEvent* event)
{
    DialogoAcceso::showEvent(event);
    m_intentos = 1;
    usuario->setFocus(Qt::OtherFocusReason);
}

void Tdlgacceso1::entrarClick()
{
    Identificacion identificacion;
    if (!consulta([&] { identificacion = compruebaAdministrador(usuarios(), usuario->text(), clave->text()); }))
        return;
    switch (identificacion.resultado) {
    case ResultadoClave::UsuarioDesconocido:
        mensajeAviso(QStringLiteral(" Este usuario no existe "));
        vuelveA(usuario);
        return;
    case ResultadoClave::Incorrecta:
        mensajeAviso(QStringLiteral("Clave no válida"));
        // Unknown users and a consulta that returns false do not count. The counter starts at 1,
        // so two wrong passwords give 2 and 3, and the third gives 4, which closes the gate.
        if (++m_intentos < kIntentoQueCierra)
            vuelveA(clave);
        else
            reject();
        return;
    case ResultadoClave::Correcta:
        sesion().opcionactual = Tbrwusuarios::tituloOpcion();
        // accept() hides the gate, but exec() returns only after this slot does, so the gate still
        // exists while the list is opened.
        accept();
        abrirbrowse<Tbrwusuarios>();
        return;
    }
}

void Tdlgacceso1::cancelarClick() { reject(); }

void abrirGestionUsuarios(QWidget* parent)
{
    const PromptAnswer nombre =
        pideTexto(QStringLiteral("Pumbrel 2014 - Acceso a gestión de usuarios."), QStringLiteral("Nombre de usuario"));
    if (!nombre.accepted || nombre.text != kUsuarioAdministrador)
        return;
    Tdlgacceso1 gate(parent);
    gate.exec();
}
