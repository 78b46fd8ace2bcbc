#include "data/helpers_numeros.h"

#include "data/helpers_texto.h"

#include <QRandomGenerator>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Adds one to a whole number written in decimal digits ("" counts as 0).
void incrementDigits(std::string &digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

double redondea(double x, int n) {
    n = std::clamp(n, 0, 4);
    if (x == 0 || !std::isfinite(x))
        return x == 0 ? 0.0 : x;

    // The shortest text that reads back as x, e.g. "-1.005e+00": its digits are what the user typed.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    std::string_view text(buffer, written.ptr - buffer);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t exponentMark = text.find('e');
    std::string digits;
    for (char c : text.substr(0, exponentMark)) {
        if (c != '.')
            digits += c;
    }
    const int exponent = std::stoi(std::string(text.substr(exponentMark + 1)));

    // x = 0.d1d2d3... * 10^(exponent + 1); the digits kept are those down to the n-th decimal.
    const int kept = exponent + 1 + n;
    if (kept >= int(digits.size()))
        return x;
    if (kept < 0)
        return 0.0;
    std::string rounded = digits.substr(0, kept);
    if (digits[kept] >= '5')
        incrementDigits(rounded);
    if (rounded.empty())
        return 0.0;
    rounded += "e-" + std::to_string(n);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return negative ? -result : result;
}

int modulo97(const QString &digitos) {
    if (!esnumerico(digitos))
        return -1;
    qint64 remainder = 0;
    for (qsizetype start = 0; start < digitos.size(); start += 6) {
        remainder = (QString::number(remainder) + digitos.mid(start, 6)).toLongLong() % 97;
    }
    return int(remainder);
}

int aleatorio(int a, int b) {
    const auto [lowest, highest] = std::minmax(a, b);
    return int(QRandomGenerator::global()->bounded(qint64(lowest), qint64(highest) + 1));
}
