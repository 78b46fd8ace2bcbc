/*
 * Compresses the files chosen in the dialog and, in the multi-volume modes, cuts the archive into
 * volumes. Without such a mode the job goes straight to comprimirSeleccion. Otherwise the whole
 * archive is written in a temporary folder and a delivery callback, run from comprimirCopia, cuts
 * it and leaves its outcome in cortado, which is then merged with the compressor's. The temporary
 * folder has to live to the end, because the entries are read back from the whole archive.
 */
#include "backup/seleccion_copia.h"

#include "backup/lector_zip.h"
#include "backup/restos_copia.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Blocks of fixed size; a first block size of 0 means the block size.
OpcionesVolumenes bloques(const ZipOptions& opciones, const QString& carpeta, const AvisosRuta& avisos)
{
    OpcionesVolumenes volumenes;
    volumenes.libreEnPrimero = 0;
    // opciones and avisos are held by reference, so the returned options may be used only while
    // both are alive; the folder is held by value.
    volumenes.pedirVolumen = [&opciones, carpeta, &avisos](int numero) -> std::optional<DestinoVolumen> {
        if (avisos.compresion.cancelar && avisos.compresion.cancelar->load())
            return std::nullopt;
        // With primerBloque 1000 and tamanoBloque 5000, volume 1 gets 1000 and the later ones
        // 5000; with primerBloque 0 volume 1 gets 5000 too.
        const qint64 tamano = numero == 1 && opciones.primerBloque > 0 ? opciones.primerBloque : opciones.tamanoBloque;
        return DestinoVolumen{carpeta, tamano};
    };
    return volumenes;
}

} // namespace

ResultadoMedio comprimirSeleccionEnVolumenes(const ZipOptions& opciones, const QList<QStringList>& aliases,
                                             const MedioExtraible& medio, const QString& trabajo, const AvisosRuta& avisos)
{
    ResultadoMedio resultado;
    if (opciones.multiModo == ZipOptions::MultiModo::Ninguno) {
        static_cast<ResultadoRuta&>(resultado) = comprimirSeleccion(opciones, aliases, avisos);
        if (resultado.ok) {
            resultado.volumenes = {resultado.archivo};
            resultado.entradas = leerContenidoZip(resultado.archivo).entradas;
        }
        return resultado;
    }
    const bool span = opciones.multiModo == ZipOptions::MultiModo::Span;
    // Only span writes to the medium, so only span checks it, and does so before the long work of
    // compressing.
    if (span && !compruebaMedio(medio, avisos, resultado))
        return resultado;

    const CarpetaTemporal temporal(QStringLiteral("seleccion"), trabajo);
    if (!temporal.isValid()) {
        resultado.error = QStringLiteral("No se puede crear la carpeta de trabajo %1").arg(trabajo);
        avisos.avisa(resultado.error);
        return resultado;
    }
    const QString nombre = QFileInfo(opciones.archivo).fileName();
    MedioExtraible medios = medio;
    medios.libreEnPrimero = opciones.libresPrimerDisco;
    const OpcionesVolumenes fijos = bloques(opciones, QFileInfo(opciones.archivo).absolutePath(), avisos);
    ResultadoVolumenes cortado;
    PeticionCompresion peticion = peticionSeleccion(opciones, aliases);
    peticion.destino = temporal.filePath(nombre);
    // cortado is captured by reference and must outlive the comprimirCopia call. Returning false
    // reports a failed cut to the compressor.
    peticion.entrega = [&](const QString& archivo) {
        cortado = span ? repartirEnMedios(archivo, nombre, medios, avisos) : cortarEnVolumenes(archivo, nombre, fijos);
        return cortado.ok;
    };
    const ResultadoCompresion zip = comprimirCopia(peticion, avisos.compresion);
    resultado.cancelado = zip.cancelado || cortado.cancelado;
    // The compressor's own error comes first; the cut's error is used only when that one is empty.
    resultado.error = zip.error.isEmpty() ? cortado.error : zip.error;
    if (!zip.ok || zip.archivos == 0) {
        if (resultado.cancelado)
            avisos.avisa(textoProcesoCancelado);
        else if (!resultado.error.isEmpty())
            avisos.avisa(resultado.error);
        return resultado;
    }
    resultado.ok = true;
    resultado.archivos = zip.archivos;
    resultado.volumenes = cortado.volumenes;
    // The last volume stands for the set, as a zip keeps its central directory at the end. last()
    // needs a list that is not empty.
    resultado.archivo = cortado.volumenes.last();
    // Read from the whole archive rather than the volumes, which may lie on media already taken
    // out.
    resultado.entradas = leerContenidoZip(peticion.destino, cortado.discos).entradas;
    return resultado;
}
