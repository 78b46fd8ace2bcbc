#pragma once

#include "backup/archivos_zip.h"
#include "backup/restos_copia.h"

#include <QList>
#include <QString>
#include <QStringList>

// A consistent copy of the live databases of a selection, taken before it is archived:
// - an SQLite file is archived from a copy made with SQLite's backup API, which reads one
//   committed state of the database; its -wal, -shm and -journal files are never archived. A
//   database a writer that died left with a hot journal or -wal is recovered by SQLite first
//   (where it is, or, when the source cannot be written, in a private copy), so that the backup
//   holds its last committed state;
// - a folder whose alias names a PostgreSQL server gets a dump of its schema (pg_dump custom
//   format, named after the schema, ".dump"), so that a course kept on a server is archived too.
// The copies live in a temporary folder for as long as the object; a run killed meanwhile leaves it
// to the next start of divivi.
class InstantaneaCopia {
public:
    InstantaneaCopia();

    // Where the copies go; the archive of the selection must be written before this object dies.
    bool valida() const { return m_temporal.isValid(); }

    // Turns the selection into the files to archive: `carpetas` are the folders it was taken from
    // (a server course's folder may hold no file at all). The alias parameters are those of the
    // engine's aliases (each list "PATH=...", DRIVER, HOST, ...). False with `error` when a
    // database cannot be copied; nothing is archived then.
    bool preparar(QList<ArchivoZip>& archivos, const QStringList& carpetas, const QList<QStringList>& aliases);

    const QString& error() const { return m_error; }

    // The parameters of every alias of the current engine session.
    static QList<QStringList> aliasesDeLaSesion();

private:
    bool copiarSqlite(ArchivoZip& archivo);
    // One committed state of `origen` into `copia` with SQLite's backup API; SQLite's result code.
    static int copiaConsistente(const QString& origen, const QString& copia);
    // The database file with its journal and -wal, as they are, beside one another in `copia`.
    static bool copiaConCompaneros(const QString& origen, const QString& copia);
    bool volcarEsquema(const QStringList& alias, const QString& carpeta, QList<ArchivoZip>& archivos);

    CarpetaTemporal m_temporal{QStringLiteral("instantanea")};
    QString m_error;
    int m_copias = 0;
};

// Whether an alias names `carpeta` and a PostgreSQL server: the folder has information to back up
// even when it holds no file.
bool esCarpetaDeServidor(const QString& carpeta, const QList<QStringList>& aliases);

// Whether a file is an SQLite database (by its header).
bool esBaseSqlite(const QString& archivo);

// A folder's clean absolute path.
QString carpetaNormal(const QString& carpeta);
// Whether `ruta` is `carpeta` or lies below it, by their clean absolute paths (never when
// `carpeta` is empty).
bool dentroDe(const QString& ruta, const QString& carpeta);

// The connection arguments of the server an alias names, for PostgreSQL's programs: each value an
// argument of its own, never a shell text; the password comes from the user's password file, as
// the engine's own connection takes it.
QStringList argumentosServidor(const QStringList& alias);

// Runs a program to its end, waiting at most `esperaMs`: true when it ended with code 0; otherwise
// `error` says why (its error output, or that it is not there).
bool ejecutaPrograma(const QString& programa, const QStringList& argumentos, int esperaMs, QString& error,
                     QByteArray* salida = nullptr);
