/*
 * Builds alias parameter lists; a course's list combines its own folder, the shared alias's server
 * and a schema derived from the shared one.
 */
#include "data/alias_datos.h"

#include "data/rutas.h"
#include "engine/backend.h"

#include <QDir>
#include <QFileInfo>

QStringList ajustesServidor(const QStringList& parametros)
{
    QStringList servidor;
    for (const char* clave : {"DRIVER", "HOST", "PORT", "DATABASE", "USER", "SSLMODE"}) {
        // Missing or empty settings are left out, so an alias that names none gives an empty list,
        // which parametrosAlias takes as having no server.
        const QString valor = engine::aliasParam(parametros, QLatin1String(clave));
        if (!valor.isEmpty())
            servidor << QLatin1String(clave) + QLatin1Char('=') + valor;
    }
    return servidor;
}

QStringList parametrosAlias(const QString& carpeta, const QStringList& servidor, const QString& esquema)
{
    QStringList parametros{QStringLiteral("PATH=") + carpeta};
    if (servidor.isEmpty())
        return parametros;
    parametros << servidor;
    if (!esquema.isEmpty())
        parametros << QStringLiteral("SCHEMA=") + esquema;
    return parametros;
}

QString esquemaCurso(const QStringList& parametrosComun, const QString& codigo)
{
    QString base = engine::aliasParam(parametrosComun, QStringLiteral("SCHEMA"));
    // cleanPath drops a trailing slash, which would leave fileName() empty: "/datos/db/" gives
    // "db".
    if (base.isEmpty())
        base = QFileInfo(QDir::cleanPath(engine::aliasParam(parametrosComun, QStringLiteral("PATH")))).fileName();
    return (base + codigo).toLower();
}

QStringList parametrosCurso(const QStringList& parametrosComun, const QString& codigo)
{
    // ajustesServidor leaves SCHEMA out, so only the course's own schema gets in; without a server
    // that schema is computed but not used.
    return parametrosAlias(rutas().carpetaCurso(codigo), ajustesServidor(parametrosComun),
                           esquemaCurso(parametrosComun, codigo));
}
