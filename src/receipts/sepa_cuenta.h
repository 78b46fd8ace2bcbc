#pragma once

#include <QString>

// A Spanish bank account as the tables keep it, in its four parts.
struct CuentaBancaria {
    QString entidad;
    QString oficina;
    QString dc;
    QString cuenta;
};

inline const QString kDatosBancariosIncorrectos = QStringLiteral("Datos bancarios no son correctos");

// True when the two control digits agree with the entity, office and account (weights 1, 2, 4, 8, 5,
// 10, 9, 7, 3, 6 modulo 11, the first digit over "00" + entity + office, the second over the account).
bool digitosControlCorrectos(const CuentaBancaria &cuenta);

// True when no account is given: the entity or the account is empty or all zeros.
bool cuentaVacia(const CuentaBancaria &cuenta);

// The IBAN in its compact form, "ES9121000418450200051332", computed from the four parts (a stored IBAN
// check may be stale, so it is never read); empty when the account fails a check: parts not all digits
// or too long, entity "0000" or account all zeros, wrong control digits.
QString ibanCuenta(const CuentaBancaria &cuenta);
