/*
 * Runs an FTP session over one reused libcurl handle, one blocking request at a time. conecta
 * creates the session; the other requests turn their folder into an absolute path and pass through
 * ejecuta, which resets the handle, applies the request's own options and turns the outcome into a
 * RespuestaFtp. Server replies arrive meanwhile through recibeRespuesta, which keeps what ejecuta
 * and pwd read afterwards. Each public request ends in termina, which reports it to alTerminar.
 * Without a successful conecta the requests answer that there is no connection.
 */
#include "backup/cliente_ftp.h"

#include "backup/errores_biblioteca.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace {

// libcurl's write callback. Returning less than it was handed makes libcurl abort the transfer,
// which is how a full disk ends a download.
size_t escribeEn(char *datos, size_t tamano, size_t cuantos, void *propio) {
    const qint64 longitud = static_cast<qint64>(tamano * cuantos);
    auto *destino = static_cast<QIODevice *>(propio);
    // No destination set: the bytes are accepted and dropped, so the request still succeeds.
    if (!destino)
        return tamano * cuantos;
    return destino->write(datos, longitud) == longitud ? tamano * cuantos : 0;
}

// The path of the address for a file (or, with an empty name, a folder) of an absolute remote
// folder: the doubled slash makes the folder absolute to the server rather than the login folder.
QString rutaDireccion(const QString &carpeta, const QString &nombre = {}) {
    // Folder "/pub" with "a.zip" gives "//pub/a.zip", and the root "/" gives "//a.zip". Without a
    // name the path ends in a slash, which libcurl takes as a folder.
    QString ruta = QLatin1Char('/') + carpeta;
    if (!ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return ruta + nombre;
}

// Frees the command list at the end of the scope. libcurl does not copy such lists, so the object
// has to outlive the call to ejecuta that uses it.
struct ListaComandos {
    curl_slist *lista = nullptr;
    ~ListaComandos() { curl_slist_free_all(lista); }
};

} // namespace

// For 257 "/a""b" the result is /a"b. A line with no quote, or with no closing one, gives an empty
// string.
QString carpetaDeRespuestaPwd(const QString &linea) {
    const qsizetype inicio = linea.indexOf(QLatin1Char('"'));
    if (inicio < 0)
        return {};
    QString carpeta;
    for (qsizetype i = inicio + 1; i < linea.size(); ++i) {
        if (linea.at(i) == QLatin1Char('"')) {
            // Two quotes together stand for one inside the name; the extra step skips the second,
            // which would otherwise be taken as the end.
            if (i + 1 < linea.size() && linea.at(i + 1) == QLatin1Char('"')) {
                carpeta += QLatin1Char('"');
                ++i;
                continue;
            }
            return carpeta;
        }
        carpeta += linea.at(i);
    }
    return {};
}

ClienteFtp::ClienteFtp() = default;
ClienteFtp::~ClienteFtp() = default;

RespuestaFtp ClienteFtp::conecta(const DatosConexionFtp &datos) {
    // Drops any earlier session and clears an earlier parar, so a new connection always starts
    // able to run requests.
    desconecta();
    m_parado = false;
    m_datos = datos;
    m_carpeta = m_carpetaPedida = QStringLiteral("/");
    const std::optional<int> puerto = puertoServicio(datos.puerto);
    if (!puerto)
        return termina({PeticionFtp::Connect, CURLE_URL_MALFORMAT,
                        QStringLiteral("El puerto \"%1\" no es válido").arg(datos.puerto)});
    m_puerto = *puerto;
    m_sesion = std::make_unique<SesionCurl>(m_parado);
    m_sesion->mantieneConexion();
    m_sesion->alIntercambio([this](bool saliente, const QString &linea) {
        // Only the server's lines are read; the commands sent go through the same callback.
        if (!saliente)
            recibeRespuesta(linea);
    });
    m_sesion->alProgreso([this](qint64 hechos, qint64 total) {
        // The handler is looked up at each call, so it may be set or changed after connecting.
        if (alProgreso)
            alProgreso(hechos, total);
    });
    CURL *curl = m_sesion->handle();
    const QByteArray usuario = datos.usuario.toUtf8();
    const QByteArray clave = datos.clave.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData()); // libcurl keeps its own copies
    curl_easy_setopt(curl, CURLOPT_PASSWORD, clave.constData());
    m_sesion->cifrado(cifradoPara(!clave.isEmpty(), datos.sinTls, SesionCurl::Cifrado::Ninguno));
    // Changes folder with one CWD for the whole path instead of one for each level.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));

    m_esperaSaludo = true;
    // Logs in without transferring anything. The single slash means the login folder, whereas
    // rutaDireccion would ask for the server's root.
    RespuestaFtp respuesta = ejecuta(PeticionFtp::Connect, QStringLiteral("/"), [](CURL *c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    });
    // Only the greeting of this request: a later reconnection is the library's own business.
    m_esperaSaludo = false;
    if (respuesta.bien()) {
        char *entrada = nullptr;
        // Relative folders start from the login folder the server announced; without one they
        // start from "/". The string belongs to libcurl and is not freed here.
        if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entrada) == CURLE_OK && entrada && *entrada)
            m_carpeta = m_carpetaPedida = absoluta(QString::fromUtf8(entrada));
    } else {
        // A failed connection leaves no session, so conectado() is false and later requests are
        // refused at once.
        m_sesion.reset();
    }
    return termina(respuesta);
}

