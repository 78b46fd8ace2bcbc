/*
 * Sends one archive by mail through libcurl and turns the protocol exchange into the log lines of
 * a request chain. enviar lets in one send at a time and passes it to envia, which checks
 * recipients, port and addresses before any connection, then builds the envelope, headers and MIME
 * parts and runs the session. While it runs, each line exchanged goes to CadenaPeticiones, whose
 * last request and reply code decide afterwards whether the message counts as sent and which error
 * is logged. The stop flag is shared with the session and stays set until rearma clears it.
 */
#include "backup/envio_smtp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace {

// The request of the chain that a command the client sends begins; -1 for a line that is no command.
int peticionDe(const QString& orden)
{
    const QString o = orden.trimmed().toUpper();
    for (const char* inicio : {"EHLO", "HELO", "STARTTLS", "AUTH"})
        if (o.startsWith(QLatin1String(inicio)))
            return 1;
    if (o.startsWith(QLatin1String("MAIL FROM")))
        return 2;
    if (o.startsWith(QLatin1String("RCPT TO")))
        return 4;
    if (o == QLatin1String("DATA"))
        return 5;
    if (o == QLatin1String("QUIT"))
        return 6;
    return -1;
}

// Follows the exchange and tells it as the client's request chain.
class CadenaPeticiones {
public:
    explicit CadenaPeticiones(std::function<void(const QString&)> anota) : m_anota(std::move(anota)) {}

    // Server lines are logged as they come and may update the reply code; client lines are not
    // logged and only move the chain forward.
    void linea(bool saliente, const QString& texto)
    {
        if (!saliente) {
            m_anota(texto);
            // Later replies are logged but no longer recorded: after a 550 to RCPT TO, the 221
            // that answers QUIT does not replace the 550.
            if (m_fallo)
                return;
            if (const int codigo = codigoFinal(texto)) {
                m_codigo = codigo;
                // 334 is the server asking for the next step of the authentication; another final
                // code ends the dialogue, and client lines are looked at again.
                if (codigo != 334)
                    m_autenticando = false;
            }
            return;
        }
        // The lines of an authentication dialogue carry the credentials: they are never looked at.
        if (m_autenticando)
            return;
        const int peticion = peticionDe(texto);
        if (peticion < 0)
            return;
        // The client says goodbye after a refusal too: the refused request stays the one that failed.
        if (peticion == 6 && m_codigo >= 400) {
            m_fallo = true;
            return;
        }
        // EHLO and STARTTLS belong to request 1 too, but only AUTH is followed by lines that must
        // be ignored.
        m_autenticando = peticion == 1 && texto.trimmed().toUpper().startsWith(QLatin1String("AUTH"));
        // Repeated commands of one request, such as several RCPT TO, stay in it. On a change the
        // old request is logged as done, so the first EHLO logs "RequestDone Rq=0 Error=0", and
        // the code is cleared so that an old reply is not taken for the new request's.
        if (peticion != m_peticion) {
            termina(0);
            m_peticion = peticion;
            m_codigo = 0;
        }
    }

    void termina(long error)
    {
        // Only the low 16 bits of the error are logged: 550 stays 550, 65537 would show as 1.
        m_anota(QStringLiteral("RequestDone Rq=%1 Error=%2").arg(m_peticion).arg(error & 0xFFFF));
    }

    int peticion() const { return m_peticion; }
    int codigo() const { return m_codigo; }

private:
    std::function<void(const QString&)> m_anota;
    int m_peticion = 0;
    int m_codigo = 0;
    bool m_autenticando = false;
    bool m_fallo = false;
};

// A header's value on one line: a typed line break would begin a header of its own.
QByteArray valorCabecera(const QString& valor)
{
    QString limpio = valor;
    limpio.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    limpio = limpio.trimmed();
    bool ascii = true;
    for (const QChar c : limpio)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        return limpio.toLatin1();
    // Text beyond ASCII becomes a MIME encoded word: "Año" gives "=?UTF-8?B?QcOxbw==?=".
    return "=?UTF-8?B?" + limpio.toUtf8().toBase64() + "?=";
}

// The address of "Nombre <a@b.es>" or of a bare "a@b.es", as the envelope wants it; nothing when the
// text holds a character that would end the command or the address early (a typed line break would
// send a command of its own).
std::optional<QByteArray> direccionSobre(const QString& direccion)
{
    static const QRegularExpression entreAngulos(QStringLiteral("<([^<>]*)>"));
    static const QRegularExpression prohibidos(QStringLiteral("[\\x00-\\x20\\x7f<>]"));
    static const QRegularExpression saltos(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    const QRegularExpressionMatch m = entreAngulos.match(direccion);
    const QString pura = (m.hasMatch() ? m.captured(1) : direccion).trimmed();
    // The address itself may hold no space, but the name around it may; control characters are
    // refused anywhere in the text.
    if (pura.contains(prohibidos) || direccion.contains(saltos))
        return std::nullopt;
    return "<" + pura.toUtf8() + ">";
}

// Owns a libcurl string list. Appending copies the text, so temporaries can be passed, but libcurl
// keeps only a pointer to the list set as an option: it must outlive the transfer.
struct ListaCurl {
    curl_slist* lista = nullptr;
    ~ListaCurl() { curl_slist_free_all(lista); }
    void agrega(const QByteArray& linea) { lista = curl_slist_append(lista, linea.constData()); }
};

// Indexed by autentificacion; entry 0 is not read, because the options are set only for 1 to 3.
const char* const metodosAutentificacion[] = {nullptr, "AUTH=PLAIN", "AUTH=LOGIN", "AUTH=CRAM-MD5"};

} // namespace

