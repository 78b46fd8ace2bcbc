#pragma once

#include <QStringList>

namespace engine {
class CalcRow;
}
struct TiposIva;

// Hooks the calculated fields of the course module to their rules: the student fee
// (cuota_alumno.h) and the document totals, article prices and cash-book account names
// (totales_documento.h). Call once at start-up; the rules apply to every course module created
// afterwards, and to the one open now.
void registerCalcRules();

// The money fields a purchase invoice row of FRAPROV.db calculates, and the rule that fills them
// from the row's stored fields: the register's dataset and the queries over the register total
// their rows alike.
const QStringList &camposTotalesFacturaProveedor();
void totalesFacturaProveedor(engine::CalcRow &row);

// The company's VAT rates, from the course module's parameters row, without moving it (none while
// no course is open).
TiposIva tiposIvaEmpresa();
