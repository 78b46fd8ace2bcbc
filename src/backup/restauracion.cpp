#include "backup/restauracion.h"

#include "backup/instantanea.h"
#include "backup/restos_copia.h"
#include "data/diario_colocacion.h"
#include "engine/backend.h"
#include "engine/postgres_backend.h"
#include "engine/record_locks.h"
#include "engine/sqlite_backend.h"
#include "shell/arranque.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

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

// Whether a restored file takes the place of a database of the data: by the names the engine opens,
// by its own header, or because the file it replaces is one.
bool ocupaSitioDeBase(const QString &nuevo, const QString &final) {
    const QString nombre = QFileInfo(final).fileName();
    return nombre.compare(engine::SqliteBackend::databaseFileName(), Qt::CaseInsensitive) == 0 ||
           nombre.compare(engine::RecordLocks::fileName(), Qt::CaseInsensitive) == 0 || esBaseSqlite(nuevo) ||
           (QFileInfo(final).isFile() && esBaseSqlite(final));
}

// Why a restored file cannot be the database it stands for, or nothing: it must be one, open and
// pass SQLite's integrity check.
std::optional<QString> defectoDeBase(const QString &relativa, const QString &archivo) {
    if (!esBaseSqlite(archivo))
        return QStringLiteral("La base de datos %1 de la copia está dañada: no es una base de datos SQLite").arg(relativa);
    const QString estado = ejecutaSqlite(archivo, "PRAGMA integrity_check", SQLITE_OPEN_READONLY);
    if (estado == QLatin1String("ok"))
        return std::nullopt;
    return QStringLiteral("La base de datos %1 de la copia está dañada. Detalle: %2").arg(relativa, estado);
}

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
    const CarpetaTemporal temporal(QStringLiteral("esquema"));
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
    const CarpetaTemporal temporal(QStringLiteral("esquema"));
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

// The alias of the server course kept in `carpeta`, if any.
QStringList aliasDeServidor(const QString &carpeta, const QList<QStringList> &aliases) {
    for (const QStringList &alias : aliases)
        if (esCarpetaDeServidor(carpeta, {alias}))
            return alias;
    return {};
}

// Makes the placement of the restored files ready without changing what the data holds: each must
// land inside the real destination (a folder inside it that is a link leading out is refused), its
// folders are made, a database it replaces gets what its log holds written into its own file, and
// the file it replaces is kept in the staging folder (a hard link, or a copy where the disk has
// none) until the whole restore is done.
class PlanColocacion {
public:
    enum class Resultado { Anadido, Rechazado, Fallo };

    PlanColocacion(const DiarioColocacion &diario, const QString &destino)
        : m_diario(diario), m_destino(destino), m_destinoReal(rutaReal(destino)) {}

    Resultado anade(const QString &relativa) {
        const QString final = QDir(m_destino).filePath(relativa);
        const QString carpeta = QFileInfo(final).absolutePath();
        if (!dentroDelDestino(carpeta))
            return Resultado::Rechazado;
        if (!creaCarpetas(QFileInfo(relativa).path()))
            return falla(QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(carpeta)));
        if (!dentroDelDestino(carpeta))
            return Resultado::Rechazado;
        const QFileInfo existente(final);
        if (existente.isDir() && !existente.isSymLink())
            return falla(QStringLiteral("No se puede poner en su sitio %1: hay una carpeta con ese nombre").arg(QDir::toNativeSeparators(final)));
        QString error;
        if (ocupaSitioDeBase(QDir(m_diario.nuevos()).filePath(relativa), final) && !preparaReemplazo(final, error))
            return falla(error);
        DiarioColocacion::Archivo archivo{relativa, existente.exists() || existente.isSymLink()};
        if (archivo.conAnterior) {
            const QString anterior = QDir(m_diario.anteriores()).filePath(relativa);
            if (!QDir().mkpath(QFileInfo(anterior).absolutePath()) || !guarda(final, anterior))
                return falla(QStringLiteral("No se puede guardar el archivo anterior %1").arg(QDir::toNativeSeparators(final)));
        }
        m_archivos << archivo;
        return Resultado::Anadido;
    }

    const QList<DiarioColocacion::Archivo> &archivos() const { return m_archivos; }
    const QStringList &carpetasCreadas() const { return m_carpetasCreadas; }
    const QString &error() const { return m_error; }

