#include "backup/restauracion.h"

#include "backup/instantanea.h"
#include "engine/backend.h"
#include "engine/postgres_backend.h"
#include "engine/record_locks.h"
#include "shell/arranque.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>
#include <exception>

namespace {

constexpr int kEsperaServidorMs = 30 * 60 * 1000;

bool otroPuestoTrabajaEn(const QString &carpeta) {
    if (!QFileInfo::exists(QDir(carpeta).filePath(engine::RecordLocks::fileName())))
        return false;
    try {
        engine::RecordLocks bloqueos(carpeta, engine::SessionIdentity::ofThisProcess());
        return bloqueos.otherLiveSessions() > 0;
    } catch (const std::exception &) {
        return true; // locks that cannot be read may belong to someone: better wait than overwrite
    }
}

// The result of a statement that returns one text, or the error.
QString ejecutaSqlite(const QString &base, const char *sql, int modo) {
    sqlite3 *db = nullptr;
    QString resultado;
    if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, modo, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt *sentencia = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &sentencia, nullptr) == SQLITE_OK) {
            const int paso = sqlite3_step(sentencia);
            if (paso == SQLITE_ROW)
                resultado = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(sentencia, 0)));
            else if (paso != SQLITE_DONE)
                resultado = QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            resultado = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(sentencia);
    } else {
        resultado = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return resultado;
}

QString integridad(const QString &base) { return ejecutaSqlite(base, "PRAGMA integrity_check", SQLITE_OPEN_READONLY); }

// The database being replaced gets what its -wal or -journal still holds written into its own
// file first; only then are they removed, so that a restore stopped before the rename leaves the
// old database whole, and the new one never meets the old one's log.
bool preparaReemplazo(const QString &base, QString &error) {
    if (QFileInfo::exists(base) && esBaseSqlite(base)) {
        const QString r = ejecutaSqlite(base, "PRAGMA wal_checkpoint(TRUNCATE)", SQLITE_OPEN_READWRITE);
        if (!r.isEmpty() && !r.front().isDigit()) {
            error = QStringLiteral("No se puede cerrar la base de datos %1: %2").arg(QDir::toNativeSeparators(base), r);
            return false;
        }
    }
    for (const char *sufijo : {"-wal", "-shm", "-journal"})
        QFile::remove(base + QLatin1String(sufijo));
    return true;
}

QString citaIdentificador(const QString &nombre) {
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The schema is rebuilt from the dump under its own name while the old one is renamed away, and
// the old one dropped, all in one transaction: a failure leaves the old schema as it was.
bool restauraEsquema(const QStringList &alias, const QString &esquema, const QString &volcado, QString &error) {
    QTemporaryDir temporal;
    if (!temporal.isValid()) {
        error = temporal.errorString();
        return false;
    }
    const QString guion = temporal.filePath(QStringLiteral("esquema.sql"));
    if (!ejecutaPrograma(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("--file=") + guion, volcado},
                         kEsperaServidorMs, error))
        return false;
    QFile cuerpo(guion);
    QFile todo(temporal.filePath(QStringLiteral("restaura.sql")));
    if (!cuerpo.open(QIODevice::ReadOnly) || !todo.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("no se puede preparar la carga del volcado");
        return false;
    }
    const QString viejo = citaIdentificador(esquema + QStringLiteral("_sustituido"));
    const QString nuevo = citaIdentificador(esquema);
    todo.write(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE;\nALTER SCHEMA %2 RENAME TO %1;\n").arg(viejo, nuevo).toUtf8());
    while (!cuerpo.atEnd())
        todo.write(cuerpo.read(1 << 20));
    todo.write(QStringLiteral("\nDROP SCHEMA %1 CASCADE;\n").arg(viejo).toUtf8());
    todo.close();
    return ejecutaPrograma(QStringLiteral("psql"),
                           QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("--single-transaction"),
                                       QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--file=") + todo.fileName()} +
                               argumentosServidor(alias),
                           kEsperaServidorMs, error);
}

// The alias of the server course kept in `carpeta`, if any.
QStringList aliasDeServidor(const QString &carpeta, const QList<QStringList> &aliases) {
    for (const QStringList &alias : aliases)
        if (esCarpetaDeServidor(carpeta, {alias}))
            return alias;
    return {};
}

} // namespace

