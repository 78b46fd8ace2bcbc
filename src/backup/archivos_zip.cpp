/*
 * Turns the names, masks and folders of a selection into the list of files to archive. Each item
 * is resolved to a folder and a mask, the folder is scanned, and the matches are sorted and added
 * unless already chosen. The stored name is worked out as each file is added.
 */
#include "backup/archivos_zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

// A mask as the file system of the archives' users reads it: "*.*" is every file.
QString mascaraQt(const QString& mascara)
{
    // For Qt "*.*" needs a dot in the name, so files without an extension would be left out.
    return mascara == QLatin1String("*.*") ? QStringLiteral("*") : mascara;
}

QString nombreGuardado(const QString& archivo, const QString& base, bool guardarRutas)
{
    if (!guardarRutas)
        return QFileInfo(archivo).fileName();
    const QString relativo = QDir(base).relativeFilePath(archivo);
    // With base "C:/datos", "C:/datos/sub/a.db" is stored as "sub/a.db". "C:/otros/a.db" would
    // give "../otros/a.db", which climbs out of the base, so just "a.db" is kept.
    return relativo.startsWith(QLatin1String("../")) ? QFileInfo(archivo).fileName() : relativo;
}

} // namespace

QList<ArchivoZip> archivosDeSeleccion(const QStringList& especificaciones, const OpcionesSeleccion& opciones)
{
    QList<ArchivoZip> archivos;
    QSet<QString> elegidos;
    const auto anadir = [&](const QString& ruta, const QString& base) {
        // The absolute path identifies a file. The first item that picks it decides its stored
        // name, and later ones are ignored.
        const QString origen = QFileInfo(ruta).absoluteFilePath();
        if (elegidos.contains(origen))
            return;
        elegidos.insert(origen);
        archivos.append({origen, nombreGuardado(ruta, opciones.raiz.isEmpty() ? base : opciones.raiz, opciones.guardarRutas), {}});
    };
    const auto filtros = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& especificacion : especificaciones) {
        const QFileInfo info(QDir::fromNativeSeparators(especificacion));
        QString carpeta = info.absolutePath();
        QString mascara = info.fileName();
        if (info.isDir()) {
            carpeta = info.absoluteFilePath();
            mascara = QStringLiteral("*");
        } else if (info.isFile() && !opciones.recursivo) {
            // With recursion on, a plain file name skips this branch and serves as a mask, so it
            // also matches files of that name in sub-folders.
            anadir(info.absoluteFilePath(), carpeta);
            continue;
        }
        QStringList encontrados;
        QDirIterator it(carpeta, {mascaraQt(mascara)}, filtros,
                        opciones.recursivo ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext())
            encontrados << it.next();
        // The iterator promises no order; sorting makes the archive's order repeatable within each
        // item.
        std::sort(encontrados.begin(), encontrados.end());
        for (const QString& ruta : encontrados)
            anadir(ruta, carpeta);
    }
    return archivos;
}

QStringList carpetasDeSeleccion(const QStringList& especificaciones)
{
    QStringList carpetas;
    for (const QString& especificacion : especificaciones) {
        const QFileInfo info(QDir::fromNativeSeparators(especificacion));
        const QString carpeta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        // Keeps the order of first appearance, each folder once.
        if (!carpetas.contains(carpeta))
            carpetas << carpeta;
    }
    return carpetas;
}

bool carpetaTieneArchivos(const QString& carpeta)
{
    return !QDir(carpeta).entryList(QDir::Files).isEmpty();
}
