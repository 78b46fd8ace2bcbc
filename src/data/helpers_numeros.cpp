#include "data/helpers_numeros.h"

#include "data/helpers_texto.h"

#include <QLocale>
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

// The decimal text of a finite x rounded half away from zero to n decimals (0..4).
std::string textoRedondeado(double x, int n) {
    // The shortest text that reads back as x, e.g. "-1.005e+00": its digits are what the user typed.
    std::string digits;
    int exponent = 0;
    bool negative = false;
    if (x != 0) {
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
        std::string_view text(buffer, written.ptr - buffer);
        negative = text.front() == '-';
        if (negative)
            text.remove_prefix(1);
        const std::size_t exponentMark = text.find('e');
        for (char c : text.substr(0, exponentMark)) {
            if (c != '.')
                digits += c;
        }
        exponent = std::stoi(std::string(text.substr(exponentMark + 1)));
    }

    // x = 0.d1d2d3... * 10^(exponent + 1); the digits kept are those down to the n-th decimal, as
    // a whole number of 10^-n.
    const int kept = exponent + 1 + n;
    std::string rounded;
    if (digits.empty() || kept < 0) {
        // Nothing reaches the n-th decimal.
    } else if (kept >= int(digits.size())) {
        rounded = digits + std::string(kept - digits.size(), '0');
    } else {
        rounded = digits.substr(0, kept);
        if (digits[kept] >= '5')
            incrementDigits(rounded);
    }
    if (rounded.find_first_not_of('0') == std::string::npos)
        negative = false; // no negative zero
    if (int(rounded.size()) <= n)
        rounded.insert(0, n + 1 - rounded.size(), '0');
    if (n > 0)
        rounded.insert(rounded.size() - n, 1, '.');
    if (negative)
        rounded.insert(0, 1, '-');
    return rounded;
}

} // namespace

QString redondeaTexto(double x, int n) {
    if (!std::isfinite(x))
        return QString::number(x);
    const std::string text = textoRedondeado(x, std::clamp(n, 0, 4));
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

double redondea(double x, int n) {
    if (!std::isfinite(x))
        return x;
    const std::string text = textoRedondeado(x, std::clamp(n, 0, 4));
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::optional<double> numeroTecleado(const QString &texto) {
    QString plano = texto.trimmed();
    plano.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double valor = c.toDouble(plano, &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

int modulo97(const QString &digitos) {
    if (!esnumerico(digitos))
        return -1;
    // Digit by digit: the remainder of the number so far, times ten, plus the next digit.
    int remainder = 0;
    for (QChar c : digitos)
        remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
    return remainder;
}

int aleatorio(int a, int b) {
    const auto [lowest, highest] = std::minmax(a, b);
    return int(QRandomGenerator::global()->bounded(qint64(lowest), qint64(highest) + 1));
}

QString importeEnTexto(double x) { return QLocale(QLocale::Spanish, QLocale::Spain).toString(redondea(x, 2), 'f', 2); }
