/*
 * Keeps the folder paths of the program in one shared object, derived from a single data root. At
 * start, raizDatos() picks the root, inicializarrutas() fills the paths from it, and
 * preparardirectorios() then creates the folders on disk. Until the second step has run, the
 * stored paths are empty.
 */
#include "data/rutas.h"

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

Rutas& rutas()
{
    static Rutas paths;
    return paths;
}

QString Rutas::carpetaComun() const { return QDir(dirprograma).filePath(QStringLiteral("db")); }

// With root "/srv/p", code "24" gives "/srv/p/db24"; an empty code gives the same path as
// carpetaComun().
QString Rutas::carpetaCurso(const QString& codigo) const
{
    return QDir(dirprograma).filePath(QStringLiteral("db") + codigo);
}

QString raizDatos(const QString& carpetaPrograma)
{
    const QString explicitRoot = qEnvironmentVariable("PUMBREL_DIR");
    if (!explicitRoot.isEmpty())
        return QDir(explicitRoot).absolutePath();
    if (!carpetaPrograma.isEmpty() && QDir(carpetaPrograma).exists(QStringLiteral("db")))
        return QDir(carpetaPrograma).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/pumbrel");
}

void inicializarrutas(const QString& raiz)
{
    Rutas& r = rutas();
    const QDir root(raiz);
    r.dirprograma = root.absolutePath();
    r.dirfotos = root.filePath(QStringLiteral("fotos"));
    r.dirword = root.filePath(QStringLiteral("word"));
    r.dirremesas = root.filePath(QStringLiteral("remesas"));
    r.dirinformes = root.filePath(QStringLiteral("REPORT"));
    r.direxportar = root.filePath(QStringLiteral("exportar"));
    r.dirbase = r.dirprograma;
    QString appData = qEnvironmentVariable("PUMBREL_TEMP_DIR");
    if (appData.isEmpty())
        appData = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/pumbrel");
    r.dirappdata = QDir(appData).absolutePath();
    r.dirtemporal = QDir(r.dirappdata).filePath(QStringLiteral("tmp_pumbrel"));
}

void preparardirectorios()
{
    const Rutas& r = rutas();
    // mkpath() also succeeds for an existing folder, so repeated starts pass. Only this folder is
    // mandatory: the results of the loop below are ignored.
    if (!QDir().mkpath(r.dirtemporal))
        throw std::runtime_error("Error creando directorio temporal de la aplicación");
    for (const QString& folder : {r.dirprograma, r.dirfotos, r.dirword, r.dirremesas, r.dirinformes, r.direxportar})
        QDir().mkpath(folder);
}
