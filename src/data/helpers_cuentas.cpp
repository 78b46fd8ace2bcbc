#include "data/helpers_cuentas.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"

QString calculaiban(const QString &entidad, const QString &oficina, const QString &dc,
                    const QString &cuenta) {
    if (entidad.isEmpty() || cuenta.isEmpty() || !esnumerico(entidad + oficina + dc + cuenta))
        return {};
    if (entidad.size() > 4 || oficina.size() > 4 || dc.size() > 2 || cuenta.size() > 10)
        return {};
    const QString ccc =
        rellenaceros(entidad, 4) + rellenaceros(oficina, 4) + rellenaceros(dc, 2) + rellenaceros(cuenta, 10);
    // "ES00" moved behind the account, with its letters as numbers.
    const int control = 98 - modulo97(ccc + letrasanumeros(QStringLiteral("ES")) + QStringLiteral("00"));
    QString iban = QStringLiteral("IBAN ES") + rellenaceros(QString::number(control), 2);
    for (qsizetype start = 0; start < ccc.size(); start += 4)
        iban += u' ' + ccc.mid(start, 4);
    return iban;
}

QString subcuentaalumno(const QString &codigo, int longitudCaja) {
    return QStringLiteral("43") + rellenaceros(codigo, longitudCaja - 2);
}
