#pragma once

#include <QVariant>

// Picking a row of a browser that another part of the program registers by class name: each
// clears its selection variable, opens the browser in pick mode through the window registry and
// gives what was picked, or a null value when nothing was (or the browser is not registered).
namespace eleccion {

QVariant alumno();         // "Tbrwalum": the student's code (alumnoseleccionado)
QVariant formaPago();      // "Tbrwfpag": the payment method's code (formapagoseleccionada)
QVariant profesor();       // "Tbrwprof": the teacher's code (profesorseleccionado)
QVariant cuentaContable(); // "Tbrwcuent": the ledger account's code (cuentaseleccionada)
QVariant grupo();          // "Tbrwgrupos": the group's number (gruposeleccionado)
// "Tbrwbancb": the entity code of the academy's bank picked (bancoseleccionado; the bank list's
// dataset stays on the picked row).
QVariant bancoRemesa();
QVariant proveedor();   // "Tbrwprov": the supplier's code (proveedorseleccionado)
QVariant grupoGastos(); // "Tbrwcongi": the expense group's code (conceptoseleccionado)
QVariant familia();     // "Tbrwfam": the family's code (familiaseleccionada)
QVariant articulo();    // "Tbrwart": the article's reference (articuloseleccionado)
QVariant informe();     // "Tbrwreport": the template's file name (informeseleccionado)
QVariant informeDeBiblioteca(); // "Tbrwrepor": the same, from the folder's library

} // namespace eleccion
