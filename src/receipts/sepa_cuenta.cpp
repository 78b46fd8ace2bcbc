#include "receipts/sepa_cuenta.h"

#include "data/helpers_cuentas.h"
#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"

#include <array>

namespace {

int digitoControl(const QString &diezDigitos) {
    static constexpr std::array<int, 10> pesos{1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += diezDigitos.at(i).digitValue() * pesos[i];
    const int digito = 11 - suma % 11;
    return digito == 11 ? 0 : digito == 10 ? 1 : digito;
}

CuentaBancaria sinBlancos(const CuentaBancaria &cuenta) {
    return {cuenta.entidad.trimmed(), cuenta.oficina.trimmed(), cuenta.dc.trimmed(), cuenta.cuenta.trimmed()};
}

bool soloCeros(const QString &digitos) {
    return digitos.count(u'0') == digitos.size();
}

} // namespace

bool digitosControlCorrectos(const CuentaBancaria &cuenta) {
    const CuentaBancaria c = sinBlancos(cuenta);
    if (!esnumerico(c.entidad + c.oficina + c.dc + c.cuenta) || c.entidad.size() > 4 ||
        c.oficina.size() > 4 || c.dc.size() > 2 || c.cuenta.size() > 10)
        return false;
    const QString esperado = QString::number(digitoControl(QStringLiteral("00") + rellenaceros(c.entidad, 4) +
                                                           rellenaceros(c.oficina, 4))) +
                             QString::number(digitoControl(rellenaceros(c.cuenta, 10)));
    return rellenaceros(c.dc, 2) == esperado;
}

bool cuentaVacia(const CuentaBancaria &cuenta) {
    const CuentaBancaria c = sinBlancos(cuenta);
    return soloCeros(c.entidad) || soloCeros(c.cuenta);
}

QString ibanCuenta(const CuentaBancaria &cuenta) {
    const CuentaBancaria c = sinBlancos(cuenta);
    if (cuentaVacia(c) || !digitosControlCorrectos(c))
        return {};
    QString iban = calculaiban(c.entidad, c.oficina, c.dc, c.cuenta);
    iban.remove(QStringLiteral("IBAN ")).remove(u' ');
    // The same check a bank makes on receipt: the country and check digits moved behind the account.
    const QString reordenado = iban.mid(4) + letrasanumeros(iban.left(2)) + iban.mid(2, 2);
    return modulo97(reordenado) == 1 ? iban : QString();
}
