#include "academic/foto_alumno.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace foto_alumno {

QSize tamanoEnMarco(QSize imagen, QSize marco)
{
    int w = imagen.width();
    int h = imagen.height();
    if (w <= 0 || h <= 0)
        return {};
    const int W = marco.width();
    const int H = marco.height();
    while (H < h || W < w) {
        if (H < h) {
            w = qRound(double(H) * w / h);
            h = H;
        } else {
            h = qRound(double(W) * h / w);
            w = W;
        }
    }
    return {w, h};
}

std::optional<int> zoomAjustado(QSize imagen, QSize caja)
{
    if (imagen.width() <= 0 || imagen.height() <= 0)
        return std::nullopt;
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

QImage lee(const QString& carpeta, const QString& foto)
{
    const QString ruta = rutaEnCarpeta(carpeta, foto);
    if (ruta.isEmpty())
        return {};
    QImageReader lector(ruta);
    return lector.read();
}

} // namespace foto_alumno