void EnvioSmtp::SetRecipients(const QString& para)
{
    m_destinatarios.clear();
    for (const QString& pieza : para.split(QLatin1Char(';'))) {
        const QString direccion = pieza.trimmed();
        if (!direccion.isEmpty())
            m_destinatarios.append(direccion);
    }
}

void EnvioSmtp::parar()
{
    // Only raises the flag that the session was built with.
    m_parado = true;
}

void EnvioSmtp::anota(const QString& linea)
{
    if (AddLogLine)
        AddLogLine(linea);
}

bool EnvioSmtp::enviar(const DatosEnvioSmtp& datos)
{
    // One send at a time: a second one while the first still talks to the server starts nothing.
    if (m_enviando.exchange(true)) {
        anota(QStringLiteral("Error al conectar"));
        return false;
    }
    const bool enviado = envia(datos);
    m_enviando = false;
    return enviado;
}

bool EnvioSmtp::envia(const DatosEnvioSmtp& datos)
{
    SetRecipients(datos.para);
    // Declared before the session, so it outlives the callback that holds a reference to it.
    CadenaPeticiones cadena([this](const QString& linea) { anota(linea); });
    SesionCurl sesion(m_parado);
    CURL* curl = sesion.handle();

    if (m_destinatarios.isEmpty()) {
        anota(QStringLiteral("No hay destinatarios"));
        anota(QStringLiteral("Error, finalizando proceso"));
        return false;
    }
    const std::optional<int> puerto = puertoServicio(datos.puerto);
    if (!puerto || !sesion.apunta("smtp", datos.host, *puerto)) {
        // No connection was made, so the log shows request 0 with libcurl's code: "RequestDone
        // Rq=0 Error=3".
        cadena.termina(CURLE_URL_MALFORMAT);
        anota(QStringLiteral("Error, finalizando proceso"));
        return false;
    }
    sesion.alIntercambio([&cadena](bool saliente, const QString& linea) { cadena.linea(saliente, linea); });
    sesion.alProgreso([this](qint64 enviados, qint64 total) {
        if (alProgreso)
            alProgreso(enviados, total);
    });

    const int metodo = datos.autentificacion;
    sesion.cifrado(cifradoPara(metodo >= 1 && metodo <= 3, datos.sinTls, SesionCurl::Cifrado::SiLoOfrece));
    const QByteArray usuario = datos.usuario.toUtf8();
    const QByteArray clave = datos.clave.toUtf8();
    if (metodo >= 1 && metodo <= 3) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, clave.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, metodosAutentificacion[metodo]);
    }

    QList<QByteArray> sobres;
    // The sender goes first and the recipients after it, which is why the recipient loop below
    // starts at 1. One bad address stops the whole send before connecting.
    for (const QString& direccion : QStringList{datos.de} + m_destinatarios) {
        const std::optional<QByteArray> sobre = direccionSobre(direccion);
        if (!sobre) {
            anota(QStringLiteral("Dirección de correo no válida: ") + direccion.simplified());
            anota(QStringLiteral("Error, finalizando proceso"));
            return false;
        }
        sobres.append(*sobre);
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sobres.first().constData());
    ListaCurl destinatarios;
    for (qsizetype i = 1; i < sobres.size(); ++i)
        destinatarios.agrega(sobres.at(i));
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinatarios.lista);

    ListaCurl cabeceras;
    cabeceras.agrega("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    cabeceras.agrega("From: " + valorCabecera(datos.de));
    cabeceras.agrega("To: " + valorCabecera(m_destinatarios.join(QStringLiteral(", "))));
    cabeceras.agrega("Subject: " + valorCabecera(datos.asunto));
    cabeceras.agrega("MIME-Version: 1.0");
    // These are the headers the reader sees; delivery follows the envelope set above.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras.lista);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mensaje(curl_mime_init(curl), &curl_mime_free);
    curl_mimepart* texto = curl_mime_addpart(mensaje.get());
    curl_mime_data(texto, "", 0);
    curl_mime_type(texto, "text/plain; charset=iso-8859-1");
    curl_mimepart* adjunto = curl_mime_addpart(mensaje.get());
    const QByteArray rutaAdjunto = QFile::encodeName(datos.adjunto);
    curl_mime_filedata(adjunto, rutaAdjunto.constData());
    // Must come after curl_mime_filedata, which sets a name of its own from the path. The path
    // uses the system's file encoding, the shown name UTF-8.
    curl_mime_filename(adjunto, QFileInfo(datos.adjunto).fileName().toUtf8().constData());
    curl_mime_type(adjunto, "application/zip");
    curl_mime_encoder(adjunto, "base64");
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mensaje.get());

    const int resultado = sesion.ejecuta();
    // A clean transfer is not enough: the chain must have reached QUIT with a 2xx reply, such as
    // 221.
    if (resultado == CURLE_OK && cadena.peticion() == 6 && cadena.codigo() / 100 == 2) {
        cadena.termina(0);
        anota(QStringLiteral("*** MENSAJE ENVIADO ***"));
        return true;
    }
    // The most telling cause wins: a server refusal, then the system's error, then libcurl's
    // result, then the last reply. A recipient refused with 550 logs "RequestDone Rq=4 Error=550".
    long error = cadena.codigo() >= 400 ? cadena.codigo() : sesion.errorSistema();
    if (error == 0)
        error = resultado != CURLE_OK ? resultado : cadena.codigo();
    cadena.termina(error);
    if (resultado == CURLE_USE_SSL_FAILED)
        anota(textoSmtpSinCifrado(datos.host.trimmed()));
    anota(QStringLiteral("Error, finalizando proceso"));
    return false;
}
