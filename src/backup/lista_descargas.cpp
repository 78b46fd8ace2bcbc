/*
 * Keeps the list of downloaded names in the work folder and finds the archive its last line names.
 * Writing and reading share the path given by ruta, and the order of the names matters because the
 * last one is the one used.
 */
#include "backup/lista_descargas.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace lista_descargas {

QString ruta(const QString &carpetaTrabajo) {
    return QDir(carpetaTrabajo).absoluteFilePath(QStringLiteral("descargas.txt"));
}

QString ultimoArchivo(const QString &carpetaTrabajo) {
    QFile lista(ruta(carpetaTrabajo));
    if (!lista.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString ultima;
    QTextStream entrada(&lista);
    while (!entrada.atEnd())
        ultima = entrada.readLine();
    ultima = ultima.trimmed();
    if (ultima.isEmpty())
        return {};
    const QDir trabajo(carpetaTrabajo);
    // The comparison with the real file names finds "copia.zip" for a line "COPIA.ZIP" even where
    // the file system tells case apart.
    const QStringList archivos = trabajo.entryList(QDir::Files);
    for (const QString &archivo : archivos)
        if (archivo.compare(ultima, Qt::CaseInsensitive) == 0)
            return trabajo.absoluteFilePath(archivo);
    // With no match the path is still returned, so a result that is not empty does not prove that
    // the file exists.
    return trabajo.absoluteFilePath(ultima.toLower());
}

bool escribe(const QString &carpetaTrabajo, const QStringList &nombres, QString *error) {
    QSaveFile lista(ruta(carpetaTrabajo));
    QByteArray texto;
    for (const QString &nombre : nombres)
        texto += nombre.toUtf8() + '\n';
    // commit puts the new file in place only after a complete write.
    if (lista.open(QIODevice::WriteOnly) && lista.write(texto) == texto.size() && lista.commit())
        return true;
    if (error)
        *error = QStringLiteral("No se puede escribir %1: %2").arg(ruta(carpetaTrabajo), lista.errorString());
    return false;
}

} // namespace lista_descargas
