#pragma once

#include <QString>

namespace engine {
class Cursor;
}

// The template a receipt of the receipt list prints with, by what the receipt is: one that
// invoices delivery notes (Albaran "S") the company parameter PfacturaA; a monthly one (Diario
// "M") the parameter Precibo; any other (daily) the fixed "recibos rejilla a4.qr2" when it prints
// alone, the parameter Precibo1 when several print one after another. Empty: nothing to print (a
// parameter left empty names no template).
enum class CuantosRecibos { Uno, Varios };

QString plantillaRecibo(engine::Cursor& params, const QString& albaran, const QString& diario, CuantosRecibos cuantos);

// The fixed template of a daily receipt printed alone.
inline QString plantillaReciboDiario() { return QStringLiteral("recibos rejilla a4.qr2"); }
