#pragma once

#include <QString>

#include <optional>

namespace engine {
class Database;
class Table;
} // namespace engine

// The account of a cash-book row: what goes into Cuenta and the name shown beside it.
struct CuentaCaja {
    QString cuenta;
    QString nombre;
};

// The length of the company's cash ledger account (PARAMS.DB CAJA), which fixes the length of the
// students' sub-accounts; 0 when the course has no parameters.
int longitudCuentaCaja(engine::Database& curso);

// A ledger account typed in a row of kind "C": the account of cuentas.DB with that code.
std::optional<CuentaCaja> cuentaContableCaja(engine::Table& cuentas, const QString& texto);

// A student typed in a row of kind "A", as the bare student code ("123") or as the student's
// sub-account ("430000123"): the student's sub-account (subcuentaalumno with `longitudCaja`) and
// name. Either way the row stores the sub-account, which is what the grid's account name and the
// accounting export read. The bare code is tried first.
std::optional<CuentaCaja> cuentaAlumnoCaja(engine::Table& alumnos, const QString& texto, int longitudCaja);
