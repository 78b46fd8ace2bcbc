/*
 * Takes the program from launch to open data in steps, each resting on what earlier ones left
 * behind. The instance lock comes first, then the folders, which later steps read through rutas().
 * Half-placed restores are settled before the databases are opened, then the engine session is
 * built and made current, and the databases are prepared through it. A configuration or restore
 * that cannot be used stops the start with std::runtime_error, whose text is written for the user.
 */
#include "shell/arranque.h"

#include "core/ini_file.h"
#include "data/alias_datos.h"
#include "data/diario_colocacion.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/backend.h"
#include "engine/session.h"
#include "shell/datos_iniciales.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <stdexcept>

Arranque::Arranque() = default;

// The body runs before the members are destroyed, so the process-wide pointer is cleared while the
// session still exists. A session that someone else made current is left alone. The members then
// go in reverse order of declaration: the session first, the lock last, so no second program can
// start while this session is closing.
Arranque::~Arranque()
{
    if (m_session && engine::Session::current() == m_session.get())
        engine::Session::setCurrent(nullptr);
}

namespace {

std::unique_ptr<QLockFile> bloqueoInstancia()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt returns an empty path when the system offers no runtime folder. Both callers come through
    // here, so they agree on the same file whichever folder is chosen.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("pumbrel.lock")));
    lock->setStaleLockTime(0); // a lock of a process that is gone is taken over, whatever its age
    return lock;
}

} // namespace

bool Arranque::instanciaEnUso()
{
    // In use unless proven free: a lock that cannot even be checked may be held by the program.
    const std::unique_ptr<QLockFile> lock = bloqueoInstancia();
    if (!lock->tryLock(0))
        return true;
    lock->unlock();
    return false;
}

// The lock is kept in m_lock because destroying a QLockFile releases it. The zero wait makes a
// second program answer at once instead of hanging until the first one closes.
Arranque::Instancia Arranque::tomaInstancia()
{
    m_lock = bloqueoInstancia();
    if (m_lock->tryLock(0))
        return Instancia::Unica;
    // LockFailedError means another holder has the lock. Other failures, such as a folder without
    // write permission, say nothing about a second program and are reported as Error.
    return m_lock->error() == QLockFile::LockFailedError ? Instancia::YaEjecutandose : Instancia::Error;
}

QString Arranque::mensajeInstancia(Instancia result)
{
    switch (result) {
    case Instancia::YaEjecutandose:
        return QStringLiteral("Pumbrel ya está ejecutándose");
    case Instancia::Error:
        return QStringLiteral("Error creando variable de entorno");
    case Instancia::Unica:
        break;
    }
    return {};
}

// Has to run before terminaRestauraciones, preparaMotor, preparaDatos and datosEnRed, which depend
// on the paths set here.
void Arranque::preparaRutas(const QString& carpetaPrograma)
{
    inicializarrutas(raizDatos(carpetaPrograma));
    preparardirectorios();
}

QStringList Arranque::terminaRestauraciones() const
{
    QStringList avisos;
    // The recovery call has finished for the whole list before the first result is looked at. An
    // exception for one entry therefore drops the notices gathered so far, not the recovery work
    // done on the others.
    for (const RestauracionPendiente& pendiente : recuperaRestauraciones(rutas().dirprograma)) {
        if (pendiente.desenlace == RestauracionPendiente::Desenlace::EnCurso ||
            pendiente.desenlace == RestauracionPendiente::Desenlace::Fallida)
            throw std::runtime_error((pendiente.mensaje() + QStringLiteral("\nEl programa no se abre sobre unos datos a medio "
                                                                           "restaurar."))
                                         .toStdString());
        avisos << pendiente.mensaje();
    }
    return avisos;
}

