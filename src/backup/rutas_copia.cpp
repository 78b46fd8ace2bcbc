/*
 * Builds a zip archive of a source folder or of a file selection, and delivers an archive by
 * e-mail, by FTP or by copying it to another folder. Both kinds of archive go through comprime,
 * which turns the compressor's result into a ResultadoRuta; the delivery functions take the path
 * of a finished archive. Outcomes come back in the result, while AvisosRuta carries log lines,
 * messages and questions outwards. The e-mail and FTP functions lend callbacks to a sender object
 * owned by the caller and take them back before returning.
 */
#include "backup/rutas_copia.h"

#include "backup/instantanea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString textoSinInformacion = QStringLiteral("No hay información para enviar");
const QString textoSinDestino = QStringLiteral(" Seleccione carpeta y/o unidad destino ");
const QString textoProcesoFinalizado = QStringLiteral(" Proceso finalizado ");
const QString textoProcesoCancelado = QStringLiteral(" Proceso cancelado por el usuario ");

void AvisosRuta::anota(const QString& linea) const
{
    if (compresion.linea)
        compresion.linea(linea);
}

void AvisosRuta::avisa(const QString& texto) const
{
    if (mensaje)
        mensaje(texto);
}

// With nobody to ask, the answer is no: copiarAOtroMedio then leaves an existing file alone.
bool AvisosRuta::pregunta(const QString& texto) const
{
    return confirmar && confirmar(texto);
}

QString TrabajoCopia::archivo() const
{
    return QDir(trabajo).filePath(nombre);
}

namespace {

// Success needs at least one archived file. A good run with archivos 0 comes back with ok false
// and an empty error, which preparar reads as nothing to send. The archive path is filled in only
// on success.
ResultadoRuta comprime(const PeticionCompresion& peticion, const AvisosRuta& avisos)
{
    ResultadoRuta resultado;
    const ResultadoCompresion hecho = comprimirCopia(peticion, avisos.compresion);
    resultado.cancelado = hecho.cancelado;
    resultado.error = hecho.error;
    if (!hecho.ok || hecho.archivos == 0) {
        // Compressor errors go to the log, not to a message box; the caller still finds them in
        // resultado.error.
        if (!hecho.error.isEmpty())
            avisos.anota(hecho.error);
        return resultado;
    }
    resultado.ok = true;
    resultado.archivos = hecho.archivos;
    resultado.archivo = peticion.destino;
    return resultado;
}

} // namespace

PeticionCompresion peticionEstandar(const TrabajoCopia& trabajo, const QString& destino)
{
    PeticionCompresion peticion;
    peticion.especificaciones = {QDir(trabajo.origen).filePath(QStringLiteral("*.*"))};
    peticion.seleccion.recursivo = true;
    peticion.seleccion.guardarRutas = true;
    peticion.seleccion.raiz = trabajo.origen;
    peticion.zip.contrasena = trabajo.clave;
    peticion.zip.comentario = trabajo.comentario;
    peticion.destino = destino;
    peticion.aliases = trabajo.aliases;
    return peticion;
}

ResultadoRuta preparar(const TrabajoCopia& trabajo, const AvisosRuta& avisos)
{
    const QString archivo = trabajo.archivo();
    // The old archive goes before the source is looked at, so it is gone even when there turns out
    // to be nothing to send. If it cannot be deleted the route stops here, and a stale archive is
    // not mistaken for a new one.
    if (QFileInfo::exists(archivo) && !QFile::remove(archivo)) {
        ResultadoRuta resultado;
        resultado.error = QStringLiteral("No se puede borrar %1").arg(QDir::toNativeSeparators(archivo));
        avisos.avisa(resultado.error);
        return resultado;
    }
    // A server course is let through even when its folder holds no files, since its data is in the
    // server's schema.
    if (!carpetaTieneArchivos(trabajo.origen) && !esCarpetaDeServidor(trabajo.origen, trabajo.aliases)) {
        avisos.avisa(textoSinInformacion);
        return {};
    }
    ResultadoRuta resultado = comprime(peticionEstandar(trabajo, archivo), avisos);
    if (!resultado.ok && !resultado.cancelado && resultado.error.isEmpty())
        avisos.avisa(textoSinInformacion);  // a server course whose dump came out empty
    return resultado;
}

PeticionCompresion peticionSeleccion(const ZipOptions& opciones, const QList<QStringList>& aliases)
{
    PeticionCompresion peticion;
    // Relative names are anchored at the dialog's root: raiz "/datos" with "c1/a.db" gives
    // "/datos/c1/a.db". An absolute name, or any name when raiz is empty, passes unchanged.
    for (const QString& fichero : opciones.ficheros)
        peticion.especificaciones << (QDir::isRelativePath(fichero) && !opciones.raiz.isEmpty()
                                          ? QDir(opciones.raiz).filePath(fichero)
                                          : fichero);
    peticion.seleccion.recursivo = opciones.recursivo;
    peticion.seleccion.guardarRutas = opciones.guardaRutas;
    // The root reaches the compressor only with rutasRelativas; the anchoring above uses it either
    // way.
    peticion.seleccion.raiz = opciones.rutasRelativas ? opciones.raiz : QString();
    peticion.zip.nivel = opciones.nivel;
    peticion.zip.contrasena = opciones.clave;
    peticion.destino = opciones.archivo;
    peticion.moverArchivos = opciones.moverArchivos;
    peticion.aliases = aliases;
    return peticion;
}

ResultadoRuta comprimirSeleccion(const ZipOptions& opciones, const QList<QStringList>& aliases, const AvisosRuta& avisos)
{
    return comprime(peticionSeleccion(opciones, aliases), avisos);
}

