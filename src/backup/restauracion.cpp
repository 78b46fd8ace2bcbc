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
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr int kEsperaServidorMs = 30 * 60 * 1000;

// The path with every link of its existing part resolved (a path not there yet keeps its missing
// tail): what a write through it would really reach.
QString rutaReal(const QString &ruta) {
    QString existente = carpetaNormal(ruta);
    QString resto;
    while (!QFileInfo::exists(existente)) {
        const QFileInfo info(existente);
        if (info.isSymLink() || info.path() == existente)
            break; // a dangling link leads nowhere known
        resto = resto.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + resto;
        existente = info.path();
    }
    const QString real = QFileInfo(existente).canonicalFilePath();
    if (real.isEmpty())
        return {};
    return resto.isEmpty() ? real : QDir(real).filePath(resto);
}

// Whether one of the two folders lies in the other once their links are resolved.
bool solapan(const QString &una, const QString &otra) {
    const QString a = rutaReal(una);
    const QString b = rutaReal(otra);
    return a.isEmpty() || b.isEmpty() || dentroDe(a, b) || dentroDe(b, a);
}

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

QString citaLiteral(const QString &texto) {
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QStringList argumentosPsql(const QStringList &alias, const QString &guion) {
    return QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-tA"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                       QStringLiteral("--file=") + guion} +
           argumentosServidor(alias);
}

// Whether the server holds the schema now.
bool existeEsquema(const QStringList &alias, const QString &esquema, bool &existe, QString &error) {
    QTemporaryDir temporal;
    QFile consulta(temporal.filePath(QStringLiteral("existe.sql")));
    if (!temporal.isValid() || !consulta.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("no se puede preparar la consulta del esquema");
        return false;
    }
    consulta.write(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = %1;\n").arg(citaLiteral(esquema)).toUtf8());
    consulta.close();
    QByteArray salida;
    if (!ejecutaPrograma(QStringLiteral("psql"), argumentosPsql(alias, consulta.fileName()), kEsperaServidorMs, error, &salida))
        return false;
    existe = salida.trimmed() != "0";
    return true;
}

// The schema is rebuilt from the dump under its own name while the old one (if any) is renamed
// away, and the old one dropped, all in one transaction: a failure, or a dump that does not bring
// the schema back, leaves the old schema as it was. The dump may come from anywhere (an FTP
// server): pg_restore shuts psql's own commands off in its script with a key only this run knows,
// so the script runs nothing but SQL.
bool restauraEsquema(const QStringList &alias, const QString &esquema, const QString &volcado, QString &error) {
    QTemporaryDir temporal;
    if (!temporal.isValid()) {
        error = temporal.errorString();
        return false;
    }
    const QString guion = temporal.filePath(QStringLiteral("esquema.sql"));
    const QString clave = QString::number(QRandomGenerator::system()->generate64(), 36) +
                          QString::number(QRandomGenerator::system()->generate64(), 36);
    if (!ejecutaPrograma(QStringLiteral("pg_restore"),
                         {QStringLiteral("--no-owner"), QStringLiteral("--restrict-key=") + clave, QStringLiteral("--file=") + guion, volcado},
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
    const QString nombre = citaLiteral(esquema);
    todo.write(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE;\n"
                              "DO $restaura$ BEGIN\n"
                              "  IF EXISTS (SELECT FROM pg_catalog.pg_namespace WHERE nspname = %3) THEN\n"
                              "    ALTER SCHEMA %2 RENAME TO %1;\n"
                              "  END IF;\n"
                              "END $restaura$;\n")
                   .arg(viejo, nuevo, nombre)
                   .toUtf8());
    while (!cuerpo.atEnd())
        todo.write(cuerpo.read(1 << 20));
    todo.write(QStringLiteral("\nDO $restaura$ BEGIN\n"
                              "  IF NOT EXISTS (SELECT FROM pg_catalog.pg_namespace WHERE nspname = %2) THEN\n"
                              "    RAISE EXCEPTION 'la copia no trae el esquema %', %2;\n"
                              "  END IF;\n"
                              "END $restaura$;\n"
                              "DROP SCHEMA IF EXISTS %1 CASCADE;\n")
                   .arg(viejo, nombre)
                   .toUtf8());
    todo.close();
    return ejecutaPrograma(QStringLiteral("psql"), QStringList{QStringLiteral("--single-transaction")} + argumentosPsql(alias, todo.fileName()),
                           kEsperaServidorMs, error);
}

QString prefijoPreparacion(const QFileInfo &destino) { return QLatin1Char('.') + destino.fileName() + QStringLiteral(".restaurando-"); }

// Held while a restore into `destino` runs (tried once, not waited for); a restore killed half way
// leaves the lock file of a dead process, which the next restore takes over. The file goes when
// the lock is let go.
std::unique_ptr<QLockFile> bloqueoDestino(const QFileInfo &destino) {
    auto bloqueo = std::make_unique<QLockFile>(QDir(destino.absolutePath()).filePath(QLatin1Char('.') + destino.fileName() +
                                                                                     QStringLiteral(".restaurando.lock")));
    bloqueo->setStaleLockTime(0); // a long restore is not stale: only one whose process is gone
    bloqueo->tryLock(0);
    return bloqueo;
}

// The staging folders that restores into `destino` killed half way left beside it. Only called
// while holding the destination's lock, so none of them belongs to a restore that runs.
void borraPreparacionesViejas(const QFileInfo &destino) {
    const QString prefijo = prefijoPreparacion(destino);
    const QDir carpeta(destino.absolutePath());
    for (const QString &nombre : carpeta.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString resto = nombre.mid(prefijo.size());
        const bool nuestra = nombre.startsWith(prefijo) && resto.size() == 6 &&
                             std::all_of(resto.begin(), resto.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
        if (nuestra)
            QDir(carpeta.filePath(nombre)).removeRecursively();
    }
}

// The alias of the server course kept in `carpeta`, if any.
QStringList aliasDeServidor(const QString &carpeta, const QList<QStringList> &aliases) {
    for (const QStringList &alias : aliases)
        if (esCarpetaDeServidor(carpeta, {alias}))
            return alias;
    return {};
}

// Puts the restored files in place one by one, each by a rename over the old one, keeping each old
// file (a hard link, or a copy where the disk has none) until the whole restore is done, so that a
// failure part way puts every old file back. A file whose real folder lies outside the real
// destination (a link inside the destination) is not put in place.
class Colocacion {
public:
    Colocacion(const QDir &staging, const QString &destino)
        : m_staging(staging), m_destino(destino), m_destinoReal(rutaReal(destino)),
          m_anteriores(staging.filePath(QStringLiteral(".anteriores-XXXXXX"))) {}

    bool coloca(const QString &relativa) {
        m_rechazada = false;
        const QString origen = m_staging.filePath(relativa);
        const QString final = QDir(m_destino).filePath(relativa);
        const QString carpeta = QFileInfo(final).absolutePath();
        if (!m_anteriores.isValid())
            return falla(QStringLiteral("No se puede crear la carpeta de restauración: %1").arg(m_anteriores.errorString()));
        if (!dentroDelDestino(carpeta))
            return m_rechazada = true, false;
        if (!QDir().mkpath(carpeta))
            return falla(QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(carpeta)));
        if (!dentroDelDestino(carpeta))
            return m_rechazada = true, false;
        QString error;
        if (esBaseSqlite(origen) && !preparaReemplazo(final, error))
            return falla(error);
        Hecho hecho{final, {}};
        const QFileInfo existente(final);
        if (existente.exists() || existente.isSymLink()) {
            hecho.anterior = QDir(m_anteriores.path()).filePath(QString::number(m_hechos.size()));
            if (!guarda(final, hecho.anterior))
                return falla(QStringLiteral("No se puede guardar el archivo anterior %1").arg(QDir::toNativeSeparators(final)));
        }
        if (std::rename(QFile::encodeName(origen).constData(), QFile::encodeName(final).constData()) != 0)
            return falla(QStringLiteral("No se puede poner en su sitio %1").arg(QDir::toNativeSeparators(final)));
        m_hechos << hecho;
        return true;
    }

    bool rechazada() const { return m_rechazada; }
    int colocados() const { return static_cast<int>(m_hechos.size()); }

    // Every file put in place goes back to what it was: the error, and the files that could not.
    QString deshaz() {
        QList<Hecho> quedan;
        QStringList nombres;
        for (auto hecho = m_hechos.crbegin(); hecho != m_hechos.crend(); ++hecho) {
            const bool vuelto = hecho->anterior.isEmpty() ? QFile::remove(hecho->final)
                                                          : std::rename(QFile::encodeName(hecho->anterior).constData(),
                                                                        QFile::encodeName(hecho->final).constData()) == 0;
            if (!vuelto) {
                quedan << *hecho;
                nombres << QDir::toNativeSeparators(hecho->final);
            }
        }
        m_hechos = quedan;
        return nombres.isEmpty() ? m_error
                                 : QStringLiteral("%1. No se pudo devolver su contenido anterior a: %2").arg(m_error, nombres.join(QStringLiteral(", ")));
    }

    bool falla(const QString &error) {
        m_error = error;
        return false;
    }

private:
    struct Hecho {
        QString final;
        QString anterior; // where the old file waits; empty when there was none
    };

    bool dentroDelDestino(const QString &carpeta) const {
        const QString real = rutaReal(carpeta);
        return !real.isEmpty() && !m_destinoReal.isEmpty() && dentroDe(real, m_destinoReal);
    }

    static bool guarda(const QString &final, const QString &anterior) {
        const QByteArray de = QFile::encodeName(final);
        const QByteArray a = QFile::encodeName(anterior);
        if (::link(de.constData(), a.constData()) == 0)
            return true;
        return (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) && QFile::copy(final, anterior);
    }

    QDir m_staging;
    QString m_destino;
    QString m_destinoReal;
    QTemporaryDir m_anteriores;
    QList<Hecho> m_hechos;
    QString m_error;
    bool m_rechazada = false;
};

} // namespace

QString motivoEnUso(const QString &destino, const QString &raizDatos) {
    if (!raizDatos.isEmpty() && solapan(destino, raizDatos) && Arranque::instanciaEnUso())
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
    const std::unique_ptr<QLockFile> bloqueo = bloqueoDestino(info);
    if (bloqueo->error() == QLockFile::LockFailedError) {
        r.enUso = true;
        r.error = QStringLiteral("No se puede restaurar en %1: otra restauración está en curso en esa carpeta. Espere a que termine y "
                                 "vuelva a intentarlo.")
                      .arg(QDir::toNativeSeparators(destino));
        return r;
    }
    if (!bloqueo->isLocked()) {
        r.error = QStringLiteral("No se puede restaurar en %1: no se puede escribir en %2")
                      .arg(QDir::toNativeSeparators(destino), QDir::toNativeSeparators(info.absolutePath()));
        return r;
    }
    borraPreparacionesViejas(info);
    QTemporaryDir preparacion(QDir(info.absolutePath()).filePath(prefijoPreparacion(info) + QStringLiteral("XXXXXX")));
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
    const QString volcado = esquema + QStringLiteral(".dump");
    bool restaurarEsquema = false;
    if (!esquema.isEmpty() && colocar.removeAll(volcado) > 0) {
        bool existe = true;
        QString error;
        if (peticion.opciones.sobreescribir != Sobreescribir::Siempre && !existeEsquema(alias, esquema, existe, error)) {
            r.error = QStringLiteral("No se puede restaurar el esquema %1 en el servidor: %2").arg(esquema, error);
            return r;
        }
        // The schema has no date to compare: only "Siempre" or a yes replaces one that is there.
        restaurarEsquema = !existe || peticion.opciones.sobreescribir == Sobreescribir::Siempre ||
                           (peticion.opciones.sobreescribir == Sobreescribir::Preguntar && avisos.extraccion.preguntarSobreescribir &&
                            avisos.extraccion.preguntarSobreescribir(QDir(destino).filePath(volcado)));
    }
    Colocacion colocacion(staging, destino);
    for (const QString &relativa : std::as_const(colocar)) {
        if (!colocacion.coloca(relativa)) {
            if (colocacion.rechazada()) {
                r.rechazadas << relativa;
                continue;
            }
            r.error = colocacion.deshaz();
            r.archivos = colocacion.colocados();
            return r;
        }
        if (avisos.colocado)
            avisos.colocado(QDir(destino).filePath(relativa));
    }
    r.archivos = colocacion.colocados();
    if (restaurarEsquema) {
        QString error;
        if (!restauraEsquema(alias, esquema, staging.filePath(volcado), error)) {
            colocacion.falla(QStringLiteral("No se puede restaurar el esquema %1 en el servidor: %2").arg(esquema, error));
            r.error = colocacion.deshaz();
            r.archivos = colocacion.colocados();
            return r;
        }
        ++r.archivos;
        if (avisos.linea)
            avisos.linea(QStringLiteral("Esquema %1 restaurado en el servidor").arg(esquema));
    }
    r.ok = true;
    return r;
}