namespace {

[[noreturn]] void detiene(const QString& problema)
{
    throw std::runtime_error(
        (problema + QStringLiteral("\nEl programa no sigue, para no empezar unos datos nuevos en lugar de los suyos, y "
                                   "deja el fichero como está. Corríjalo (si este puesto trabaja solo con los datos "
                                   "de esta máquina, basta con borrarlo) y vuelva a abrir el programa."))
            .toStdString());
}

// A configuration the start must not repair on its own: one it cannot read, or one without the
// shared alias (it may be the only place that names the server the data is on).
void compruebaConfiguracion(const engine::Session& session)
{
    const QString fichero = QDir::toNativeSeparators(session.configPath());
    if (!session.configError().isEmpty())
        detiene(QStringLiteral("No se puede leer la configuración del motor de base de datos (%1).")
                    .arg(session.configError()));
    // A missing file is accepted, since a first run has none and preparaMotor writes it. A file
    // that exists without the alias is refused, because recreating the alias would point the
    // program at new local data.
    if (QFileInfo::exists(session.configPath()) && !session.aliasExists(kAliasComun))
        detiene(QStringLiteral("La configuración del motor de base de datos %1 no tiene el alias %2 de los datos "
                               "comunes.")
                    .arg(fichero, kAliasComun));
    if (!engine::aliasParam(session.aliasParams(kAliasComun), QStringLiteral("PASSWORD")).isEmpty())
        throw std::runtime_error(
            QStringLiteral("La configuración del motor de base de datos %1 guarda la contraseña del servidor "
                           "(PASSWORD=) en el alias %2, y no se admite: quite esa línea y ponga la contraseña en "
                           "el fichero .pgpass del usuario. El fichero queda como está.")
                .arg(fichero, kAliasComun)
                .toStdString());
}

} // namespace

engine::Session& Arranque::preparaMotor()
{
    // The session stays local until it passes the checks. If they throw, m_session is unchanged
    // and saveConfig has not touched the user's file.
    auto session = std::make_unique<engine::Session>();
    compruebaConfiguracion(*session);
    m_session = std::move(session);
    // The folder is always this program's, made here as it also holds the files that are not
    // tables when the tables are on a server; a server the desktop was pointed at stays.
    QDir().mkpath(rutas().carpetaComun());
    // Read before setAlias replaces the alias: the server settings and SCHEMA are carried over
    // from these old parameters.
    const QStringList anteriores = m_session->aliasParams(kAliasComun);
    m_session->setAlias(kAliasComun,
                        parametrosAlias(rutas().carpetaComun(), ajustesServidor(anteriores),
                                        engine::aliasParam(anteriores, QStringLiteral("SCHEMA"))),
                        true);
    m_session->saveConfig();
    // Set after saveConfig, so the path of the temporary folder is not part of what was just
    // written.
    m_session->setAlias(kAliasTrabajo, {QStringLiteral("PATH=") + rutas().dirtemporal}, false);
    engine::Session::setCurrent(m_session.get());
    return *m_session;
}

// Needs the session made by preparaMotor. The result speaks of the shared database alone; the work
// database does not affect it.
bool Arranque::preparaDatos()
{
    const bool firstRun = preparaBaseComun(m_session->database(kAliasComun));
    createWorkDatabase(m_session->database(kAliasTrabajo));
    return firstRun;
}

bool Arranque::datosEnRed() const
{
    const QByteArray type = QStorageInfo(rutas().dirprograma).fileSystemType().toLower();
    // Prefixes cover the variants of a family, so "nfs4" and "smb3" match, while contains finds
    // "fuse.sshfs". An unlisted or empty type counts as local.
    return type.startsWith("nfs") || type.startsWith("cifs") || type.startsWith("smb") || type == "9p" ||
           type.contains("sshfs");
}

QString Arranque::avisoRed()
{
    return QStringLiteral("Los datos están en una carpeta de red. Para trabajar desde varios puestos a la vez "
                          "hace falta el servidor de base de datos (consulte el manual).");
}

void Arranque::cargaAjustesImpresion() { ajustesimpresion() = AjustesImpresion::lee(IniFile(ficheroIniEscritorio())); }
