#pragma once

// Registers the browsers of payment methods, ledger accounts and the academy's banks by class
// name, for the main window's commands and for picking. Dialogs that ask for a bank clear
// bancoseleccionado, open "Tbrwbancb" to pick and read entidadseleccionada and
// bancoseleccionado afterwards. Also the receipt generation dialog "Tdlggenrecibo", the pending
// charges "Tbrwpena" ("Cobros pendientes"), the receipt record "Tdlgreci", which opens on the
// receipt the receipt dataset is inserting, and the receipt listings "Tdlgrecicli" ("Recibos -
// Alumnos") and "Tdlgrecialuacti" ("Recibos - Alumnos - Actividades") that the predefined listings
// open by their codes "recialu" and "recialuacti", and the deletion of a range of receipts
// "Tdlgborrarrecibos"; the upkeep of remittances "Tbrwremesaa" ("Mantenimiento de remesas a
// alumnos") the bank returns "Tdlgdevol1" ("Devolución de remesas"), and the invoicing of the students'
// delivery notes "Tdlgfacauto" ("Facturar albaranes alumnos"), and the peseta-euro converter "Tfeuro"
// that F1 opens.
void registraVentanasCobros();
