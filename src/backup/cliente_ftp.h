#pragma once

#include "backup/peticion_ftp.h"
#include "backup/sesion_curl.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Where the FTP retrieval connects.
struct DatosConexionFtp {
    QString host;
    QString puerto = QStringLiteral("ftp"); // number or service name
    QString usuario;
    QString clave;
    bool sinTls = false; // the settings say this server has no TLS: the password may go in clear
};

// How a request ended: its code, 0 or the error (the server's reply code when it refused, else the
// system's error number of a failed connection, else the transfer library's code) and the text
// that tells the error.
struct RespuestaFtp {
    PeticionFtp peticion = PeticionFtp::Connect;
    int error = 0;
    QString mensaje;
    bool bien() const { return error == 0; }
};

// An FTP session for retrieving files: each call is one request that blocks the calling thread and
// ends in a request-done report. With a password the session is explicit FTPS: a server without
// TLS is refused before the password is sent, unless the settings say plainly that it has none. The session keeps its connection between requests; remote
// folders are kept as absolute paths, so that each request names the folder it works in. One
// thread at a time uses the object; `parar` may be called from any thread.
class ClienteFtp {
public:
    ClienteFtp();
    ~ClienteFtp();

    // Every request, as it ends.
    std::function<void(const RespuestaFtp &)> alTerminar;
    // The server greeted the connection (before the login).
    std::function<void()> alConectarSesion;
    // Bytes received of a download.
    std::function<void(qint64 hechos, qint64 total)> alProgreso;

    RespuestaFtp conecta(const DatosConexionFtp &datos);
    bool conectado() const { return static_cast<bool>(m_sesion); }
    // Ends the session (QUIT).
    void desconecta();

    // Changes to a folder, absolute or relative to the current one.
    RespuestaFtp cwd(const QString &carpeta);
    // Asks the server for the current folder, then kept in carpeta().
    RespuestaFtp pwd();
    const QString &carpeta() const { return m_carpeta; }

    // Binary or text transfers (TYPE I or TYPE A).
    RespuestaFtp tipo(bool binario);
    bool binario() const { return m_binario; }

    // The current folder's long listing (LIST) into a local file.
    RespuestaFtp dir(const QString &ficheroLocal);
    // The size of a file of a remote folder (absolute, or relative to the current one); -1 unknown.
    RespuestaFtp tamano(const QString &carpetaRemota, const QString &nombre, qint64 *bytes = nullptr);
    // Downloads a file into a local path. Until the download ends the bytes go to a temporary file
    // beside it, which replaces the local file only when the whole file arrived.
    RespuestaFtp get(const QString &carpetaRemota, const QString &nombre, const QString &ficheroLocal);

    // Ends the request under way and refuses the next ones until `reanuda` or a new connection.
    void parar() { m_parado = true; }
    void reanuda() { m_parado = false; }

private:
    RespuestaFtp ejecuta(PeticionFtp peticion, const QString &ruta, const std::function<void(CURL *)> &prepara,
                         const std::function<bool()> &alTerminarBien = {});
    RespuestaFtp termina(RespuestaFtp respuesta);
    QString absoluta(const QString &carpeta) const;
    void recibeRespuesta(const QString &linea);

    DatosConexionFtp m_datos;
    int m_puerto = 0;
    std::unique_ptr<SesionCurl> m_sesion;
    QString m_carpeta = QStringLiteral("/");
    QString m_carpetaPedida = QStringLiteral("/");
    bool m_binario = true;
    std::atomic<bool> m_parado{false};
    // The last reply of the server in the request under way.
    int m_codigoRespuesta = 0;
    QString m_lineaRespuesta;
    QString m_respuestaPwd;
    bool m_esperaSaludo = false;
};

// The folder of a "257" reply to PWD: the text between its quotes, doubled quotes read as one.
QString carpetaDeRespuestaPwd(const QString &linea);
