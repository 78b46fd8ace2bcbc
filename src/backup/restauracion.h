#pragma once

#include "backup/extraccion_zip.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A restore is all or nothing: the archive is extracted into a staging folder beside the
// destination (refused before it starts when the disk has no room for it); only when every chosen
// entry extracted whole and every file that takes the place of a database opens and passes its
// integrity check are the files put in place, each by a rename, through the placement journal of
// DiarioColocacion: a file that cannot be put in place puts back the old ones already replaced, and
// a restore killed while placing is finished or undone at the next start of divivi or pumbrel on
// that data, or by the next restore into that folder. A file is never written through a link that
// leads out of the destination. A dump of a server course's schema ("<schema>.dump",
// as the backup writes it) restored into the folder of that course replaces the schema on the
// server in one transaction, after the files, as the overwrite mode says (the schema has no date:
// only "Siempre", or a yes to "Preguntar", replaces one that is there).
struct PeticionRestauracion {
    QString archivo;
    OpcionesExtraccion opciones; // opciones.destino: the folder restored into
    QString raizDatos;           // the data root the main program works on
    QList<QStringList> aliases;  // the engine's aliases: which folders are server courses
};

struct AvisosRestauracion {
    AvisosExtraccion extraccion;
    // A line for the log (an earlier restore finished or undone, a schema restored).
    std::function<void(const QString &linea)> linea;
    // A file has been put in place (its path in the destination).
    std::function<void(const QString &ruta)> colocado;
};

struct ResultadoRestauracion {
    bool ok = false;
    bool cancelado = false;
    bool enUso = false;      // refused: the data is in use; nothing changed
    int archivos = 0;        // files restored (on a failure: those that could not be put back)
    QStringList rechazadas;  // entries whose path leads out of the destination (a link included)
    QStringList repetidas;   // entries left out: an earlier one goes to the same name
    QString error;           // Spanish; nothing changed
};

ResultadoRestauracion restaurarCopia(const PeticionRestauracion &peticion, const AvisosRestauracion &avisos = {});

// Why restoring into `destino` must wait, or empty: the main program holds its single-instance
// lock and `destino` lies in its data root, or another desktop's record-lock session is alive on a
// course folder at or below `destino`.
QString motivoEnUso(const QString &destino, const QString &raizDatos);
