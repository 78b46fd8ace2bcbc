#pragma once

// Hooks the calculated fields of the course module to their rules: the student fee
// (cuota_alumno.h) and the document totals, article prices and cash-book account names
// (totales_documento.h). Call once at start-up; the rules apply to every course module created
// afterwards, and to the one open now.
void registerCalcRules();

struct TiposIva;
// The company's VAT rates, from the course module's parameters row, without moving it (none while
// no course is open).
TiposIva tiposIvaEmpresa();
