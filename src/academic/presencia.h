#pragma once

#include <QDate>

namespace engine {
class Table;
}

// The attendance register, kept day by day: one row per student present (the same student may be
// entered twice on one day; nothing refuses it).
namespace presencia {

// Shows the rows of `dia` only, in the register's own order, standing on the first.
void muestraDia(engine::Table& pres, const QDate& dia);
// Appends a row for `dia` (the day the window shows, not necessarily today), left in insert mode.
void anotaDia(engine::Table& pres, const QDate& dia);

} // namespace presencia
