#pragma once

// Hooks the calculated fields of the course module to their rules: the student fee
// (cuota_alumno.h) and the document totals, article prices and cash-book account names
// (totales_documento.h). Call once at start-up; the rules apply to every course module created
// afterwards, and to the one open now.
void registerCalcRules();
