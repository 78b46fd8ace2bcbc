/*
 * Builds local file URLs into the help page, one per section; whether the file exists is not
 * checked.
 */
#include "shell/enlaces.h"

namespace {
QUrl seccion(const QString& carpetaPrograma, const QString& nombre)
{
    QUrl url = QUrl::fromLocalFile(ficheroAyuda(carpetaPrograma));
    // Set apart from the path, because fromLocalFile would take a "#" as part of the file name.
    url.setFragment(nombre);
    return url;
}
} // namespace

QString ficheroAyuda(const QString& carpetaPrograma) { return carpetaPrograma + QStringLiteral("/ayuda.html"); }

QUrl paginaProducto(const QString& carpetaPrograma) { return seccion(carpetaPrograma, QStringLiteral("pumbrel")); }

QUrl paginaSoporte(const QString& carpetaPrograma) { return seccion(carpetaPrograma, QStringLiteral("soporte")); }

QUrl paginaGenerador(const QString& carpetaPrograma) { return seccion(carpetaPrograma, QStringLiteral("generador")); }
