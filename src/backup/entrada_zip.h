#pragma once

#include <QDateTime>
#include <QString>

// One entry of an archive as the archive lists show it.
struct EntradaZip {
    QString nombre;       // file name, without its folder
    QString ruta;         // stored folder of the entry ("" at the archive's root)
    QDateTime fecha;      // modification time stored in the archive
    qint64 tamano = 0;    // uncompressed size in bytes
    qint64 comprimido = 0; // compressed size in bytes
    QString metodo;       // compression method name ("Stored", "Deflate", ...)
    int disco = 1;        // volume that holds the entry, counted from 1
    bool cifrada = false;
};

// The space saved, as a whole percentage: 100 - round(comprimido * 100 / tamano), at most 100;
// an empty entry saves 100.
int ratioCompresion(qint64 comprimido, qint64 tamano);