QString motivoEnUso(const QString &destino, const QString &raizDatos) {
    if (!raizDatos.isEmpty() && dentroDe(destino, raizDatos) && Arranque::instanciaEnUso())
        return QStringLiteral("No se puede restaurar en %1: Pumbrel está abierto sobre estos datos. Ciérrelo y vuelva a intentarlo.")
            .arg(QDir::toNativeSeparators(destino));
    QStringList carpetas{destino};
    QDirIterator it(destino, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        carpetas << it.next();
    for (const QString &carpeta : std::as_const(carpetas))
        if (otroPuestoTrabajaEn(carpeta))
            return QStringLiteral("No se puede restaurar en %1: otro puesto está trabajando en %2. Espere a que termine y vuelva a "
                                  "intentarlo.")
                .arg(QDir::toNativeSeparators(destino), QDir::toNativeSeparators(carpeta));
    return {};
}

ResultadoRestauracion restaurarCopia(const PeticionRestauracion &peticion, const AvisosRestauracion &avisos) {
    ResultadoRestauracion r;
    const QString destino = carpetaNormal(peticion.opciones.destino);
    r.error = motivoEnUso(destino, peticion.raizDatos);
    if (!r.error.isEmpty()) {
        r.enUso = true;
        return r;
    }
    // Beside the destination, so that every file is put in place by a rename on the same disk.
    const QFileInfo info(destino);
    if (!QDir().mkpath(info.absolutePath())) {
        r.error = QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(info.absolutePath()));
        return r;
    }
    QTemporaryDir preparacion(QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".restaurando-XXXXXX")));
    if (!preparacion.isValid()) {
        r.error = QStringLiteral("No se puede crear la carpeta de restauración: %1").arg(preparacion.errorString());
        return r;
    }
    OpcionesExtraccion opciones = peticion.opciones;
    opciones.destino = preparacion.path();
    opciones.comparaCon = destino;
    const ResultadoExtraccion extraido = extraerZip(peticion.archivo, opciones, avisos.extraccion);
    r.rechazadas = extraido.rechazadas;
    r.repetidas = extraido.repetidas;
    r.cancelado = extraido.cancelado;
    if (!extraido.ok) {
        r.error = extraido.error;
        return r;
    }
    const QDir staging(preparacion.path());
    for (const QString &relativa : extraido.escritos) {
        const QString archivo = staging.filePath(relativa);
        if (!esBaseSqlite(archivo))
            continue;
        const QString estado = integridad(archivo);
        if (estado != QLatin1String("ok")) {
            r.error = QStringLiteral("La base de datos %1 de la copia está dañada: %2").arg(relativa, estado);
            return r;
        }
    }
    // The main program or another desktop may have started on the data while it was extracted.
    r.error = motivoEnUso(destino, peticion.raizDatos);
    if (!r.error.isEmpty()) {
        r.enUso = true;
        return r;
    }
    QStringList colocar = extraido.escritos;
    const QStringList alias = aliasDeServidor(destino, peticion.aliases);
    const QString esquema = alias.isEmpty() ? QString() : engine::PostgresBackend::schemaOf(alias);
    if (!esquema.isEmpty() && colocar.contains(esquema + QStringLiteral(".dump"))) {
        const QString volcado = esquema + QStringLiteral(".dump");
        QString error;
        if (!restauraEsquema(alias, esquema, staging.filePath(volcado), error)) {
            r.error = QStringLiteral("No se puede restaurar el esquema %1 en el servidor: %2").arg(esquema, error);
            return r;
        }
        colocar.removeAll(volcado);
        ++r.archivos;
        if (avisos.linea)
            avisos.linea(QStringLiteral("Esquema %1 restaurado en el servidor").arg(esquema));
    }
    for (const QString &relativa : std::as_const(colocar)) {
        const QString origen = staging.filePath(relativa);
        const QString final = QDir(destino).filePath(relativa);
        QString error;
        if (!QDir().mkpath(QFileInfo(final).absolutePath()))
            error = QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(QFileInfo(final).absolutePath()));
        else if (esBaseSqlite(origen) && !preparaReemplazo(final, error)) {
        } else if (std::rename(QFile::encodeName(origen).constData(), QFile::encodeName(final).constData()) != 0)
            error = QStringLiteral("No se puede poner en su sitio %1").arg(QDir::toNativeSeparators(final));
        if (!error.isEmpty()) {
            r.error = error;
            return r;
        }
        ++r.archivos;
        if (avisos.colocado)
            avisos.colocado(final);
    }
    r.ok = true;
    return r;
}
