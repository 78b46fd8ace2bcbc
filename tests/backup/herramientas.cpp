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

QByteArray bytesAlAzar(int cuantos, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    QByteArray bytes(cuantos, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(azar.bounded(256));
    return bytes;
}
