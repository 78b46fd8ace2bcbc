/*
 * Loads the icon from Qt resources: "carnet" gives ":/iconos/carnet.svg".
 */
#include "framework/iconos.h"

QIcon iconoPropio(const QString& nombre) { return QIcon(QStringLiteral(":/iconos/%1.svg").arg(nombre)); }
