/*
 * Converts typed text to a finite number; "3,5" and "3.5" both give 3.5.
 */
#include "academic/filtro_profesor.h"

#include <cmath>

double profesorDelFiltro(const QString& texto)
{
    QString numero = texto.trimmed();
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    return ok && std::isfinite(valor) ? valor : 0.0;
}