ResultadoRuta enviarPorCorreo(const QString& archivo, DatosEnvioSmtp datos, const QString& envios, EnvioSmtp& envio,
                              const AvisosRuta& avisos, bool borrarAlTerminar)
{
    ResultadoRuta resultado;
    resultado.archivo = archivo;
    // Tested before anything is touched, because the steps below would replace the callbacks of
    // the send under way. The refusal shows only in the log: error stays empty.
    if (envio.enviando()) {
        avisos.anota(QStringLiteral("Error al conectar"));
        return resultado;
    }
    const QString copia = QDir(envios).filePath(QFileInfo(archivo).fileName());
    QDir().mkpath(envios);
    // An archive chosen inside the sent-copies folder is its own copy.
    const bool yaEsLaCopia = QFileInfo(copia).canonicalFilePath() == QFileInfo(archivo).canonicalFilePath();
    // QFile::copy does not overwrite, so an older copy has to go first. Without the yaEsLaCopia
    // test this would delete the very archive about to be sent when it was chosen inside envios.
    if (!yaEsLaCopia && QFileInfo::exists(copia))
        QFile::remove(copia);
    if (!yaEsLaCopia && !QFile::copy(archivo, copia)) {
        resultado.error = QStringLiteral("No se puede copiar %1 en %2")
                              .arg(QDir::toNativeSeparators(archivo), QDir::toNativeSeparators(envios));
        avisos.anota(resultado.error);
        return resultado;
    }
    datos.adjunto = archivo;
    // The lambda refers to avisos, which may end with the caller while envio lives on, so both
    // callbacks are cleared as soon as enviar returns.
    envio.AddLogLine = [&avisos](const QString& linea) { avisos.anota(linea); };
    envio.alProgreso = avisos.transferencia;
    resultado.ok = envio.enviar(datos);
    envio.AddLogLine = nullptr;
    envio.alProgreso = nullptr;
    // After a failed send the archive stays where it was, whatever borrarAlTerminar says.
    if (resultado.ok && borrarAlTerminar)
        QFile::remove(archivo);
    return resultado;
}

ResultadoRuta subirPorFtp(const QString& archivo, DatosSubidaFtp datos, SubidaFtp& subida, const AvisosRuta& avisos)
{
    ResultadoRuta resultado;
    resultado.archivo = archivo;
    // datos is the function's own copy, so the caller's settings keep their values. The server is
    // given the bare name: "/trabajo/c1.zip" goes up as "c1.zip".
    datos.fichero = archivo;
    datos.nombreRemoto = QFileInfo(archivo).fileName();
    subida.alAnotar = [&avisos](const QString& linea) { avisos.anota(linea); };
    subida.alProgreso = avisos.transferencia;
    const ResultadoFtp hecho = subida.subir(datos);
    subida.alAnotar = nullptr;
    subida.alProgreso = nullptr;
    resultado.ok = hecho == ResultadoFtp::Terminado;
    resultado.cancelado = hecho == ResultadoFtp::Cancelado;
    // A cancelled upload also gets an error text here, unlike copiarAOtroMedio, which leaves error
    // empty on a cancel. Test cancelado before showing error.
    if (!resultado.ok)
        resultado.error = textoResultado(hecho);
    return resultado;
}

ResultadoRuta copiarAOtroMedio(const QString& archivo, const QString& destino, const AvisosRuta& avisos)
{
    ResultadoRuta resultado;
    const QString copia = QDir(destino).filePath(QFileInfo(archivo).fileName());
    // Set before any copying, so archivo names the target even when the result is not ok.
    resultado.archivo = copia;
    // Asked before either file is opened. A no counts as a cancel, not as an error.
    if (QFileInfo::exists(copia)
        && !avisos.pregunta(QStringLiteral("El archivo %1 ya existe. ¿Desea reemplazarlo?").arg(QDir::toNativeSeparators(copia)))) {
        resultado.cancelado = true;
        avisos.avisa(textoProcesoCancelado);
        return resultado;
    }
    // Written beside the old copy under another name, which it replaces only once it is whole.
    QFile origen(archivo);
    QSaveFile nueva(copia);
    bool ok = origen.open(QIODevice::ReadOnly) && nueva.open(QIODevice::WriteOnly);
    qint64 hechos = 0;
    const qint64 total = ok ? origen.size() : 0;
    while (ok && !origen.atEnd()) {
        if (avisos.compresion.cancelar && avisos.compresion.cancelar->load()) {
            // Drops the partly written file; an existing copy at the target stays as it was.
            nueva.cancelWriting();
            resultado.cancelado = true;
            avisos.avisa(textoProcesoCancelado);
            return resultado;
        }
        // Blocks of 1 MiB (1 << 20 bytes): a 2.5 MiB archive takes three rounds and reports
        // 1048576, 2097152 and 2621440 bytes. An empty block before the end means a failed read;
        // it clears ok and so ends the loop, which might otherwise never reach the end of the
        // file.
        const QByteArray trozo = origen.read(1 << 20);
        ok = !trozo.isEmpty() && nueva.write(trozo) == trozo.size();
        hechos += trozo.size();
        if (ok && avisos.transferencia)
            avisos.transferencia(hechos, total);
    }
    // commit puts the new file in the place of the old one. After a failed open, read or write it
    // is not reached, so the old copy survives.
    if (!ok || !nueva.commit()) {
        nueva.cancelWriting();
        resultado.error = QStringLiteral("No se ha podido copiar el archivo %1 en %2")
                              .arg(QDir::toNativeSeparators(archivo), QDir::toNativeSeparators(destino));
        avisos.avisa(resultado.error);
        return resultado;
    }
    resultado.ok = true;
    avisos.avisa(textoProcesoFinalizado);
    return resultado;
}
