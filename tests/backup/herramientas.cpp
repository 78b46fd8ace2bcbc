#include "herramientas.h"

#include <QProcess>
#include <QRandomGenerator>

SalidaHerramienta ejecutar(const QString& programa, const QStringList& argumentos, const QString& carpeta)
{
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    if (!carpeta.isEmpty())
        proceso.setWorkingDirectory(carpeta);
    proceso.start(programa, argumentos);
    SalidaHerramienta resultado;
    if (!proceso.waitForFinished(120000)) {
        resultado.salida = programa + QStringLiteral(": ") + proceso.errorString();
        return resultado;
    }
    resultado.codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    resultado.bytes = proceso.readAll();
    resultado.salida = QString::fromLocal8Bit(resultado.bytes);
    return resultado;
}

SalidaHerramienta psqlPrueba(const QString& sql)
{
    return ejecutar("psql", {"-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-h", qEnvironmentVariable("PUMBREL_TEST_PG_HOST"), "-p",
                             qEnvironmentVariable("PUMBREL_TEST_PG_PORT"), "-U", qEnvironmentVariable("PUMBREL_TEST_PG_USER"), "-d",
                             qEnvironmentVariable("PUMBREL_TEST_PG_DATABASE"), "-c", sql});
}

SalidaHerramienta creaCursoEnServidor(const QString& esquema)
{
    return psqlPrueba(QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.alumnos (codigo int, nombre text);"
                                     "INSERT INTO %1.alumnos SELECT g, 'alumno ' || g FROM generate_series(1, 250) g;")
                          .arg(esquema));
}

QByteArray bytesAlAzar(int cuantos, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    QByteArray bytes(cuantos, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(azar.bounded(256));
    return bytes;
}
