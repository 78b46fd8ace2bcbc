#include "shell/arranque.h"

#include "core/ini_file.h"
#include "data/alias_datos.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/backend.h"
#include "engine/session.h"
#include "shell/datos_iniciales.h"

#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

Arranque::Arranque() = default;

Arranque::~Arranque()
{
    if (m_session && engine::Session::current() == m_session.get())
        engine::Session::setCurrent(nullptr);
}

Arranque::Instancia Arranque::tomaInstancia()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("pumbrel.lock")));
    m_lock->setStaleLockTime(0); // a lock of a process that is gone is taken over, whatever its age
    if (m_lock->tryLock(0))
        return Instancia::Unica;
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

void Arranque::preparaRutas(const QString& carpetaPrograma)
{
    inicializarrutas(raizDatos(carpetaPrograma));
    preparardirectorios();
}

engine::Session& Arranque::preparaMotor()
{
    m_session = std::make_unique<engine::Session>();
    // The folder is always this program's, made here as it also holds the files that are not
    // tables when the tables are on a server; a server the desktop was pointed at stays.
    QDir().mkpath(rutas().carpetaComun());
    const QStringList anteriores = m_session->aliasParams(kAliasComun);
    m_session->setAlias(kAliasComun,
                        parametrosAlias(rutas().carpetaComun(), ajustesServidor(anteriores),
                                        engine::aliasParam(anteriores, QStringLiteral("SCHEMA"))),
                        true);
    m_session->saveConfig();
    m_session->setAlias(kAliasTrabajo, {QStringLiteral("PATH=") + rutas().dirtemporal}, false);
    engine::Session::setCurrent(m_session.get());
    return *m_session;
}

bool Arranque::preparaDatos()
{
    const bool firstRun = preparaBaseComun(m_session->database(kAliasComun));
    createWorkDatabase(m_session->database(kAliasTrabajo));
    return firstRun;
}

bool Arranque::datosEnRed() const
{
    const QByteArray type = QStorageInfo(rutas().dirprograma).fileSystemType().toLower();
    return type.startsWith("nfs") || type.startsWith("cifs") || type.startsWith("smb") || type == "9p" ||
           type.contains("sshfs");
}

QString Arranque::avisoRed()
{
    return QStringLiteral("Los datos están en una carpeta de red. Para trabajar desde varios puestos a la vez "
                          "hace falta el servidor de base de datos (consulte el manual).");
}

void Arranque::cargaAjustesImpresion() { ajustesimpresion() = AjustesImpresion::lee(IniFile(ficheroIniEscritorio())); }
