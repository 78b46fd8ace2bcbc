/*
 * Builds the button pair that the dialogs share. The box is a child of the dialog, which deletes
 * it; the caller still has to put it in a layout.
 */
#include "printing/diseno/botones_dialogo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace printing::diseno {

QDialogButtonBox* botonesAceptarCancelar(QDialog* dialogo)
{
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // accept() is virtual, so a dialog's own override runs here.
    QObject::connect(botones, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botones;
}

} // namespace printing::diseno
