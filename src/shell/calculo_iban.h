#pragma once

#include <QStringList>

namespace engine {
class Table;
}

// Stores in every student with a bank entity the check digits of the account (field Ibann), from
// the first row to the last. A student whose account is all digits but cannot be collected from
// (wrong control digits, say) keeps its field as it was: digits made from a wrong account would
// look like a checked one. The students left so, as "code name: why", are returned for the office. An engine error (a row locked by
// another desktop) stops the run and is thrown; the rows already done keep their digits.
QStringList calculaIbanAlumnos(engine::Table& alumnos);
