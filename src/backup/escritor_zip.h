#pragma once

#include "backup/archivos_zip.h"

#include <QString>

#include <atomic>
#include <functional>

// Writes an archive with libzip, off the window's thread if need be: it reports through callbacks
// (called on the thread that writes) and stops when the cancel flag is raised.
struct OpcionesZip {
    QString comentario;       // archive comment; none when empty
    int nivel = 6;            // 0 stores, 1 to 9 deflate
    QString contrasena;       // AES-256 when not empty
};

struct AvisosZip {
    // Before writing: the number of files and the bytes to read.
    std::function<void(int archivos, qint64 bytes)> inicio;
    // A file starts being compressed.
    std::function<void(const ArchivoZip& archivo)> archivo;
    // Percentages of the current file and of the whole archive.
    std::function<void(int porcentajeArchivo, int porcentajeTotal)> progreso;
    const std::atomic_bool* cancelar = nullptr;
};

struct ResultadoZip {
    bool ok = false;
    bool cancelado = false;
    int archivos = 0;  // files archived
    QString error;     // Spanish, for the log
};

// Writes `destino` from scratch (a file of that name is replaced only once the new archive is
// complete; a failure or a cancel leaves no archive behind, and a killed run only a temporary folder
// that the next start or the next archive written there removes). With no file nothing is written.
ResultadoZip escribirZip(const QString& destino, const QList<ArchivoZip>& archivos, const OpcionesZip& opciones,
                         const AvisosZip& avisos = {});
