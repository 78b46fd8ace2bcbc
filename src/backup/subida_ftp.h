#pragma once

#include "backup/sesion_curl.h"

#include <QString>

#include <atomic>
#include <functional>

// What the FTP page gives an upload.
struct DatosSubidaFtp {
    QString host;
    QString puerto = QStringLiteral("ftp"); // number or service name
    QString usuario;
    QString clave;
    QString directorio;   // remote folder; empty keeps the login folder
    QString fichero;      // local file to send
    QString nombreRemoto; // empty: the local file's name
    bool sinTls = false;  // the settings say this server has no TLS: the password may go in clear
};

enum class ResultadoFtp { Terminado, ErrorConexion, ErrorBinario, ErrorDirectorio, ErrorEnvio, ErrorCierre, Cancelado };

// The log line that tells an upload's outcome ("Proceso terminado", "Error al conectar con ftp", ...).
QString textoResultado(ResultadoFtp resultado);

// Uploads one file by FTP in binary mode: connect and log in, change to the remote folder, send,
// quit. Every command and reply line goes to the log as it happens ("> " for the client's, "< " for
// the server's), the password's line as "> PASS " and a fixed mask; the outcome line ends the log.
// A failed step ends the upload there. With a password the session is explicit FTPS: a server
// without TLS is refused before the user name and password are sent, unless the settings say
// plainly that it has none. Runs blocking on the caller's thread; `parar` may be called from any
// thread.
class SubidaFtp {
public:
    std::function<void(const QString&)> alAnotar;
    std::function<void(qint64 enviados, qint64 total)> alProgreso;

    ResultadoFtp subir(const DatosSubidaFtp& datos);
    void parar() { m_parado = true; }
    // Ready for a new upload: called by the owner before its work starts, so a "Parar" pressed
    // after that is never forgotten.
    void rearma() { m_parado = false; }

private:
    ResultadoFtp sube(const DatosSubidaFtp& datos);
    void anota(const QString& linea);

    std::atomic<bool> m_parado{false};
};

// The password's line as the log shows it: never the password, nor its length.
extern const QString lineaClaveOculta;
