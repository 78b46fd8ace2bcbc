/*
 * Prepares a list of files for a backup so that live databases go in as consistent copies. SQLite
 * files are found by their content and copied with SQLite's own backup into a temporary folder,
 * while server schemas are dumped there with pg_dump. The caller's list is replaced only when
 * every step has worked; otherwise it stays as it was and m_error says why. The helpers for paths,
 * connection arguments and running programs serve these steps.
 */
#include "backup/instantanea.h"

#include "engine/backend.h"
#include "engine/postgres_backend.h"
#include "engine/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <sqlite3.h>

namespace {

constexpr int kEsperaBloqueoMs = 10000;
constexpr int kEsperaVolcadoMs = 30 * 60 * 1000;

const QStringList& sufijosCompaneros()
{
    static const QStringList sufijos{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return sufijos;
}

bool esAliasDeServidor(const QStringList& alias)
{
    return engine::aliasParam(alias, QStringLiteral("DRIVER")).compare(engine::PostgresBackend::kDriverName, Qt::CaseInsensitive) == 0;
}

} // namespace

QString carpetaNormal(const QString& carpeta)
{
    // Purely textual: a relative path is taken from the current folder and "." and ".." are
    // folded, but symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
}

bool dentroDe(const QString& ruta, const QString& carpeta)
{
    if (carpeta.isEmpty())
        return false;
    const QString r = carpetaNormal(ruta);
    const QString c = carpetaNormal(carpeta);
    // The slash is added so that "/datos2/x" is not taken as inside "/datos"; a root such as "/"
    // already ends in one.
    return r == c || r.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}

QStringList argumentosServidor(const QStringList& alias)
{
    const auto parametro = [&](const char* clave, const QString& omision) {
        const QString valor = engine::aliasParam(alias, QLatin1String(clave));
        return valor.isEmpty() ? omision : valor;
    };
    // Without --no-password the program could stop to ask for one, with nobody there to answer.
    QStringList argumentos{QStringLiteral("--no-password"), QStringLiteral("--host=") + parametro("HOST", QStringLiteral("localhost")),
                           QStringLiteral("--port=") + parametro("PORT", QStringLiteral("5432"))};
    const QString usuario = parametro("USER", {});
    // Left out when the alias has no user, so that the PostgreSQL client picks its own default.
    if (!usuario.isEmpty())
        argumentos << QStringLiteral("--username=") + usuario;
    argumentos << QStringLiteral("--dbname=") + parametro("DATABASE", QStringLiteral("pumbrel"));
    return argumentos;
}

// Success needs a normal end with exit code 0 within the time given. Otherwise error gets the
// program's error output, or a notice that it could not be started. The standard output is handed
// over in both cases, when asked for.
bool ejecutaPrograma(const QString& programa, const QStringList& argumentos, int esperaMs, QString& error, QByteArray* salida)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    const bool termino = proceso.waitForFinished(esperaMs);
    if (salida)
        *salida = proceso.readAllStandardOutput();
    if (termino && proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0)
        return true;
    if (!termino)
        proceso.kill();
    error = proceso.error() == QProcess::FailedToStart ? QStringLiteral("no se encuentra %1").arg(programa)
                                                       : QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed();
    return false;
}

bool esCarpetaDeServidor(const QString& carpeta, const QList<QStringList>& aliases)
{
    const QString buscada = carpetaNormal(carpeta);
    return std::any_of(aliases.begin(), aliases.end(), [&](const QStringList& alias) {
        return esAliasDeServidor(alias) && carpetaNormal(engine::aliasParam(alias, QStringLiteral("PATH"))) == buscada;
    });
}

