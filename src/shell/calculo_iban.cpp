/*
 * Walks the whole students table and stores each account's IBAN digits, collecting the accounts it
 * refuses. It leaves the table past its last row.
 */
#include "shell/calculo_iban.h"

#include "data/helpers_cuentas.h"
#include "engine/table.h"

QStringList calculaIbanAlumnos(engine::Table& alumnos)
{
    const auto texto = [&alumnos](const char* campo) { return alumnos.field(QString::fromLatin1(campo)).asString(); };
    QStringList cuentasErroneas;
    for (alumnos.first(); !alumnos.eof(); alumnos.next()) {
        const CuentaBancaria cuenta{texto("ENTIDAD"), texto("OFICINA"), texto("DC"), texto("CCC")};
        if (cuenta.entidad.trimmed().isEmpty())
            continue;
        const QString digitos = digitosIban(cuenta.entidad, cuenta.oficina, cuenta.dc, cuenta.cuenta);
        // An account that yields no digits is not reported: its problem stays empty, so the code
        // below stores an empty Ibann. Only accounts with digits are examined further.
        const QString problema = digitos.isEmpty() ? QString() : problemaCuenta(cuenta);
        if (!problema.isEmpty()) {
            cuentasErroneas << texto("Codigo").trimmed() + QLatin1Char(' ') + texto("Nombre").trimmed() +
                                   QStringLiteral(": ") + problema;
            continue;
        }
        alumnos.edit();
        alumnos.field(QStringLiteral("Ibann")).setValue(digitos);
        alumnos.post();
    }
    return cuentasErroneas;
}
