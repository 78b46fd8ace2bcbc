#pragma once

#include <QStringView>

#include <optional>

// The cash desk's peseta-euro converter, at the fixed rate of the euro's introduction. Roundings
// go to the nearest value, halves to even.
namespace conversor_pesetas {

inline constexpr double kPesetasPorEuro = 166.386;

// An amount as the office types it, Spanish style ("1.000", "1000", "6,01", "-2"): points only
// between groups of three digits; a blank text is 0, and a text that is not such an amount is
// nothing ("6.01" among them, which is no amount in Spanish).
std::optional<double> leeImporte(QStringView texto);

// Euros in pesetas, a whole number.
double aPesetas(double euros);
// Pesetas in euros, with two decimals.
double aEuros(double pesetas);
// What to give back of an amount in euros paid in euros and pesetas (negative when short), two
// decimals.
double cambio(double aCobrarEuros, double entregadoEuros, double entregadoPesetas);

// The same over typed texts: a text that cannot be read converts to 0.
double aPesetas(QStringView euros);
double aEuros(QStringView pesetas);
double cambio(QStringView aCobrarEuros, QStringView entregadoEuros, QStringView entregadoPesetas);

} // namespace conversor_pesetas
