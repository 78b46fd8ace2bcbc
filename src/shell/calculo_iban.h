#pragma once

#include <QString>

namespace engine {
class Table;
}

// The two IBAN check digits of a Spanish account: characters 8 and 9 of the text calculaiban
// gives ("IBAN ES91 ..." gives "91"); empty when the bank data are not all digits.
QString digitosIban(const QString& entidad, const QString& oficina, const QString& dc, const QString& cuenta);

// Stores in every student with a bank entity the check digits of the account (field Ibann), from
// the first row to the last. An engine error (a row locked by another desktop) stops the run and
// is thrown; the rows already done keep their digits.
void calculaIbanAlumnos(engine::Table& alumnos);