// Goes by the file's header, not its extension. The 16 bytes are the 15 characters of the text
// plus its closing zero; a shorter or unreadable file counts as no database.
bool esBaseSqlite(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

InstantaneaCopia::InstantaneaCopia() = default;

// Gives an empty list when there is no current session.
QList<QStringList> InstantaneaCopia::aliasesDeLaSesion()
{
    QList<QStringList> aliases;
    if (engine::Session* sesion = engine::Session::current())
        for (const QString& nombre : sesion->aliasNames())
            aliases << sesion->aliasParams(nombre);
    return aliases;
}

bool InstantaneaCopia::preparar(QList<ArchivoZip>& archivos, const QStringList& carpetasElegidas,
                                const QList<QStringList>& aliases)
{
    if (!m_temporal.isValid()) {
        m_error = QStringLiteral("No se puede crear la carpeta temporal: %1").arg(m_temporal.errorString());
        return false;
    }
    // All databases must be known before the second pass, because a log may come before its
    // database in the list.
    QSet<QString> bases;
    QSet<QString> carpetas;
    for (const QString& carpeta : carpetasElegidas)
        carpetas.insert(carpetaNormal(carpeta));
    for (const ArchivoZip& a : std::as_const(archivos)) {
        // The folders of the files count as well as the chosen ones, so a server alias is dumped
        // when either points at its folder.
        carpetas.insert(carpetaNormal(QFileInfo(a.origen).absolutePath()));
        if (esBaseSqlite(a.origen))
            bases.insert(a.origen);
    }
    QList<ArchivoZip> resultado;
    for (ArchivoZip archivo : std::as_const(archivos)) {
        // With "datos.db" among the databases, "datos.db-wal" loses its 4-character suffix,
        // matches and is dropped: the copy already holds what was committed in the log. A file
        // with such a suffix but no listed database stays.
        const auto companero = std::find_if(sufijosCompaneros().begin(), sufijosCompaneros().end(), [&](const QString& s) {
            return archivo.origen.endsWith(s) && bases.contains(archivo.origen.chopped(s.size()));
        });
        if (companero != sufijosCompaneros().end())
            continue;
        if (bases.contains(archivo.origen) && !copiarSqlite(archivo))
            return false;
        resultado << archivo;
    }
    // A server alias keeps its data outside its folder, so its schema is added as one more file.
    for (const QStringList& alias : aliases) {
        const QString carpeta = carpetaNormal(engine::aliasParam(alias, QStringLiteral("PATH")));
        if (esAliasDeServidor(alias) && carpetas.contains(carpeta) && !volcarEsquema(alias, carpeta, resultado))
            return false;
    }
    archivos = resultado;
    return true;
}

bool InstantaneaCopia::copiarSqlite(ArchivoZip& archivo)
{
    const QString nombre = QFileInfo(archivo.origen).fileName();
    // The counter keeps databases of the same name from different folders apart, as in
    // "1_datos.db" and "2_datos.db".
    const QString copia = m_temporal.filePath(QString::number(++m_copias) + QLatin1Char('_') + nombre);
    int codigo = copiaConsistente(archivo.origen, copia);
    if (codigo != SQLITE_OK) {
        // A source that cannot be written (a read-only medium) cannot have the journal of a writer
        // that died rolled back where it is: the database and its logs are copied aside and
        // recovered there, leaving the source as it is.
        const QString aparte = m_temporal.filePath(QString::number(++m_copias) + QLatin1Char('_') + nombre);
        // If this second way fails too, codigo still holds the first error, which is the one
        // reported.
        if (copiaConCompaneros(archivo.origen, aparte) && copiaConsistente(aparte, copia) == SQLITE_OK)
            codigo = SQLITE_OK;
    }
    if (codigo != SQLITE_OK) {
        m_error = QStringLiteral("No se puede copiar la base de datos %1: %2")
                      .arg(QDir::toNativeSeparators(archivo.origen), QString::fromUtf8(sqlite3_errstr(codigo)));
        return false;
    }
    archivo.copia = copia;
    return true;
}

// Copies the database as of one moment and returns an SQLite code, SQLITE_OK only for a complete
// copy.
int InstantaneaCopia::copiaConsistente(const QString& origen, const QString& copia)
{
    sqlite3* fuente = nullptr;
    sqlite3* destino = nullptr;
    // Opened for writing, so that SQLite can recover what a writer that died left in the journal or
    // the -wal (its own recovery, which any later user of the database would run too); closing it
    // never checkpoints the source's -wal.
    int codigo = sqlite3_open_v2(QFile::encodeName(origen).constData(), &fuente, SQLITE_OPEN_READWRITE, nullptr);
    if (codigo == SQLITE_OK) {
        sqlite3_db_config(fuente, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A writer of the live database may hold it for a moment: wait for it rather than fail.
        sqlite3_busy_timeout(fuente, kEsperaBloqueoMs);
        codigo = sqlite3_open(QFile::encodeName(copia).constData(), &destino);
    }
    if (codigo == SQLITE_OK) {
        sqlite3_backup* copiaSeguridad = sqlite3_backup_init(destino, "main", fuente, "main");
        if (!copiaSeguridad) {
            // SQLite leaves the error of a failed backup start in the destination connection.
            codigo = sqlite3_errcode(destino);
        } else {
            // The -1 asks for all pages in one step, so no writer can change the source between
            // two parts of the copy.
            codigo = sqlite3_backup_step(copiaSeguridad, -1);
            const int fin = sqlite3_backup_finish(copiaSeguridad);
            // The step's own error must win: after a busy or locked source, finish can still
            // return SQLITE_OK, and an incomplete copy would pass as good.
            codigo = codigo == SQLITE_DONE ? fin : codigo;
        }
    }
    // Both are closed even after a failed open, since SQLite may hand out a handle then too;
    // closing a null one does nothing. The files are released before an incomplete copy is
    // removed.
    sqlite3_close(fuente);
    sqlite3_close(destino);
    if (codigo != SQLITE_OK)
        QFile::remove(copia);
    return codigo;
}

bool InstantaneaCopia::copiaConCompaneros(const QString& origen, const QString& copia)
{
    if (!QFile::copy(origen, copia))
        return false;
    // The logs keep the copy's name plus their suffix, which is how SQLite finds them. The -shm is
    // not copied because SQLite rebuilds it from the -wal. A missing log is fine, but one that
    // cannot be copied fails the whole.
    for (const QString& sufijo : {QStringLiteral("-journal"), QStringLiteral("-wal")})
        if (QFileInfo::exists(origen + sufijo) && !QFile::copy(origen + sufijo, copia + sufijo))
            return false;
    // Copies of read-only files are read-only too: SQLite must write them to recover.
    for (const QString& ruta : {copia, copia + QStringLiteral("-journal"), copia + QStringLiteral("-wal")})
        if (QFileInfo::exists(ruta))
            QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Dumps one schema into the temporary folder and appends it to the list; an alias without a usable
// schema name stops the backup instead of being skipped.
bool InstantaneaCopia::volcarEsquema(const QStringList& alias, const QString& carpeta, QList<ArchivoZip>& archivos)
{
    const QString esquema = engine::PostgresBackend::schemaOf(alias);
    if (esquema.isEmpty()) {
        m_error = QStringLiteral("El alias de %1 no nombra un esquema válido").arg(QDir::toNativeSeparators(carpeta));
        return false;
    }
    const QString volcado = m_temporal.filePath(esquema + QStringLiteral(".dump"));
    QString motivo;
    if (!ejecutaPrograma(QStringLiteral("pg_dump"),
                         QStringList{QStringLiteral("--format=custom"), QStringLiteral("--schema=") + esquema,
                                     QStringLiteral("--file=") + volcado} +
                             argumentosServidor(alias),
                         kEsperaVolcadoMs, motivo)) {
        m_error = QStringLiteral("No se puede volcar el esquema %1 del servidor: %2").arg(esquema, motivo);
        return false;
    }
    // In the zip the dump is named after the schema, as in "ventas.dump" for "ventas".
    archivos << ArchivoZip{volcado, esquema + QStringLiteral(".dump"), {}};
    return true;
}
