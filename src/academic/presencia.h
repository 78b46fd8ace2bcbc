#pragma once

#include <QDate>

namespace engine {
class Table;
}

// The attendance register, kept day by day: one row per student present (the same student may be
// entered twice on one day; nothing refuses it).
namespace presencia {

// Shows the rows of `dia` only, standing on the first; the register must be on its primary order.
void muestraDia(engine::Table& pres, const QDate& dia);
// Appends a row for `dia` (the day the window shows, not necessarily today), left in insert mode.
void anotaDia(engine::Table& pres, const QDate& dia);

} // namespace presencia
