#pragma once

class QDialog;
class QDialogButtonBox;

namespace printing::diseno {

// "Aceptar" and "Cancelar" for a dialog, bound to its accept() (which may refuse) and reject().
QDialogButtonBox* botonesAceptarCancelar(QDialog* dialogo);

} // namespace printing::diseno
