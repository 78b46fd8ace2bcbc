/*
 * Works out the space an entry saves; one that grew, say from 100 to 120 bytes, gives -20, clamped
 * to 0.
 */
#include "backup/entrada_zip.h"

#include <algorithm>
#include <cmath>

int ratioCompresion(qint64 comprimido, qint64 tamano)
{
    if (tamano <= 0)
        return 100;
    const auto porcentaje = static_cast<int>(std::llround(static_cast<double>(comprimido) * 100.0 / tamano));
    return std::clamp(100 - porcentaje, 0, 100);
}
