/*
 * Asks for user and key before the program starts work, and gives the caller a single result.
 * Whichever way the dialog is closed, control passes through done(), which runs FormCloseQuery for
 * an accepted dialog and may keep it open. The outcome is kept in m_resultado, which
 * abrirControlAcceso reads once exec() returns.
 */
#include "shell/ui/dlgacceso.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "shell/acceso_usuarios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tdlgacceso::Tdlgacceso(QWidget* parent) : DialogoAcceso(parent)
{
    setWindowTitle(QStringLiteral("Pumbrel. Control de acceso a la aplicación."));
    auto* proteccion = new QHBoxLayout();
    auto* dibujo = new QLabel(this);
    dibujo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* titulo = new QLabel(QStringLiteral("PROTECCIÓN DE DATOS"), this);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    proteccion->addWidget(dibujo);
    proteccion->addWidget(titulo, 1);
    cabecera()->addLayout(proteccion);

    // accept() calls done(), so the key is checked there and needs no slot of its own.
    connect(entrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &Tdlgacceso::cancelarClick);
}

void Tdlgacceso::cancelarClick() { reject(); }

// True means that the dialog may close, not that the login succeeded; m_resultado tells that. An
// engine error or an unknown user keeps it open.
bool Tdlgacceso::FormCloseQuery()
{
    Identificacion identificacion;
    if (!consulta([&] { identificacion = compruebaClave(usuarios(), usuario->text(), clave->text()); }))
        return false;
    switch (identificacion.resultado) {
    case ResultadoClave::UsuarioDesconocido:
        mensajeAviso(QStringLiteral(" Este usuario no existe "));
        vuelveA(usuario);
        return false;
    case ResultadoClave::Incorrecta:
        mensajeAviso(QStringLiteral(" La clave introducida no es correcta "));
        // A wrong key closes the dialog at the first try, unlike an unknown name, which can be
        // corrected.
        m_resultado = Resultado::FinPrograma;
        return true;
    case ResultadoClave::Correcta:
        // The session gets its user only here, after a correct key.
        sesion().usuarioactual = identificacion.codigo;
        m_resultado = Resultado::Aceptado;
        return true;
    }
    return false;
}

// Overridden because the buttons, Escape and the window's close button all end here.
void Tdlgacceso::done(int result)
{
    if (result == QDialog::Accepted && !FormCloseQuery())
        return;
    if (result != QDialog::Accepted)
        m_resultado = Resultado::FinPrograma;
    // The final code comes from m_resultado, not from the argument: after a wrong key the dialog
    // was accepted, yet it ends as Rejected.
    QDialog::done(m_resultado == Resultado::Aceptado ? QDialog::Accepted : QDialog::Rejected);
}

Tdlgacceso::Resultado abrirControlAcceso(QWidget* parent)
{
    Tdlgacceso dialogo(parent);
    dialogo.exec();
    return dialogo.resultado();
}
