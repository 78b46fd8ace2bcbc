#pragma once

#include <QByteArray>
#include <QString>
#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <optional>

// One libcurl transfer with what the backup tool's mail and FTP senders share: the exchange with the
// server as whole lines, progress with a cancel flag, and the system error of a failed connection.
// The object belongs to the thread that runs it; other threads stop it through the owner's flag.
class SesionCurl {
public:
    // `parado` is the owner's cancel flag: set, it ends the transfer at the next progress call.
    explicit SesionCurl(const std::atomic<bool>& parado);
    ~SesionCurl();
    SesionCurl(const SesionCurl&) = delete;
    SesionCurl& operator=(const SesionCurl&) = delete;

    CURL* handle() const { return m_curl; }
    // Points the transfer at scheme://host:port/path; the host is checked and the path's pieces
    // percent-encoded, so that no typed value changes what the address means. False when refused.
    bool apunta(const char* esquema, const QString& host, int puerto, const QString& ruta = {});

    // Every command the client sends (saliente) and every line the server answers, as they happen.
    void alIntercambio(std::function<void(bool saliente, const QString& linea)> alLinea);
    // Bytes sent (or, on a download, received) so far of the total; called often while the transfer runs.
    void alProgreso(std::function<void(qint64 hechos, qint64 total)> alProgreso);
    // Keeps the connection open after each transfer, for a session of several requests; it ends
    // with the object.
    void mantieneConexion();
    // Whether the session must be encrypted (STARTTLS, or explicit FTPS with AUTH TLS) before any
    // credential goes: required, or taken when the server offers it, or (for a server the settings
    // say has none) never asked for.
    enum class Cifrado { Obligatorio, SiLoOfrece, Ninguno };
    void cifrado(Cifrado cifrado);

    // Runs the transfer; the libcurl result code.
    int ejecuta();
    bool parado() const { return m_parado; }
    // The system's error number of the last failed connection, else 0.
    long errorSistema() const;

private:
    static int trazaCurl(CURL*, curl_infotype tipo, char* datos, size_t longitud, void* propio);
    static int progresoCurl(void* propio, curl_off_t totalBajada, curl_off_t bajado, curl_off_t totalSubida,
                            curl_off_t subido);
    void recibe(bool saliente, const char* datos, size_t longitud);

    CURL* m_curl;
    std::function<void(bool, const QString&)> m_alLinea;
    std::function<void(qint64, qint64)> m_alProgreso;
    QByteArray m_pendiente[2];
    const std::atomic<bool>& m_parado;
    CURLU* m_direccion = nullptr;
};

// The encryption a session with a password needs: required unless the settings say plainly that the
// server has none (then `sinPassword`, as for a session with no password).
SesionCurl::Cifrado cifradoPara(bool conPassword, bool servidorSinTls, SesionCurl::Cifrado sinPassword);

// Why a session with a password was refused before the password was sent: the server offers no
// encryption.
QString textoSmtpSinCifrado(const QString& host);
QString textoFtpSinCifrado(const QString& host);

// The code of a server's final reply line ("250 OK"), 0 for a continuation line ("250-SIZE").
int codigoFinal(const QString& linea);

// A port written as a number (1-65535) or as a service name of the system ("smtp", "ftp").
std::optional<int> puertoServicio(const QString& puerto);
