#pragma once

// Registers the windows of the cash book and the back office by class name, for the main
// window's commands: "Tbrwcaixa" ("Movimientos de caja").
void registraVentanasBackoffice();