void ClienteFtp::desconecta() { m_sesion.reset(); }

// Takes in the server's replies one line at a time while a request runs. Lines for which
// codigoFinal gives 0 are skipped, and of the rest the last one stays for ejecuta to explain a
// failure.
void ClienteFtp::recibeRespuesta(const QString &linea) {
    const int codigo = codigoFinal(linea);
    if (!codigo)
        return;
    m_codigoRespuesta = codigo;
    m_lineaRespuesta = linea;
    // Kept apart because later replies in the same request overwrite m_lineaRespuesta.
    if (codigo == 257)
        m_respuestaPwd = linea;
    if (codigo == 220 && m_esperaSaludo) {
        // Cleared before the handler runs, so it is told once per connection.
        m_esperaSaludo = false;
        if (alConectarSesion)
            alConectarSesion();
    }
}

// With "/pub" current, " datos/ " becomes "/pub/datos" and an empty name gives "/pub" itself.
// Segments such as ".." are left as they are.
QString ClienteFtp::absoluta(const QString &carpeta) const {
    QString ruta = carpeta.trimmed();
    if (!ruta.startsWith(QLatin1Char('/')))
        ruta = m_carpeta + QLatin1Char('/') + ruta;
    while (ruta.contains(QLatin1String("//")))
        ruta.replace(QLatin1String("//"), QLatin1String("/"));
    // The length test keeps the root "/" from being cut down to nothing.
    while (ruta.size() > 1 && ruta.endsWith(QLatin1Char('/')))
        ruta.chop(1);
    return ruta;
}

RespuestaFtp ClienteFtp::cwd(const QString &carpeta) {
    const QString destino = absoluta(carpeta);
    const RespuestaFtp respuesta = ejecuta(PeticionFtp::Cwd, rutaDireccion(destino), [](CURL *c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    });
    // The current folder moves only when the server accepted the change; after a refusal relative
    // names still start from the old one.
    if (respuesta.bien())
        m_carpeta = m_carpetaPedida = destino;
    return termina(respuesta);
}

RespuestaFtp ClienteFtp::pwd() {
    ListaComandos comandos;
    comandos.lista = curl_slist_append(nullptr, "PWD");
    // A 257 reply left from an earlier request must not pass for this answer.
    m_respuestaPwd.clear();
    RespuestaFtp respuesta = ejecuta(PeticionFtp::Pwd, rutaDireccion(m_carpetaPedida), [&comandos](CURL *c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        // Sent after the folder change, so the reply speaks of the folder asked for.
        curl_easy_setopt(c, CURLOPT_POSTQUOTE, comandos.lista);
    });
    if (respuesta.bien()) {
        const QString carpeta = carpetaDeRespuestaPwd(m_respuestaPwd);
        // A reply without an absolute path between quotes leaves the folder as it was, though the
        // request still counts as done.
        if (carpeta.startsWith(QLatin1Char('/')))
            m_carpeta = m_carpetaPedida = absoluta(carpeta);
    }
    return termina(respuesta);
}

RespuestaFtp ClienteFtp::tipo(bool binario) {
    // Kept whatever the server answers, since get chooses its transfer mode from it.
    m_binario = binario;
    ListaComandos comandos;
    comandos.lista = curl_slist_append(nullptr, binario ? "TYPE I" : "TYPE A");
    return termina(ejecuta(PeticionFtp::TypeSet, rutaDireccion(m_carpeta), [&comandos](CURL *c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_POSTQUOTE, comandos.lista);
    }));
}