private:
    Resultado falla(const QString &error) {
        m_error = error;
        return Resultado::Fallo;
    }

    bool dentroDelDestino(const QString &carpeta) const {
        const QString real = rutaReal(carpeta);
        return !real.isEmpty() && !m_destinoReal.isEmpty() && dentroDe(real, m_destinoReal);
    }

    // The folders of a relative folder that are not there yet, made one by one and remembered, so
    // that a roll back takes them away again.
    bool creaCarpetas(const QString &relativa) {
        if (!QDir().mkpath(m_destino))
            return false;
        QString hecha;
        for (const QString &parte : relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (parte == QLatin1String("."))
                continue;
            hecha = hecha.isEmpty() ? parte : hecha + QLatin1Char('/') + parte;
            if (QFileInfo(QDir(m_destino).filePath(hecha)).isDir())
                continue;
            if (!QDir(m_destino).mkdir(hecha))
                return false;
            m_carpetasCreadas << hecha;
        }
        return true;
    }

    static bool guarda(const QString &final, const QString &anterior) {
        const QByteArray de = QFile::encodeName(final);
        const QByteArray a = QFile::encodeName(anterior);
        if (::link(de.constData(), a.constData()) == 0)
            return true;
        return (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == EXDEV) && QFile::copy(final, anterior);
    }

    const DiarioColocacion &m_diario;
    QString m_destino;
    QString m_destinoReal;
    QList<DiarioColocacion::Archivo> m_archivos;
    QStringList m_carpetasCreadas;
    QString m_error;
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
    const QFileInfo info(destino);
    if (!QDir().mkpath(info.absolutePath())) {
        r.error = QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(info.absolutePath()));
        return r;
    }
    const std::unique_ptr<QLockFile> bloqueo = bloqueoRestauracion(destino);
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
    // A restore into this folder that a killed process left half placed is finished or undone
    // before this one starts; its old files are never dropped before.
    for (const RestauracionPendiente &pendiente : recuperaRestauracionesEn(destino)) {
        if (pendiente.desenlace == RestauracionPendiente::Desenlace::Fallida) {
            r.error = pendiente.mensaje();
            return r;
        }
        if (avisos.linea)
            avisos.linea(pendiente.mensaje());
    }
    const std::unique_ptr<DiarioColocacion> diario = DiarioColocacion::prepara(destino, &r.error);
    if (!diario)
        return r;
    OpcionesExtraccion opciones = peticion.opciones;
    opciones.destino = diario->nuevos();
    opciones.comparaCon = destino;
    const ResultadoExtraccion extraido = extraerZip(peticion.archivo, opciones, avisos.extraccion);
    r.rechazadas = extraido.rechazadas;
    r.repetidas = extraido.repetidas;
    r.cancelado = extraido.cancelado;
    if (!extraido.ok) {
        r.error = extraido.error;
        return r;
    }
    const QDir nuevos(diario->nuevos());
    for (const QString &relativa : extraido.escritos) {
        const QString archivo = nuevos.filePath(relativa);
        if (!ocupaSitioDeBase(archivo, QDir(destino).filePath(relativa)))
            continue;
        if (const std::optional<QString> defecto = defectoDeBase(relativa, archivo)) {
            r.error = *defecto;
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
    PlanColocacion plan(*diario, destino);
    for (const QString &relativa : std::as_const(colocar)) {
        switch (plan.anade(relativa)) {
        case PlanColocacion::Resultado::Anadido:
            break;
        case PlanColocacion::Resultado::Rechazado:
            r.rechazadas << relativa;
            break;
        case PlanColocacion::Resultado::Fallo:
            r.error = plan.error();
            return r;
        }
    }
    if (!diario->coloca(plan.archivos(), plan.carpetasCreadas(), avisos.colocado, &r.error)) {
        r.archivos = static_cast<int>(diario->sinDevolver().size());
        return r;
    }
    r.archivos = static_cast<int>(plan.archivos().size());
    if (restaurarEsquema) {
        QString error;
        if (!restauraEsquema(alias, esquema, nuevos.filePath(volcado), error)) {
            diario->deshaz(QStringLiteral("No se puede restaurar el esquema %1 en el servidor: %2").arg(esquema, error), &r.error);
            r.archivos = static_cast<int>(diario->sinDevolver().size());
            return r;
        }
        ++r.archivos;
        if (avisos.linea)
            avisos.linea(QStringLiteral("Esquema %1 restaurado en el servidor").arg(esquema));
    }
    diario->termina();
    r.ok = true;
    return r;
}
