/*
 * Gives the tests loopback servers, a closed port and a way to run programs. The constructor
 * starts a Python script and blocks until it prints its port, so a caller can connect at once
 * after checking enMarcha; the destructor kills it. The free functions keep no state between
 * calls.
 */
#include "servidor_local.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ServidorLocal::ServidorLocal(const QString& guion, const QStringList& argumentos)
{
    // The Debian interpreter: the packages of scripts/setup are installed for it.
    m_proceso.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(PUMBREL_FIXTURES "/servidores/") + guion} + argumentos);
    if (!m_proceso.waitForStarted(10000)) {
        m_error = m_proceso.errorString();
        return;
    }
    // A read may bring only part of the line, so it waits until the line is whole or the script
    // has ended.
    while (!m_proceso.canReadLine() && m_proceso.state() == QProcess::Running)
        m_proceso.waitForReadyRead(10000);
    bool numero = false;
    m_puerto = m_proceso.readLine().trimmed().toInt(&numero);
    if (!numero || m_puerto <= 0) {
        m_puerto = 0;
        m_error = QString::fromUtf8(m_proceso.readAllStandardError());
    }
}

ServidorLocal::~ServidorLocal()
{
    m_proceso.kill();
    m_proceso.waitForFinished(10000);
}

int puertoSinServidor()
{
    const int conector = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longitud = sizeof direccion;
    // The port in direccion is 0, so the system picks a free one, which getsockname then reads
    // back.
    bind(conector, reinterpret_cast<sockaddr*>(&direccion), longitud);
    getsockname(conector, reinterpret_cast<sockaddr*>(&direccion), &longitud);
    close(conector);
    return ntohs(direccion.sin_port);
}

QByteArray ejecutaPrograma(const QString& programa, const QStringList& argumentos, int* codigo)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    const bool terminado = proceso.waitForStarted(10000) && proceso.waitForFinished(60000);
    // A crash or a timeout also gives -1.
    if (codigo)
        *codigo = terminado && proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    return proceso.readAllStandardOutput();
}

QStringList ordenesRecibidas(const QString& fichero)
{
    QFile registro(fichero);
    if (!registro.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(registro.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
