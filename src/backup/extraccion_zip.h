#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Extracts the entries of an archive (a plain one, or the last volume of a set) into a folder, off
// the window's thread if need be: it reports through callbacks, called on the thread that works.
// An archive whose declared size does not fit on the destination's disk is refused before a file
// is written; an entry that is damaged, holds more or fewer bytes than it declares, or that the
// disk cannot take whole stops the extraction with a Spanish message that names it.

// What to do with an entry whose target file exists: "Preguntar", "Siempre", "Nunca",
// "Si mas nuevo", "Si mas antiguo", by their numbers 0 to 4.
enum class Sobreescribir { Preguntar = 0, Siempre = 1, Nunca = 2, SiMasNuevo = 3, SiMasAntiguo = 4 };

struct OpcionesExtraccion {
    enum class Cuales { Todos, Mascaras, Marcadas };
    Cuales cuales = Cuales::Todos;
    QStringList mascaras;     // Mascaras: names or masks matched against each entry's file name
    QList<int> marcadas;      // Marcadas: the entries' places in the archive's listing (folders left out)
    QString destino;
    QString raizRelativa;     // taken off the front of the stored paths that start with it
    Sobreescribir sobreescribir = Sobreescribir::Siempre;
    bool recrearCarpetas = false; // else every file goes straight into the destination
    bool conservarAtributos = true; // Unix permission bits only, never set-id or sticky bits
    QString contrasena;
    // Where the overwrite mode looks for the existing files; empty: the destination. A restore
    // writes into a staging folder and compares with the folder it will replace files in.
    QString comparaCon;
};

struct AvisosExtraccion {
    // Before extracting: the files to extract, their bytes and the destination (the compared folder).
    std::function<void(int archivos, qint64 bytes, const QString &destino)> inicio;
    // An entry starts: its target path (in the compared folder) and the method name.
    std::function<void(const QString &ruta, const QString &metodo)> archivo;
    std::function<void(int porcentajeArchivo, int porcentajeTotal)> progreso;
    // "Preguntar": whether to replace this existing file.
    std::function<bool(const QString &ruta)> preguntarSobreescribir;
    // The bytes free on the disk of a folder; empty: the system's count. A test may give a disk of
    // its own size.
    std::function<qint64(const QString &carpeta)> espacioLibre;
    // A volume of a spanned set that is not beside its last volume `conjunto` (a name): whether
    // the user put in the medium that holds volume `numero`; false stops the extraction.
    std::function<bool(int numero, const QString &conjunto)> pedirVolumen;
    const std::atomic_bool *cancelar = nullptr;
};

struct ResultadoExtraccion {
    bool ok = false;
    bool cancelado = false;
    int archivos = 0;          // files extracted
    QStringList escritos;      // their paths, relative to the destination
    QStringList rechazadas;    // entries whose path leads out of the destination: never written
    QStringList repetidas;     // entries that would land on the name of an earlier one (folders not
                               // recreated): never written, the earlier one stays
    QString error;             // Spanish, for the log; the files already written whole stay
};

ResultadoExtraccion extraerZip(const QString &archivo, const OpcionesExtraccion &opciones,
                               const AvisosExtraccion &avisos = {});

// An archive that cannot be listed until the medium with its set's last volume is in.
bool archivoIncompleto(const QString &archivo);

// The text that reports an entry refused for its path.
QString textoEntradaRechazada(const QString &nombre);
// The text that reports an entry left out because an earlier one goes to the same name.
QString textoEntradaRepetida(const QString &nombre);
