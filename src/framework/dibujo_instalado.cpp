/*
 * Writes through QSaveFile, which puts the file in place only on commit(), so a failed save leaves
 * no half-written picture that later calls would take as installed.
 */
#include "framework/dibujo_instalado.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void instalaDibujo(const QString& fichero, const std::function<QImage()>& dibuja)
{
    if (QFileInfo::exists(fichero))
        return;
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(fichero).absolutePath());
    QSaveFile salida(fichero);
    if (salida.open(QIODevice::WriteOnly) && dibuja().save(&salida, "BMP"))
        salida.commit();
}
