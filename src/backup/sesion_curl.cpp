/*
 * Wraps a libcurl easy handle for the mail and FTP senders, with helpers for encryption, reply
 * codes and ports. The constructor sets the time limits and the progress hook; the caller gives
 * the address with apunta, sets encryption and callbacks as needed, and runs ejecuta, which blocks
 * until the transfer ends. Meanwhile libcurl calls back into the object: one hook joins the
 * protocol's bytes into lines, the other reports progress and reads the cancel flag. libcurl holds
 * a bare pointer to the object, so it must outlive the transfer.
 */
#include "backup/sesion_curl.h"

#include <curl/curl.h>
#include <netdb.h>

#include <mutex>

namespace {

CURL* nuevoHandle()
{
    static std::once_flag iniciada;
    // call_once makes a second thread wait until the global setup has finished, so no handle is
    // created before it.
    std::call_once(iniciada, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_easy_init();
}

} // namespace

SesionCurl::SesionCurl(const std::atomic<bool>& parado) : m_curl(nuevoHandle()), m_parado(parado)
{
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // The connection ends inside the transfer, so that the goodbye and its answer are part of it.
    curl_easy_setopt(m_curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 60L);
    // A server that stops answering for a minute ends the transfer.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // Progress calls are off by default in libcurl; without this line progresoCurl would not run
    // and the cancel flag would go unread.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &SesionCurl::progresoCurl);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
}

SesionCurl::~SesionCurl()
{
    // The handle goes first because it may still point at m_direccion.
    curl_easy_cleanup(m_curl);
    curl_url_cleanup(m_direccion);
}

bool SesionCurl::apunta(const char* esquema, const QString& host, int puerto, const QString& ruta)
{
    curl_url_cleanup(m_direccion);
    m_direccion = curl_url();
    QString servidor = host.trimmed();
    // An IPv6 address needs brackets in a URL, so that its colons are not taken for the start of a
    // port: "::1" becomes "[::1]".
    if (servidor.contains(QLatin1Char(':')) && !servidor.startsWith(QLatin1Char('[')))
        servidor = QLatin1Char('[') + servidor + QLatin1Char(']');
    const QByteArray numero = QByteArray::number(puerto);
    const bool bien = !servidor.isEmpty()
        && curl_url_set(m_direccion, CURLUPART_SCHEME, esquema, 0) == CURLUE_OK
        && curl_url_set(m_direccion, CURLUPART_HOST, servidor.toUtf8().constData(), 0) == CURLUE_OK
        && curl_url_set(m_direccion, CURLUPART_PORT, numero.constData(), 0) == CURLUE_OK
        && curl_url_set(m_direccion, CURLUPART_PATH, ruta.toUtf8().constData(), CURLU_URLENCODE) == CURLUE_OK;
    // libcurl keeps the pointer, not a copy, so the address is a member that lives as long as the
    // handle uses it. Run ejecuta only after a true result.
    return bien && curl_easy_setopt(m_curl, CURLOPT_CURLU, m_direccion) == CURLE_OK;
}

void SesionCurl::alIntercambio(std::function<void(bool, const QString&)> alLinea)
{
    m_alLinea = std::move(alLinea);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &SesionCurl::trazaCurl);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
    // libcurl calls the debug function only in verbose mode; with it set, the trace goes to
    // trazaCurl instead of stderr.
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
}

void SesionCurl::alProgreso(std::function<void(qint64, qint64)> alProgreso)
{
    m_alProgreso = std::move(alProgreso);
}

void SesionCurl::mantieneConexion()
{
    curl_easy_setopt(m_curl, CURLOPT_FORBID_REUSE, 0L);
}

void SesionCurl::cifrado(Cifrado cifrado)
{
    // With CURLUSESSL_ALL the transfer fails if encryption cannot be had; with CURLUSESSL_TRY it
    // goes on in the clear.
    const long nivel = cifrado == Cifrado::Obligatorio ? CURLUSESSL_ALL : cifrado == Cifrado::SiLoOfrece ? CURLUSESSL_TRY : CURLUSESSL_NONE;
    curl_easy_setopt(m_curl, CURLOPT_USE_SSL, nivel);
}

SesionCurl::Cifrado cifradoPara(bool conPassword, bool servidorSinTls, SesionCurl::Cifrado sinPassword)
{
    // A password with servidorSinTls false gives Obligatorio. Without a password, or with
    // servidorSinTls true, the caller's sinPassword decides.
    return conPassword && !servidorSinTls ? SesionCurl::Cifrado::Obligatorio : sinPassword;
}

QString textoSmtpSinCifrado(const QString& host)
{
    return QStringLiteral("El servidor de correo %1 no ofrece conexión cifrada (STARTTLS): no se le envía la contraseña. Si ese "
                          "servidor no la tiene, marque \"El servidor no tiene conexión cifrada\" en sus datos.")
        .arg(host);
}

