/*
 * Writes a backup to removable media: checks that a medium is ready, formats it if asked,
 * compresses the selection in the work folder, clears the medium and cuts the archive over as many
 * media as it takes. Each step can end the run early, leaving ok false in the result. Questions
 * and messages go through `avisos`, and free space is asked of `medio.capacidad`, both supplied by
 * the caller.
 */
#include "backup/medio_extraible.h"

#include "backup/lector_zip.h"
#include "backup/restos_copia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/statvfs.h>

const QString textoFinDisquete =
    QStringLiteral("Ha terminado el proceso de divivi de seguridad. Retire el diskette de la unidad A");

qint64 MedioExtraible::capacidadDelMedio(const QString& carpeta)
{
    struct statvfs datos {};
    if (statvfs(QFile::encodeName(carpeta).constData(), &datos) != 0)
        return 0;
    // Blocks open to ordinary users times the block size, widened before multiplying: 2847 blocks
    // of 512 bytes give 1457664. A failed query counts as 0.
    return static_cast<qint64>(datos.f_bavail) * static_cast<qint64>(datos.f_frsize);
}

QString textoSiguienteDisco(int numero, const QString& archivo)
{
    return QStringLiteral("Introduzca el diskette %1 correspondiente a la copia de seguridad.").arg(numero) + archivo;
}

namespace {

// The result of the format command, as the line under "Formatear disquete" shows it.
QString formatea(const MedioExtraible& medio)
{
    QProcess proceso;
    // first() needs a list that is not empty, which copiarAMedioExtraible checks before calling.
    // The medium's folder goes last, as an argument of its own.
    proceso.start(medio.comandoFormato.first(), medio.comandoFormato.mid(1) << medio.carpeta);
    // -1 waits without limit, since formatting can outlast the default timeout of 30 seconds.
    if (!proceso.waitForStarted() || !proceso.waitForFinished(-1) || proceso.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("Error en el formateo del disquete");
    return proceso.exitCode() == 0 ? QString() : QStringLiteral("Error en el formateo del disquete");
}

// Only the plain files of the medium's root: its folders, hidden and system files stay.
bool borraRaiz(const QString& carpeta, const AvisosRuta& avisos)
{
    const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    if (!archivos.isEmpty() && avisos.estado)
        avisos.estado(QStringLiteral("Borrando archivos..."));
    for (const QFileInfo& archivo : archivos) {
        // Stops at the first file that cannot be removed; those before it are already gone.
        if (!QFile::remove(archivo.absoluteFilePath())) {
            avisos.anota(QStringLiteral("No se puede borrar %1").arg(QDir::toNativeSeparators(archivo.absoluteFilePath())));
            return false;
        }
    }
    return true;
}

} // namespace

bool compruebaMedio(const MedioExtraible& medio, const AvisosRuta& avisos, ResultadoMedio& resultado)
{
    if (medio.carpeta.isEmpty() || !QFileInfo(medio.carpeta).isDir()) {
        avisos.avisa(QStringLiteral("No hay ningún disquete en la unidad A"));
        return false;
    }
    // A missing folder ended the check above at once, but a medium without space is asked for
    // again until one has room or the user declines. Only declining marks the result as cancelled.
    while (medio.capacidad(medio.carpeta) <= 0) {
        if (!avisos.pregunta(QStringLiteral(" Introduzca un disquete en la unidad A: "))) {
            resultado.cancelado = true;
            return false;
        }
    }
    return true;
}

ResultadoVolumenes repartirEnMedios(const QString& archivo, const QString& nombre, const MedioExtraible& medio,
                                    const AvisosRuta& avisos)
{
    OpcionesVolumenes volumenes;
    volumenes.libreEnPrimero = medio.libreEnPrimero;
    // Called for each volume, and returning nothing stops the cut. Volume 1 goes on the medium
    // already in the drive, so the question starts at 2; a pending cancellation is tested first,
    // so that no question appears after it.
    volumenes.pedirVolumen = [&](int numero) -> std::optional<DestinoVolumen> {
        const bool parado = avisos.compresion.cancelar && avisos.compresion.cancelar->load();
        if (parado || (numero > 1 && !avisos.pregunta(textoSiguienteDisco(numero, nombre))))
            return std::nullopt;
        // Measured anew on each request, after the question, because the medium may have been
        // changed.
        return DestinoVolumen{medio.carpeta, medio.capacidad(medio.carpeta)};
    };
    return cortarEnVolumenes(archivo, nombre, volumenes);
}

ResultadoMedio copiarAMedioExtraible(const TrabajoCopia& trabajo, const MedioExtraible& medio, const AvisosRuta& avisos)
{
    ResultadoMedio resultado;
    if (!compruebaMedio(medio, avisos, resultado))
        return resultado;
    // Formats only a medium with nothing at all on it, hidden and system entries included. A
    // failure is noted in the result and the copy goes on.
    if (medio.formatear && !medio.comandoFormato.isEmpty()
        && QDir(medio.carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        resultado.resultadoFormato = formatea(medio);

    // The whole archive is written first in the work folder, then cut over the media: the
    // medium's earlier copy is deleted only once there is a new one to put in its place.
    const CarpetaTemporal temporal(QStringLiteral("medio"), trabajo.trabajo);
    if (!temporal.isValid()) {
        resultado.error = QStringLiteral("No se puede crear la carpeta de trabajo %1").arg(trabajo.trabajo);
        avisos.avisa(resultado.error);
        return resultado;
    }
    if (avisos.estado)
        avisos.estado(QStringLiteral("Copiando archivos..."));
    const PeticionCompresion peticion = peticionEstandar(trabajo, temporal.filePath(trabajo.nombre));
    const ResultadoCompresion zip = comprimirCopia(peticion, avisos.compresion);
    resultado.cancelado = zip.cancelado;
    // An archive without files also ends here, before the medium's old copy is touched. The
    // message is the error if there is one, or textoSinInformacion when the user did not cancel.
    if (!zip.ok || zip.archivos == 0) {
        resultado.error = zip.error;
        if (!zip.error.isEmpty())
            avisos.avisa(zip.error);
        else if (!zip.cancelado)
            avisos.avisa(textoSinInformacion);
        return resultado;
    }
    // Must come before repartirEnMedios, which measures the free space of this medium for the
    // first volume.
    if (!borraRaiz(medio.carpeta, avisos))
        return resultado;

    const ResultadoVolumenes cortado = repartirEnMedios(peticion.destino, trabajo.nombre, medio, avisos);
    resultado.cancelado = cortado.cancelado;
    // Taken over before the check, so a cut that stops halfway still passes on the volumes it
    // reports.
    resultado.volumenes = cortado.volumenes;
    if (!cortado.ok) {
        resultado.error = cortado.error;
        avisos.avisa(cortado.cancelado ? textoProcesoCancelado : cortado.error);
        return resultado;
    }
    resultado.ok = true;
    resultado.archivos = zip.archivos;
    // The last volume stands for the set because it holds the directory, from which
    // leerContenidoZip can list it.
    resultado.archivo = cortado.volumenes.isEmpty() ? QString() : cortado.volumenes.last();
    // Listed from the whole archive: the earlier media are no longer in the drive.
    resultado.entradas = leerContenidoZip(peticion.destino, cortado.discos).entradas;
    avisos.avisa(textoFinDisquete);
    return resultado;
}
