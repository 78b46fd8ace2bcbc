#pragma once

#include <QString>

// Fee periodicities, numbered as in the student record; each price list has one cash price and
// one direct-debit price per periodicity.
inline constexpr int kPeriodicidades = 6;

// "Mensual", "Bi Mensual", "Trimestral", "Semestral", "Anual", "Semanal" for 1 to 6; empty for
// any other number.
QString nombrePeriodicidad(int numero);
