/*
 * Works out the absolute paths the backup tool uses from a data root and a settings folder, and
 * names the archive of a day.
 */
#include "backup/carpetas_copia.h"

#include "data/helpers_carpetas.h"
#include "data/rutas.h"

#include <QDir>
#include <QLocale>

CarpetasCopia CarpetasCopia::desde(const QString &raiz, const QString &carpetaAjustes) {
    const QDir root(raiz);
    const QDir ajustes(carpetaAjustes);
    CarpetasCopia c;
    c.raiz = root.absolutePath();
    c.origen = root.absoluteFilePath(QStringLiteral("db"));
    c.trabajo = root.absoluteFilePath(QStringLiteral("zip"));
    c.envios = root.absoluteFilePath(QStringLiteral("envios"));
    c.ajustes = ajustes.absoluteFilePath(QStringLiteral("backup.ini"));
    c.claveSecretos = ajustes.absoluteFilePath(QStringLiteral("backup.llave"));
    return c;
}

CarpetasCopia CarpetasCopia::delPrograma(const QString &carpetaPrograma) {
    return desde(raizDatos(carpetaPrograma), dirwindows());
}

// mkpath also succeeds when the folder already exists, so this can be called at every start. A
// failure on the first folder leaves the second untried.
bool CarpetasCopia::prepara() const { return QDir().mkpath(trabajo) && QDir().mkpath(envios); }

QString nombreArchivoSesion(const QDate &dia) {
    // The C locale keeps plain digits whatever the user's language: 5 March 2024 gives
    // "20240305_1.zip".
    return QLocale::c().toString(dia, QStringLiteral("yyyyMMdd")) + QStringLiteral("_1.zip");
}
