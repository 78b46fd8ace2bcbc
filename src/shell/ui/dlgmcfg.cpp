/*
 * Fills its edits from a fresh read of the stored settings when the program shows the dialog, and
 * hands them back when the base class asks whether it may close. Nothing is kept between the two
 * steps, so the edits are the only working copy.
 */
#include "shell/ui/dlgmcfg.h"

#include "shell/configuracion_adicional.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

Tdlgmcfg::Tdlgmcfg(QWidget *parent) : TWndDatos(parent) {
    setWindowTitle(QStringLiteral("Configuración adicional"));
    cancelar()->setText(QStringLiteral("Cerrar"));

    vnombre = new QLineEdit(this);
    vnombre->setObjectName(QStringLiteral("vnombre"));
    vfichero = new QLineEdit(this);
    vfichero->setObjectName(QStringLiteral("vfichero"));
    vpassword = new QLineEdit(this);
    vpassword->setObjectName(QStringLiteral("vpassword"));
    vpassword->setMaxLength(6);
    vpassword->setEchoMode(QLineEdit::Password);

    auto *campos = new QFormLayout();
    campos->addRow(QStringLiteral("Nombre ordenante remesa"), vnombre);
    campos->addRow(QStringLiteral("Nombre fichero remesa"), vfichero);
    campos->addRow(QStringLiteral("Clave borrado datos"), vpassword);
    body()->addLayout(campos);
}

void Tdlgmcfg::showEvent(QShowEvent *event) {
    TWndDatos::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; reloading then would discard what was typed.
    if (!event->spontaneous())
        FormShow();
}

void Tdlgmcfg::FormShow() {
    const ConfiguracionAdicional configuracion = ConfiguracionAdicional::lee();
    vnombre->setText(configuracion.nombreOrdenante);
    vfichero->setText(configuracion.nombreFichero);
    // Removes what an earlier showing left typed, so that it is not passed on again at the next
    // close.
    vpassword->clear();
    vnombre->setFocus(Qt::OtherFocusReason);
}

bool Tdlgmcfg::FormCloseQuery(bool aceptado) {
    Q_UNUSED(aceptado);
    FormClose();
    return true;
}

void Tdlgmcfg::FormClose() {
    ConfiguracionAdicional{vnombre->text(), vfichero->text()}.guarda(vpassword->text());
}
