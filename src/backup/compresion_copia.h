#pragma once

#include "backup/archivos_zip.h"
#include "backup/escritor_zip.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Archiving a selection for a backup, from start to end, with no window: the consistent copy of
// the live databases, the archive, the progress and log lines the backup page shows, and the
// moving of the files. Meant to run on a worker thread: every callback is called on it.
struct PeticionCompresion {
    QStringList especificaciones;  // names and masks ("<carpeta>/*.*")
    OpcionesSeleccion seleccion;
    OpcionesZip zip;
    QString destino;               // the archive to write
    bool moverArchivos = false;    // delete the files once archived, read back and delivered
    // Once the archive is written and before any file is moved: takes the archive where it goes
    // (cut into volumes, ...). False keeps every file and fails the whole.
    std::function<bool(const QString& archivo)> entrega;
    QList<QStringList> aliases;    // engine aliases, for the databases kept on a server
};

struct AvisosCompresion {
    std::function<void(const QString& linea)> linea;            // a line of the backup log
    std::function<void(const QString& nombre)> archivoActual;  // the name of the file being zipped
    std::function<void(int porcentajeArchivo, int porcentajeTotal)> progreso;
    // Asked once more before "Mover archivos" deletes the files; false keeps them.
    std::function<bool(int archivos)> confirmarBorrado;
    const std::atomic_bool* cancelar = nullptr;
};

struct ResultadoCompresion {
    bool ok = false;
    bool cancelado = false;
    int archivos = 0;      // files archived (0: nothing to archive)
    int borrados = 0;      // files deleted by "Mover archivos"
    QString error;
};

ResultadoCompresion comprimirCopia(const PeticionCompresion& peticion, const AvisosCompresion& avisos);
