/*
 * Sends one local file through libcurl and turns the way the transfer ended into a single outcome.
 * `subir` wraps `sube` so that the outcome text is logged after whatever the session logged. While
 * the transfer runs, the exchange callback watches the client's commands to remember which step
 * was under way. When libcurl fails, that step, rather than the error code alone, decides which
 * error the caller gets.
 */
#include "backup/subida_ftp.h"

#include <QFile>
#include <QFileInfo>

const QString lineaClaveOculta = QStringLiteral("> PASS ????????");

namespace {

// The steps of an upload in the order the client takes them.
enum class Paso { Conexion, Directorio, Envio, Binario, Cierre };

// The step that a command the client sends belongs to; the current one for any other line.
Paso pasoDe(const QString& orden, Paso actual)
{
    // Trimmed and upper-cased, so the line ending and the letter case of a command do not matter.
    const QString o = orden.trimmed().toUpper();
    if (o.startsWith(QLatin1String("CWD")))
        return Paso::Directorio;
    if (o.startsWith(QLatin1String("TYPE")))
        return Paso::Binario;
    // TYPE comes between the data connection commands and STOR, so the step may go Envio, Binario,
    // Envio. A refused STOR therefore counts as a failed send, and a refused TYPE as a failed
    // switch to binary.
    for (const char* envio : {"EPSV", "PASV", "EPRT", "PORT", "STOR", "SIZE", "REST"})
        if (o.startsWith(QLatin1String(envio)))
            return Paso::Envio;
    if (o.startsWith(QLatin1String("QUIT")))
        return Paso::Cierre;
    return actual;
}

// libcurl's read callback, with the QFile in `propio`. Zero bytes at the end of the file end the
// upload; a read error (-1) must become the abort code, because cast to size_t it would be a huge
// length.
size_t leeFichero(char* destino, size_t tamano, size_t cuantos, void* propio)
{
    const qint64 leidos = static_cast<QFile*>(propio)->read(destino, static_cast<qint64>(tamano * cuantos));
    return leidos < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(leidos);
}

} // namespace

QString textoResultado(ResultadoFtp resultado)
{
    switch (resultado) {
    case ResultadoFtp::Terminado:
        return QStringLiteral("Proceso terminado");
    case ResultadoFtp::ErrorConexion:
        return QStringLiteral("Error al conectar con ftp");
    case ResultadoFtp::ErrorBinario:
        return QStringLiteral("Error al pasar a modo binario");
    case ResultadoFtp::ErrorDirectorio:
        return QStringLiteral("Error al cambiar al directorio remoto");
    case ResultadoFtp::ErrorEnvio:
        return QStringLiteral("Error al enviar fichero");
    case ResultadoFtp::ErrorCierre:
        return QStringLiteral("Error al cerrar sesion");
    case ResultadoFtp::Cancelado:
        return QStringLiteral("Proceso cancelado por el usuario");
    }
    return {};
}

void SubidaFtp::anota(const QString& linea)
{
    // Calling an empty std::function throws, so an owner that wants no log can leave it unset.
    if (alAnotar)
        alAnotar(linea);
}

ResultadoFtp SubidaFtp::subir(const DatosSubidaFtp& datos)
{
    const ResultadoFtp resultado = sube(datos);
    anota(textoResultado(resultado));
    return resultado;
}

ResultadoFtp SubidaFtp::sube(const DatosSubidaFtp& datos)
{
    // libcurl keeps only a pointer to this object, so it must outlive the transfer. Declared
    // before the session, it is also destroyed after it.
    QFile fichero(datos.fichero);
    if (!fichero.open(QIODevice::ReadOnly))
        return ResultadoFtp::ErrorEnvio;
    const QString nombre = datos.nombreRemoto.isEmpty() ? QFileInfo(datos.fichero).fileName() : datos.nombreRemoto;
    // The folder gets one closing slash before the name is added: "copias" and "a.zip" give
    // "/copias/a.zip", and an empty folder gives "/a.zip".
    QString carpeta = datos.directorio.trimmed();
    if (!carpeta.isEmpty() && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');

    SesionCurl sesion(m_parado);
    const std::optional<int> puerto = puertoServicio(datos.puerto);
    if (!puerto || !sesion.apunta("ftp", datos.host, *puerto, QLatin1Char('/') + carpeta + nombre))
        return ResultadoFtp::ErrorConexion;

    Paso paso = Paso::Conexion;
    // Set once QUIT goes out; from then on the server's reply codes are kept in `respuestaCierre`.
    bool cerrando = false;
    int respuestaCierre = 0;
    sesion.alIntercambio([&](bool saliente, const QString& linea) {
        if (saliente) {
            // The client says goodbye after a failed step too: that step stays the one that failed.
            if (const Paso siguiente = pasoDe(linea, paso); siguiente == Paso::Cierre)
                cerrando = true;
            else
                paso = siguiente;
            anota(linea.contains(QLatin1String("PASS ")) ? lineaClaveOculta : QStringLiteral("> ") + linea);
        } else {
            if (cerrando)
                respuestaCierre = linea.left(3).toInt();
            anota(linea.contains(QLatin1String("PASS ")) ? lineaClaveOculta : QStringLiteral("< ") + linea);
        }
    });
    sesion.alProgreso([this](qint64 enviados, qint64 total) {
        if (alProgreso)
            alProgreso(enviados, total);
    });

    CURL* curl = sesion.handle();
    const QByteArray usuario = datos.usuario.toUtf8();
    const QByteArray clave = datos.clave.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, clave.constData());
    sesion.cifrado(cifradoPara(!clave.isEmpty(), datos.sinTls, SesionCurl::Cifrado::Ninguno));
    // The whole folder path goes in one CWD instead of one for each level.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &leeFichero);
    curl_easy_setopt(curl, CURLOPT_READDATA, &fichero);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(fichero.size()));

    const int resultado = sesion.ejecuta();
    // A failed file read also ends with this code, so the stop flag is checked too; without it the
    // failure would be reported as a user's cancel.
    if (resultado == CURLE_ABORTED_BY_CALLBACK && sesion.parado())
        return ResultadoFtp::Cancelado;
    if (resultado == CURLE_USE_SSL_FAILED) {
        anota(textoFtpSinCifrado(datos.host.trimmed()));
        return ResultadoFtp::ErrorConexion;
    }
    // The file has gone by now, and only the goodbye is judged: 221 / 100 is 2 and passes. With no
    // reply the value stays 0, which gives ErrorCierre.
    if (resultado == CURLE_OK)
        return respuestaCierre / 100 == 2 ? ResultadoFtp::Terminado : ResultadoFtp::ErrorCierre;
    switch (paso) {
    case Paso::Conexion:
        return ResultadoFtp::ErrorConexion;
    case Paso::Directorio:
        return ResultadoFtp::ErrorDirectorio;
    case Paso::Binario:
        return ResultadoFtp::ErrorBinario;
    // `paso` is never set to Cierre, since the callback sets `cerrando` instead; the label keeps
    // the switch complete.
    case Paso::Envio:
    case Paso::Cierre:
        return ResultadoFtp::ErrorEnvio;
    }
    return ResultadoFtp::ErrorEnvio;
}