QString textoFtpSinCifrado(const QString& host)
{
    return QStringLiteral("El servidor ftp %1 no admite conexión cifrada (AUTH TLS): no se le envía la contraseña. Si ese servidor "
                          "no la tiene, marque \"El servidor no tiene conexión cifrada\" en sus datos.")
        .arg(host);
}

int SesionCurl::ejecuta()
{
    const CURLcode resultado = curl_easy_perform(m_curl);
    // A last line that came without a newline is still waiting in its buffer. Feeding one in
    // delivers it and empties the buffer, so it cannot run into the first line of the next
    // transfer.
    for (int sentido = 0; sentido < 2; ++sentido)
        if (!m_pendiente[sentido].isEmpty())
            recibe(sentido == 1, "\n", 1);
    return resultado;
}

long SesionCurl::errorSistema() const
{
    long numero = 0;
    curl_easy_getinfo(m_curl, CURLINFO_OS_ERRNO, &numero);
    return numero;
}

int SesionCurl::trazaCurl(CURL*, curl_infotype tipo, char* datos, size_t longitud, void* propio)
{
    auto* sesion = static_cast<SesionCurl*>(propio);
    // Only the protocol's command and answer lines: neither curl's own notes nor the file's bytes.
    if (tipo == CURLINFO_HEADER_IN || tipo == CURLINFO_HEADER_OUT)
        sesion->recibe(tipo == CURLINFO_HEADER_OUT, datos, longitud);
    return 0;
}

int SesionCurl::progresoCurl(void* propio, curl_off_t totalBajada, curl_off_t bajado, curl_off_t totalSubida,
                             curl_off_t subido)
{
    auto* sesion = static_cast<SesionCurl*>(propio);
    // An upload is recognised by its figures: 1200 sent of 5000 reports 1200 and 5000, while two
    // zeros on the upload side report the download's numbers.
    const bool subiendo = totalSubida > 0 || subido > 0;
    if (sesion->m_alProgreso)
        sesion->m_alProgreso(subiendo ? subido : bajado, subiendo ? totalSubida : totalBajada);
    // A value other than zero makes libcurl abort the transfer, and ejecuta then returns its error
    // code.
    return sesion->m_parado ? 1 : 0;
}

void SesionCurl::recibe(bool saliente, const char* datos, size_t longitud)
{
    // Data may arrive in pieces, so each direction has its own buffer and half a command does not
    // mix with half an answer.
    QByteArray& pendiente = m_pendiente[saliente ? 1 : 0];
    pendiente.append(datos, static_cast<qsizetype>(longitud));
    qsizetype fin;
    // "250-SI" followed by "ZE\r\n250 OK\r\n" gives the lines "250-SIZE" and "250 OK". Whatever
    // follows the last newline waits for the next call.
    while ((fin = pendiente.indexOf('\n')) >= 0) {
        QByteArray linea = pendiente.left(fin);
        pendiente.remove(0, fin + 1);
        if (linea.endsWith('\r'))
            linea.chop(1);
        if (m_alLinea)
            m_alLinea(saliente, QString::fromUtf8(linea));
    }
}

int codigoFinal(const QString& linea)
{
    // The fourth character decides: "250 OK" and a bare "250" give 250, while "250-SIZE" and the
    // too short "25" give 0.
    if (linea.size() < 3 || (linea.size() > 3 && linea.at(3) != QLatin1Char(' ')))
        return 0;
    bool numero = false;
    const int codigo = linea.left(3).toInt(&numero);
    return numero ? codigo : 0;
}

std::optional<int> puertoServicio(const QString& puerto)
{
    const QString texto = puerto.trimmed();
    bool esNumero = false;
    const int numero = texto.toInt(&esNumero);
    // A number out of range is refused at once and not looked up as a name: "21" gives 21, "0" and
    // "70000" give nothing.
    if (esNumero)
        return numero >= 1 && numero <= 65535 ? std::optional<int>(numero) : std::nullopt;
    if (texto.isEmpty())
        return std::nullopt;
    servent resultado{};
    servent* encontrado = nullptr;
    char memoria[1024];
    // This variant writes into the caller's own memory, so threads do not share a result. An
    // unknown name can return 0 and still leave encontrado null, hence both tests.
    if (getservbyname_r(texto.toLatin1().constData(), "tcp", &resultado, memoria, sizeof memoria, &encontrado) != 0
        || !encontrado)
        return std::nullopt;
    // s_port is in network byte order: on a little-endian machine port 21 reads as 5376 until
    // ntohs swaps its bytes.
    return ntohs(static_cast<uint16_t>(encontrado->s_port));
}
