/*
 * Converts between pesetas and euros and works out change, with the text versions reading their
 * amounts through leeImporte before calling the numeric ones.
 */
#include "receipts/conversor_pesetas.h"

#include "data/helpers_numeros.h"

#include <QRegularExpression>

#include <cmath>

namespace conversor_pesetas {

namespace {

// Nearest whole number, halves to even (the default rounding mode of the floating-point unit).
double redondeoPar(double x) { return std::nearbyint(x); }

} // namespace

std::optional<double> leeImporte(QStringView texto)
{
    const QStringView limpio = texto.trimmed();
    if (limpio.isEmpty())
        return 0.0;
    // The groups are sign, whole part and decimals. "1.234,56" becomes "1234.56", and ",5" becomes
    // ".5"; "6.01" fails because a point needs three digits after it.
    static const QRegularExpression importe(QStringLiteral("^([-+]?)(\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(\\d*))?$"));
    const QRegularExpressionMatch partes = importe.match(limpio);
    // The pattern also matches a lone sign or comma, so at least one digit is required here.
    if (!partes.hasMatch() || (partes.capturedView(2).isEmpty() && partes.capturedView(3).isEmpty()))
        return std::nullopt;
    QString numero = partes.captured(1) + partes.captured(2).remove(QLatin1Char('.'));
    if (!partes.capturedView(3).isEmpty())
        numero += QLatin1Char('.') + partes.captured(3);
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

// 10 euros are 1663.86, which gives 1664 pesetas.
double aPesetas(double euros) { return redondeoPar(euros * kPesetasPorEuro); }

// Rounded as whole cents: 1000 pesetas are about 601.01 cents, so 6.01 euros.
double aEuros(double pesetas) { return redondeoPar(pesetas / kPesetasPorEuro * 100) / 100; }

double cambio(double aCobrarEuros, double entregadoEuros, double entregadoPesetas)
{
    // The pesetas are rounded to cents before adding: 1000 pesetas and 5 euros against 10 give
    // 1.01.
    return redondea(aEuros(entregadoPesetas) + entregadoEuros - aCobrarEuros, 2);
}

double aPesetas(QStringView euros)
{
    const std::optional<double> valor = leeImporte(euros);
    return valor ? aPesetas(*valor) : 0;
}

double aEuros(QStringView pesetas)
{
    const std::optional<double> valor = leeImporte(pesetas);
    return valor ? aEuros(*valor) : 0;
}

double cambio(QStringView aCobrarEuros, QStringView entregadoEuros, QStringView entregadoPesetas)
{
    const std::optional<double> aCobrar = leeImporte(aCobrarEuros);
    const std::optional<double> euros = leeImporte(entregadoEuros);
    const std::optional<double> pesetas = leeImporte(entregadoPesetas);
    // One unreadable text makes the result 0, the same as an exact payment; a blank one just
    // counts as 0.
    if (!aCobrar || !euros || !pesetas)
        return 0;
    return cambio(*aCobrar, *euros, *pesetas);
}

} // namespace conversor_pesetas
