#pragma once

#include <QString>

// A Spanish bank account as the tables keep it, in its four parts.
struct CuentaBancaria {
    QString entidad;
    QString oficina;
    QString dc;
    QString cuenta;

    // Whether no part holds anything but blanks.
    bool vacia() const;
};

// Spanish IBAN of a bank account given by its parts, e.g. "IBAN ES91 2100 0418 4502 0005 1332". Short parts
// are padded with zeros; empty text when a part is not all digits or too long (entity 4, office 4,
// control digits 2, account 10), or when the entity or the account is missing.
QString calculaiban(const QString &entidad, const QString &oficina, const QString &dc, const QString &cuenta);

// The two IBAN check digits of a Spanish account: characters 8 and 9 of the text calculaiban
// gives ("IBAN ES91 ..." gives "91"); empty when the bank data are not all digits.
QString digitosIban(const QString &entidad, const QString &oficina, const QString &dc, const QString &cuenta);

// True when the two control digits agree with the entity, office and account (weights 1, 2, 4, 8, 5,
// 10, 9, 7, 3, 6 modulo 11, the first digit over "00" + entity + office, the second over the account).
bool digitosControlCorrectos(const CuentaBancaria &cuenta);

// Why a bank can not collect from this account, as the end of a sentence for the user ("los dígitos
// de control (DC) no corresponden ..."); empty when it can. Blanks around the parts do not count and
// short parts are padded with zeros; entity "0000", an account of zeros, a missing entity, account or
// control digits, parts that are not digits or too long, and wrong control digits are refused.
QString problemaCuenta(const CuentaBancaria &cuenta);

// What the office is told of an account that fails problemaCuenta.
inline const QString kDatosBancariosIncorrectos = QStringLiteral("Datos bancarios no son correctos");

// The same with the problem: "Datos bancarios no son correctos: los dígitos de control ..."; empty
// when the account has none.
QString avisoCuentaIncorrecta(const CuentaBancaria &cuenta);

// Accounting subaccount of a pupil: "43" and the pupil's code padded with zeros to the length of the cash
// account (longitudCaja), e.g. code 123 with a 9-digit cash account -> "430000123".
QString subcuentaalumno(const QString &codigo, int longitudCaja);
