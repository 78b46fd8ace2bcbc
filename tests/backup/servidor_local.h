#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A loopback server of tests/fixtures/servidores (SMTP or FTP), started by the Debian python3 on a
// port the system chooses, which the server prints; stopped when the object goes away.
class ServidorLocal {
public:
    // `guion` is the script's name ("smtp.py"); `argumentos` follow it.
    ServidorLocal(const QString& guion, const QStringList& argumentos);
    ~ServidorLocal();

    bool enMarcha() const { return m_puerto > 0; }
    int puerto() const { return m_puerto; }
    QString error() const { return m_error; }

private:
    QProcess m_proceso;
    int m_puerto = 0;
    QString m_error;
};

// The commands a server started with "--registro FILE" received, one name per line of FILE.
QStringList ordenesRecibidas(const QString& fichero);

// A port on loopback where nothing listens (taken from the system, then let go).
int puertoSinServidor();

// Runs a program to its end; its standard output, and its exit code in `codigo` (-1 when it did not run).
QByteArray ejecutaPrograma(const QString& programa, const QStringList& argumentos, int* codigo = nullptr);
