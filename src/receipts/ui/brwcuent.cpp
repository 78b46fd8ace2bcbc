/*
 * Lists the ledger accounts and opens their dialog on the table's current row. New and edited
 * accounts share that path: haceNuevo only appends a row before calling abreFicha.
 */
#include "receipts/ui/brwcuent.h"

#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"
#include "receipts/ui/dlgcuent.h"

Tbrwcuent::Tbrwcuent(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Cuentas"));
    // The code order names no index and so uses the table's own order; the name order needs the
    // index INOMBRE to exist.
    configura(dm1()->dataSource(QStringLiteral("dscta")),
              {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 100, true, {}},
               {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 260, true, {}}},
              {{QStringLiteral("Código "), QString(), false, QStringLiteral("CODIGO")},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("NOMBRE")}});
    preparaApertura();
}

// The account's code is typed in the dialog: the row starts empty.
void Tbrwcuent::haceNuevo()
{
    table()->append();
    abreFicha();
}

void Tbrwcuent::abreFicha() { abrirficha<Tdlgcuent>(); }

void Tbrwcuent::guardaSeleccion() { sesion().cuentaseleccionada = table()->field(QStringLiteral("CODIGO")).asString(); }
