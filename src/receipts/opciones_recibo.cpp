/*
 * Turns a date into its Spanish month name and the receipts' concept text.
 */
#include "receipts/opciones_recibo.h"

QString mesEnMayusculas(const QDate& fecha)
{
    static const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                                         "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    return fecha.isValid() ? QString::fromLatin1(kMeses[fecha.month() - 1]) : QString();
}

// An invalid date leaves the fixed words with no month after them.
QString conceptoDelMes(const QDate& fecha) { return QStringLiteral("CUOTA MES DE ") + mesEnMayusculas(fecha); }
