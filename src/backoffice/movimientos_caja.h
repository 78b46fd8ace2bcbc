#pragma once

#include <QDate>
#include <QString>

namespace engine {
class Table;
}

// The cash-book rows the office enters by hand, day by day, and their posted flag.

// Appends a movement of the day: Fecha the day, Tipocta "C" (a ledger account), Cuenta empty,
// payment method 1 and not yet posted (Contabil "N"). `caixa` is left inserting it.
void nuevoMovimientoCaja(engine::Table& caixa, const QDate& dia);

// Contabil "S": the row was posted to the accounting package. Anything else, empty included,
// is not posted.
bool movimientoContabilizado(const QString& contabil);

// Flags the current row as posted when it is not, and as not posted when it is, and posts it.
// An engine error leaves the row as it was (not in edit) and goes on to the caller.
void cambiaEstadoContable(engine::Table& caixa);
