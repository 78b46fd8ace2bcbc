#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Archives cut into volumes in the zip split format, as Info-ZIP writes and reads them: the volumes
// are name.z01, name.z02, ... and the last one name.zip; the first starts with the split
// signature; each entry records the volume its local header is on and its offset there; the end
// record counts the volumes. Local headers, central-directory records and the end record are never
// cut; file data may run on into the next volume.

// Where a volume goes and how much it may hold.
struct DestinoVolumen {
    QString carpeta;
    qint64 capacidad = 0;
};

struct OpcionesVolumenes {
    // Asked for each volume from 1 on, before it is written; from the second on it is the
    // next-medium prompt. Nothing: the user cancelled.
    std::function<std::optional<DestinoVolumen>(int numero)> pedirVolumen;
    // Bytes kept free on the first volume.
    qint64 libreEnPrimero = 25000;
};

struct ResultadoVolumenes {
    bool ok = false;
    bool cancelado = false;
    QString error;
    QStringList volumenes;  // the files written, in order; the last is the .zip
    // The stored name and volume (from 1) of each entry, as discosDeEntradas gives them for the
    // set; empty when the archive was copied whole onto the first volume.
    QList<std::pair<QString, int>> discos;
};

// Fixed-size volumes in one folder.
std::function<std::optional<DestinoVolumen>(int)> volumenesFijos(const QString& carpeta, qint64 capacidad);

// Cuts the finished archive `archivo` into volumes named after `nombre` ("20240131_1.zip").
// An archive that fits on the first volume is copied whole, as a plain archive.
// A cancel or a failure removes the volumes already written.
ResultadoVolumenes cortarEnVolumenes(const QString& archivo, const QString& nombre, const OpcionesVolumenes& opciones);

// The volumes of a set, from its last volume (name.zip): name.z01 ... beside it, then name.zip.
// Empty with an error when one is missing.
QStringList volumenesDelConjunto(const QString& ultimo, QString* error = nullptr);

// Joins a set, given its last volume, into one plain archive `destino`.
bool unirVolumenes(const QString& ultimo, const QString& destino, QString* error = nullptr);

// Whether an archive is the last volume of a set.
bool esUltimoVolumen(const QString& archivo);

// The stored name and volume (counted from 1) of each entry of an archive or of a set's last
// volume, in the order of its central directory.
QList<std::pair<QString, int>> discosDeEntradas(const QString& ultimo, QString* error = nullptr);
