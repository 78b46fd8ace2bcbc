#pragma once

// Registers the windows of the cash book and the back office by class name, for the main
// window's commands: "Tbrwcaixa" ("Movimientos de caja"), the purchase delivery notes "Tbrwcom"
// ("Albaranes de compra"), the cash report and closing
// "Tdlgcierrecaj" ("Cierre caja", which the predefined listings open by the code "cajas"), the
// stored balances "Tdlgcajasaldo" ("Editar saldos caja"), and the accounting link's
// "Tdlgparamconta" ("Parametros contables") and "Tdlgconta1" ("Traspaso de datos a Contaplus"),
// the suppliers "Tbrwprov" and expense groups "Tbrwcongi" (also to pick from), the purchase and
// expense invoices "Tbrwfrasprov" ("Compras y gastos"), the register's listings that the
// predefined listings open by the codes "frapro" and "gastos": "Tprovfras" ("Facturas de
// proveedores") and "Tgrupfrasdlg" ("Gastos por grupos"), and the family and article browsers
// "Tbrwfam" and "Tbrwart" ("Familias", "Articulos"), also to pick from.
void registraVentanasBackoffice();
