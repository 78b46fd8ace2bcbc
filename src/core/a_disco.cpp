/*
 * Flushes Qt's buffer before fsync, which covers only what the system already holds.
 */
#include "core/a_disco.h"

#include <QFile>

#include <unistd.h>

bool aDisco(QFile &abierto) {
    return abierto.flush() && ::fsync(abierto.handle()) == 0;
}

bool aDisco(const QString &ruta) {
    QFile fichero(ruta);
    return fichero.open(QIODevice::ReadOnly) && aDisco(fichero);
}
