/*
 * Turns libzip's method numbers into display names and tells folder entries by the last character
 * of their stored name.
 */
#include "backup/zip_comun.h"

#include <zip.h>

QString nombreMetodo(int metodo)
{
    switch (metodo) {
    case ZIP_CM_STORE: return QStringLiteral("Stored");
    case ZIP_CM_DEFLATE: return QStringLiteral("Deflate");
    case ZIP_CM_DEFLATE64: return QStringLiteral("Deflate64");
    case ZIP_CM_BZIP2: return QStringLiteral("BZip2");
    case ZIP_CM_LZMA: return QStringLiteral("LZMA");
    case ZIP_CM_XZ: return QStringLiteral("XZ");
    // A number with no case above comes back as its decimal digits.
    default: return QString::number(metodo);
    }
}

bool esCarpetaZip(const QString &nombre)
{
    return nombre.endsWith(QLatin1Char('/')) || nombre.endsWith(QLatin1Char('\\'));
}
