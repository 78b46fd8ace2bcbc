#include "receipts/opciones_recibo.h"

QString conceptoDelMes(const QDate& fecha)
{
    static const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                                         "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    const QString inicio = QStringLiteral("CUOTA MES DE ");
    return fecha.isValid() ? inicio + QString::fromLatin1(kMeses[fecha.month() - 1]) : inicio;
}
