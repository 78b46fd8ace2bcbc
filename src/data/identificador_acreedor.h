#pragma once

#include <QString>

// The SEPA creditor identifier of the academy: "ES", two check digits, the 3-digit business code
// (suffix) and the 9-character NIF, e.g. NIF "B85626240" with suffix "000" -> "ES77000B85626240".
struct IdentificadorAcreedor {
    QString identificador;
    QString error; // why there is none, in words for the user

    bool valido() const { return error.isEmpty(); }
};

// The NIF in capitals with only its letters and digits; an 11-character VAT form "ES" + NIF loses "ES".
QString normalizaNif(const QString &nif);

// The check digits cover the NIF followed by "ES00" (ISO 7064 MOD 97-10); the suffix is not part of
// them. The NIF must have 9 characters once normalised; the suffix up to 3 digits, "000" when empty.
IdentificadorAcreedor identificadorAcreedor(const QString &nif, const QString &sufijo);