RespuestaFtp ClienteFtp::dir(const QString &ficheroLocal) {
    // Opened before asking the server: a path that cannot be written costs no request. Opening
    // also empties an earlier listing of that name.
    QFile listado(ficheroLocal);
    if (!listado.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return termina({PeticionFtp::Dir, CURLE_WRITE_ERROR,
                        QStringLiteral("No se puede escribir %1: %2").arg(ficheroLocal, listado.errorString())});
    const RespuestaFtp respuesta = ejecuta(PeticionFtp::Dir, rutaDireccion(m_carpeta), [&listado](CURL *c) {
        // The cast matters because escribeEn turns the untyped pointer back into a QIODevice.
        curl_easy_setopt(c, CURLOPT_WRITEDATA, static_cast<QIODevice *>(&listado));
    });
    listado.close();
    // No listing rather than part of one.
    if (!respuesta.bien())
        listado.remove();
    return termina(respuesta);
}

RespuestaFtp ClienteFtp::tamano(const QString &carpetaRemota, const QString &nombre, qint64 *bytes) {
    const RespuestaFtp respuesta = ejecuta(PeticionFtp::Size, rutaDireccion(absoluta(carpetaRemota), nombre), [](CURL *c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    });
    if (bytes) {
        // Stays -1 when there is no session, the request failed or libcurl does not know the
        // length.
        curl_off_t longitud = -1;
        if (!m_sesion || !respuesta.bien()
            || curl_easy_getinfo(m_sesion->handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &longitud) != CURLE_OK)
            longitud = -1;
        *bytes = longitud;
    }
    return termina(respuesta);
}

RespuestaFtp ClienteFtp::get(const QString &carpetaRemota, const QString &nombre, const QString &ficheroLocal) {
    QSaveFile destino(ficheroLocal);
    if (!destino.open(QIODevice::WriteOnly))
        return termina({PeticionFtp::Get, CURLE_WRITE_ERROR,
                        QStringLiteral("No se puede escribir %1: %2").arg(ficheroLocal, destino.errorString())});
    // The commit runs inside ejecuta once the transfer succeeded, so a file that cannot be put in
    // place counts as a failed request.
    const RespuestaFtp respuesta = ejecuta(
        PeticionFtp::Get, rutaDireccion(absoluta(carpetaRemota), nombre),
        [this, &destino](CURL *c) {
            // Set for each download, as ejecuta puts it back to binary first.
            curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, m_binario ? 0L : 1L);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, static_cast<QIODevice *>(&destino));
        },
        [&destino] { return destino.commit(); });
    // Without commit the temporary file goes with `destino`; the earlier local file stays.
    if (respuesta.bien())
        return termina(respuesta);
    destino.cancelWriting();
    // -1 is the mark ejecuta gives a failed commit. It is exchanged here for a write error with
    // its text, so callers do not see it.
    if (respuesta.error == -1)
        return termina({PeticionFtp::Get, CURLE_WRITE_ERROR,
                        QStringLiteral("No se puede guardar %1: %2").arg(ficheroLocal, destino.errorString())});
    return termina(respuesta);
}

// Runs one request and says how it ended, without reporting it: that is left to termina, so
// alTerminar hears of each request once. alTerminarBien, when given, has the last word on a
// successful transfer.
RespuestaFtp ClienteFtp::ejecuta(PeticionFtp peticion, const QString &ruta, const std::function<void(CURL *)> &prepara,
                                 const std::function<bool()> &alTerminarBien) {
    if (!m_sesion)
        return {peticion, CURLE_COULDNT_CONNECT, QStringLiteral("No hay conexión con el servidor ftp")};
    if (m_parado)
        return {peticion, CURLE_ABORTED_BY_CALLBACK, QStringLiteral("Cancelado por el usuario")};
    CURL *curl = m_sesion->handle();
    // The handle keeps its options between requests. Without this reset, the NOBODY of a cwd would
    // make the next get fetch nothing.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, static_cast<curl_slist *>(nullptr));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &escribeEn);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void *>(nullptr));
    if (!m_sesion->apunta("ftp", m_datos.host, m_puerto, ruta))
        return {peticion, CURLE_URL_MALFORMAT, QStringLiteral("El servidor \"%1\" no es válido").arg(m_datos.host)};
    // Comes after the defaults so that the options of the request prevail.
    prepara(curl);
    // Cleared so that a refusal of an earlier request is not blamed on this one.
    m_codigoRespuesta = 0;
    m_lineaRespuesta.clear();
    const int resultado = m_sesion->ejecuta();
    // Both options point at objects of the caller that disappear when it returns, so the handle
    // must not keep them.
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, static_cast<curl_slist *>(nullptr));
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void *>(nullptr));
    if (resultado == CURLE_OK)
        return alTerminarBien && !alTerminarBien() ? RespuestaFtp{peticion, -1, {}} : RespuestaFtp{peticion, 0, {}};
    // From here the most specific cause wins: the user's stop, missing encryption, the server's
    // refusal, the system's error, then libcurl's code. A file refused with reply 550 therefore
    // gives error 550 and the server's own line.
    if (resultado == CURLE_ABORTED_BY_CALLBACK && m_sesion->parado())
        return {peticion, CURLE_ABORTED_BY_CALLBACK, QStringLiteral("Cancelado por el usuario")};
    if (resultado == CURLE_USE_SSL_FAILED)
        return {peticion, resultado, textoFtpSinCifrado(m_datos.host.trimmed())};
    if (m_codigoRespuesta >= 400)
        return {peticion, m_codigoRespuesta, m_lineaRespuesta};
    if (const long sistema = m_sesion->errorSistema())
        return {peticion, static_cast<int>(sistema),
                QStringLiteral("No se puede conectar con %1: %2").arg(m_datos.host, QString::fromLocal8Bit(std::strerror(static_cast<int>(sistema))))};
    return {peticion, resultado, textoErrorCurl(resultado)};
}

// The handler runs on the thread that made the request, before the call returns.
RespuestaFtp ClienteFtp::termina(RespuestaFtp respuesta) {
    if (alTerminar)
        alTerminar(respuesta);
    return respuesta;
}
