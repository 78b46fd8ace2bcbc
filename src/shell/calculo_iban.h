#pragma once

#include <QString>

namespace engine {
class Table;
}

// Stores in every student with a bank entity the check digits of the account (field Ibann), from
// the first row to the last. An engine error (a row locked by another desktop) stops the run and
// is thrown; the rows already done keep their digits.
void calculaIbanAlumnos(engine::Table& alumnos);
