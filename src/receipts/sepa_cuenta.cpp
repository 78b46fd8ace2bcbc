#include "receipts/sepa_cuenta.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"

QString ibanCuenta(const CuentaBancaria &cuenta) {
    if (!problemaCuenta(cuenta).isEmpty())
        return {};
    QString iban = calculaiban(cuenta.entidad.trimmed(), cuenta.oficina.trimmed(), cuenta.dc.trimmed(),
                               cuenta.cuenta.trimmed());
    iban.remove(QStringLiteral("IBAN ")).remove(u' ');
    // The same check a bank makes on receipt: the country and check digits moved behind the account.
    const QString reordenado = iban.mid(4) + letrasanumeros(iban.left(2)) + iban.mid(2, 2);
    return modulo97(reordenado) == 1 ? iban : QString();
}
