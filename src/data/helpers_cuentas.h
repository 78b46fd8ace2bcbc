#pragma once

#include <QString>

// Spanish IBAN of a bank account given by its parts, e.g. "IBAN ES91 2100 0418 4502 0005 1332". Short parts
// are padded with zeros; empty text when a part is not all digits or too long (entity 4, office 4,
// control digits 2, account 10), or when the entity or the account is missing.
QString calculaiban(const QString &entidad, const QString &oficina, const QString &dc, const QString &cuenta);

// Accounting subaccount of a pupil: "43" and the pupil's code padded with zeros to the length of the cash
// account (longitudCaja), e.g. code 123 with a 9-digit cash account -> "430000123".
QString subcuentaalumno(const QString &codigo, int longitudCaja);
