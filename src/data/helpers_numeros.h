#pragma once

#include <QString>

#include <optional>

// Rounds to n decimals (n limited to 0..4) half away from zero, as a person does on the number as written:
// the decimal text of x is rounded, not its binary value, so 2.675 gives 2.68 and 1.005 gives 1.01.
double redondea(double x, int n);
// The same rounding as decimal text with exactly n decimals ("2.68", "-1.01", "0.00"): its digits are
// the ones chosen, where printing the rounded double again may show its binary value instead (from
// about 10^13 on, 500000000000000.2 is held as ...0.1875). Infinity and NaN as QString::number.
QString redondeaTexto(double x, int n);

// An amount in euros as the office reads it in a message: "1.234,50".
QString importeEnTexto(double x);

// A number typed by a person: a decimal comma (or point), an optional sign, no thousands separators,
// blanks around it allowed ("12,555", "-3", " 20 "). Empty for an empty text, for anything else and
// for infinities.
std::optional<double> numeroTecleado(const QString &texto);

// Remainder modulo 97 of a number of any length given as its digits (0 for the empty text, -1 when a
// character is not a digit), taken six digits at a time.
int modulo97(const QString &digitos);

// A random whole number from a to b, both included.
int aleatorio(int a, int b);
