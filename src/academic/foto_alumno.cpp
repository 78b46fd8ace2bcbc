/*
 * Shrinks student photos to a frame, stores them as JPEG and reads them back. A new photo is first
 * prepared under a temporary name in the destination folder, then either put in place by coloca or
 * deleted by descarta, so the existing photo stays until the rename.
 */
#include "academic/foto_alumno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

namespace foto_alumno {

QSize tamanoEnMarco(QSize imagen, QSize marco)
{
    if (imagen.width() <= 0 || imagen.height() <= 0)
        return {};
    if (imagen.width() <= marco.width() && imagen.height() <= marco.height())
        return imagen;
    const QSize reducida = imagen.scaled(marco, Qt::KeepAspectRatio);
    // A very thin picture can round to nothing: 10000 x 10 in a 100 x 100 frame gives 100 x 0,
    // raised here to 100 x 1.
    return reducida.expandedTo({1, 1});
}

std::optional<int> zoomAjustado(QSize imagen, QSize caja)
{
    if (imagen.width() <= 0 || imagen.height() <= 0)
        return std::nullopt;
    // A 400 wide picture in a 300 wide box gives 75 - 1 = 74; the smaller of both percentages fits
    // both sides.
    const int ancho = qRound(double(caja.width()) / imagen.width() * 100) - 1;
    const int alto = qRound(double(caja.height()) / imagen.height() * 100) - 1;
    return std::min(ancho, alto);
}

std::optional<QString> nombreFichero(const QString& codigo, QChar caja)
{
    if (codigo.isEmpty() || !std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    return QStringLiteral("V_") + codigo + QLatin1Char('_') + caja + QStringLiteral(".jpg");
}

QString rutaEnCarpeta(const QString& carpeta, const QString& foto)
{
    // Only a bare file name is joined to the folder; anything else gives an empty path, which lee
    // turns into a null image.
    if (foto.isEmpty() || foto.contains(QLatin1Char('/')) || foto.contains(QLatin1Char('\\')) ||
        foto.contains(QLatin1String("..")))
        return {};
    return QDir(carpeta).filePath(foto);
}

bool guardaReducida(const QString& origen, const QString& destino)
{
    QImageReader lector(origen);
    const QImage imagen = lector.read();
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return false;
    const QSize tamano = tamanoEnMarco(imagen.size());
    if (tamano.isEmpty())
        return false;
    const QImage reducida =
        tamano == imagen.size() ? imagen : imagen.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // QSaveFile replaces the destination only at commit, so a failed write leaves it as it was.
    QSaveFile fichero(destino);
    if (!fichero.open(QIODevice::WriteOnly))
        return false;
    QImageWriter escritor(&fichero, "jpg");
    if (!escritor.write(reducida)) {
        fichero.cancelWriting();
        return false;
    }
    return fichero.commit();
}

bool FotoPendiente::prepara(const QString& origen, const QString& carpeta, const QString& nombre)
{
    QTemporaryFile reserva(QDir(carpeta).filePath(nombre + QStringLiteral(".XXXXXX")));
    if (!reserva.open())
        return false;
    // Otherwise the file would vanish when `reserva` goes out of scope. From here on, a failure
    // must remove it by hand.
    reserva.setAutoRemove(false);
    const QString temporal = reserva.fileName();
    reserva.close();
    if (!guardaReducida(origen, temporal)) {
        QFile::remove(temporal);
        return false;
    }
    // Runs only once the new copy exists, so a failed prepara keeps the earlier pending photo, and
    // before m_temporal is overwritten, which would lose the old path.
    descarta();
    m_carpeta = carpeta;
    m_temporal = temporal;
    m_nombre = nombre;
    return true;
}

QString FotoPendiente::temporal() const { return QFileInfo(m_temporal).fileName(); }

bool FotoPendiente::coloca()
{
    if (!pendiente())
        return false;
    std::error_code error;
    // Replaces an existing photo, which QFile::rename refuses to do. Both paths share a folder, so
    // no copy between file systems is needed.
    std::filesystem::rename(std::filesystem::path(m_temporal.toStdU16String()),
                            std::filesystem::path(QDir(m_carpeta).filePath(m_nombre).toStdU16String()), error);
    if (error) {
        descarta();
        return false;
    }
    m_temporal.clear();
    return true;
}

void FotoPendiente::descarta()
{
    if (pendiente())
        QFile::remove(m_temporal);
    m_temporal.clear();
}

QImage lee(const QString& carpeta, const QString& foto)
{
    const QString ruta = rutaEnCarpeta(carpeta, foto);
    if (ruta.isEmpty())
        return {};
    QImageReader lector(ruta);
    return lector.read();
}

} // namespace foto_alumno
