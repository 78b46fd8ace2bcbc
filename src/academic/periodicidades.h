#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Fee periodicities, numbered as in the student record; each price list has one cash price and
// one direct-debit price per periodicity.
inline constexpr int kPeriodicidades = 6;

// "Mensual", "Bi Mensual", "Trimestral", "Semestral", "Anual", "Semanal" for 1 to 6; empty for
// any other number.
QString nombrePeriodicidad(int numero);

// The months of the school year as the student record names its flags, October first.
const QStringList& mesesEscolares();

// The month flags a periodicity sets, "S" or "N" for each month of mesesEscolares(); none for the
// periodicities that leave the months as they are ("Bi Mensual", "Semanal") and for an unknown one.
std::optional<QStringList> mesesDePeriodicidad(int numero);
