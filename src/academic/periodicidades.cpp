#include "academic/periodicidades.h"

#include <array>

QString nombrePeriodicidad(int numero)
{
    static const std::array<const char*, kPeriodicidades> nombres = {"Mensual", "Bi Mensual", "Trimestral",
                                                                    "Semestral", "Anual",     "Semanal"};
    if (numero < 1 || numero > kPeriodicidades)
        return {};
    return QString::fromLatin1(nombres[numero - 1]);
}
