/*
 * Writes a whole byte array to an open file and turns a failure into Spanish text. The failing
 * step returns at once through textoFalloEscritura, which reads the error state the file object
 * still holds.
 */
#include "core/escritura_fichero.h"

#include "core/a_disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

namespace {

bool discoLleno(const QFileDevice& fichero)
{
    if (fichero.error() == QFileDevice::ResourceError)
        return true;
    // The error code alone may not reveal a full disk, so the free space where the file's folder
    // lives decides.
    const QStorageInfo disco(QFileInfo(fichero.fileName()).absolutePath());
    return disco.isValid() && disco.bytesAvailable() == 0;
}

} // namespace

QString escribeEntero(QFileDevice& fichero, const QByteArray& bytes)
{
    qint64 escritos = 0;
    // One write may take fewer bytes than asked: if 4 of 10 go, the next turn starts at offset 4
    // and asks for 6.
    while (escritos < bytes.size()) {
        const qint64 ahora = fichero.write(bytes.constData() + escritos, bytes.size() - escritos);
        if (ahora <= 0)
            return textoFalloEscritura(fichero);
        escritos += ahora;
    }
    if (!fichero.flush())
        return textoFalloEscritura(fichero);
    // A QSaveFile reaches the disk as it commits.
    if (auto* simple = qobject_cast<QFile*>(&fichero); simple && ::fsync(simple->handle()) != 0)
        return textoFalloEscritura(fichero);
    return {};
}

QString textoFalloEscritura(const QFileDevice& fichero)
{
    const QString ruta = QDir::toNativeSeparators(fichero.fileName());
    if (discoLleno(fichero))
        return QStringLiteral("No queda espacio en el disco para escribir el fichero %1. Libere espacio en ese disco y "
                              "repita la operación.")
            .arg(ruta);
    const QString sistema = fichero.error() == QFileDevice::NoError ? QStringLiteral("solo se ha escrito una parte")
                                                                    : fichero.errorString();
    return QStringLiteral("No se puede escribir el fichero %1.\nDetalle: %2").arg(ruta, sistema);
}
