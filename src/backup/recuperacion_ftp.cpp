/*
 * Drives an FTP session as a chain of blocking requests: one entry point connects and lists a
 * remote folder, the other fetches chosen archives and records those that arrived. The client's
 * end-of-request callback leads to terminada, which logs and shows errors, so the chains test a
 * result only to choose the next step. The stop flag is shared between threads: parar sets it, and
 * both chains clear it when they begin.
 */
#include "backup/recuperacion_ftp.h"

#include "backup/lista_descargas.h"

#include <QDir>

std::optional<QString> nombreLocalDescarga(const QString &remoto) {
    if (remoto.isEmpty() || remoto == QLatin1String(".") || remoto == QLatin1String("..")
        || remoto.contains(QLatin1Char('/')) || remoto.contains(QLatin1Char('\\')))
        return std::nullopt;
    for (const QChar c : remoto)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    return remoto.toLower();
}

RecuperacionFtp::RecuperacionFtp(QString ficheroListado, QString carpetaTrabajo)
    : m_ficheroListado(std::move(ficheroListado)), m_carpetaTrabajo(std::move(carpetaTrabajo)) {
    // These callbacks hold this, so the object must stay at its address; its atomic member already
    // rules out copying and moving.
    m_cliente.alTerminar = [this](const RespuestaFtp &respuesta) { terminada(respuesta); };
    m_cliente.alConectarSesion = [this] { anota(QStringLiteral("Conectado")); };
    m_cliente.alProgreso = [this](qint64 hechos, qint64 total) {
        if (avisos.progreso)
            avisos.progreso(hechos, total);
    };
}

QString RecuperacionFtp::lineaTerminada(const RespuestaFtp &respuesta) {
    // Only the low 16 bits of the error are printed: 65537 shows as 1 and -1 as 65535.
    return QStringLiteral("Done (request=%1  error code=%2)")
        .arg(LookupRequest(static_cast<int>(respuesta.peticion)))
        .arg(respuesta.error & 0xFFFF);
}

void RecuperacionFtp::anota(const QString &linea) const {
    if (avisos.linea)
        avisos.linea(linea);
}

void RecuperacionFtp::terminada(const RespuestaFtp &respuesta) {
    anota(lineaTerminada(respuesta));
    // A request the user stopped is no error to show.
    if (!respuesta.bien() && !m_parado && avisos.error)
        avisos.error(QStringLiteral("Error ") + respuesta.mensaje);
}

void RecuperacionFtp::parar() {
    // The flag goes up before the client is told to stop, so that terminada, running on the
    // worker, already sees it when the interrupted request ends.
    m_parado = true;
    m_cliente.parar();
}

void RecuperacionFtp::conectar(const DatosConexionFtp &datos, const QString &carpetaInicial) {
    m_parado = false;
    if (!m_cliente.conecta(datos).bien())
        return;
    // From here on each step follows the one before, whether or not that one failed.
    if (!carpetaInicial.trimmed().isEmpty())
        m_cliente.cwd(carpetaInicial);
    m_cliente.pwd();
    if (avisos.carpetaRemota)
        avisos.carpetaRemota(m_cliente.carpeta());
    if (m_cliente.binario())
        m_cliente.tipo(false);
    m_cliente.dir(m_ficheroListado);
    const auto filas = ParseDir(m_ficheroListado);
    if (avisos.listado)
        avisos.listado(filas);
}

void RecuperacionFtp::descargar(const QString &carpetaRemota, const QStringList &nombres) {
    if (nombres.isEmpty())
        return;
    m_parado = false;
    m_cliente.reanuda();
    QString error;
    // The list is written without names before the first request; if that fails, nothing is
    // fetched.
    if (!lista_descargas::escribe(m_carpetaTrabajo, {}, &error)) {
        if (avisos.error)
            avisos.error(error);
        return;
    }
    m_cliente.tipo(true);
    QStringList descargados;
    // For three names i runs 2, 1, 0. A stop is noticed between files, while a failed file does
    // not end the loop.
    for (qsizetype i = nombres.size() - 1; i >= 0 && !m_parado; --i)
        descarga(carpetaRemota, nombres.at(i), descargados);
}

void RecuperacionFtp::descarga(const QString &carpetaRemota, const QString &nombre, QStringList &descargados) {
    const std::optional<QString> local = nombreLocalDescarga(nombre);
    if (!local) {
        anota(QStringLiteral("No se descarga \"%1\": no es un nombre de archivo válido").arg(nombre));
        return;
    }
    const QString fichero = QDir(m_carpetaTrabajo).absoluteFilePath(*local);
    if (avisos.lineaCopia)
        avisos.lineaCopia(QStringLiteral("get ") + nombre + QLatin1Char(' ') + QDir::toNativeSeparators(fichero));
    // The size result is not tested, so the download is tried even when this request fails.
    m_cliente.tamano(carpetaRemota, nombre);
    if (!m_cliente.get(carpetaRemota, nombre, fichero).bien())
        return;
    descargados.append(nombre);
    QString error;
    // The whole list is rewritten after each file, so a later stop or failure keeps the names
    // already fetched.
    if (!lista_descargas::escribe(m_carpetaTrabajo, descargados, &error) && avisos.error)
        avisos.error(error);
}

DatosConexionFtp conexionDe(const QString &servidor, const QString &usuario, const QString &clave) {
    DatosConexionFtp datos;
    datos.host = servidor.trimmed();
    datos.usuario = usuario;
    datos.clave = clave;
    const qsizetype dosPuntos = datos.host.lastIndexOf(QLatin1Char(':'));
    // A lone colon marks a port, as does one right after a closing bracket: "[::1]:2121" splits at
    // index 5, while "::1" and "[::1]" stay whole.
    const bool conPuerto = datos.host.count(QLatin1Char(':')) == 1
        || (datos.host.startsWith(QLatin1Char('[')) && dosPuntos > 0 && datos.host.at(dosPuntos - 1) == QLatin1Char(']'));
    if (conPuerto) {
        // The port is taken before the host is cut, since the cut drops it.
        datos.puerto = datos.host.mid(dosPuntos + 1);
        datos.host = datos.host.left(dosPuntos);
    }
    return datos;
}
