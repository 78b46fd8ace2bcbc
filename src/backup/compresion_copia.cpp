/*
 * Runs a backup compression in a fixed order: expand the selection, prepare the snapshot, write
 * the archive, hand it over, and only then delete the originals if that was asked for. Each stage
 * returns early on failure, so a file can be deleted only after the stages before it have
 * succeeded. The result starts as not ok and is filled in along the way.
 */
#include "backup/compresion_copia.h"

#include "backup/instantanea.h"
#include "backup/lector_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void registrar(const AvisosCompresion& avisos, const QString& linea)
{
    if (avisos.linea)
        avisos.linea(linea);
}

// "Mover archivos": the files go only once the archive reads back whole, and the user says so.
void moverArchivos(const PeticionCompresion& peticion, const QList<ArchivoZip>& archivos, const AvisosCompresion& avisos,
                   ResultadoCompresion& resultado)
{
    const ComprobacionZip comprobacion = comprobarZip(peticion.destino, peticion.zip.contrasena);
    // Reading back is not enough: an archive with 9 entries for a list of 10 files keeps all ten.
    if (!comprobacion.ok || comprobacion.archivos != archivos.size()) {
        registrar(avisos, QStringLiteral("No se borran los archivos: el archivo zip no se ha podido comprobar (%1)")
                              .arg(comprobacion.error));
        return;
    }
    // With no callback to ask, the answer counts as no and nothing is deleted.
    if (!avisos.confirmarBorrado || !avisos.confirmarBorrado(static_cast<int>(archivos.size())))
        return;
    for (const ArchivoZip& archivo : archivos) {
        // A file that cannot be deleted is logged and the loop goes on, so borrados can end below
        // archivos while ok stays true.
        if (QFile::remove(archivo.origen))
            ++resultado.borrados;
        else
            registrar(avisos, QStringLiteral("No se puede borrar %1").arg(QDir::toNativeSeparators(archivo.origen)));
    }
}

} // namespace

ResultadoCompresion comprimirCopia(const PeticionCompresion& peticion, const AvisosCompresion& avisos)
{
    ResultadoCompresion resultado;
    QList<ArchivoZip> archivos = archivosDeSeleccion(peticion.especificaciones, peticion.seleccion);
    // The archive being written is never one of its own files.
    const QString destino = QFileInfo(peticion.destino).absoluteFilePath();
    archivos.removeIf([&](const ArchivoZip& a) { return a.origen == destino; });
    QStringList carpetas = carpetasDeSeleccion(peticion.especificaciones);
    for (const ArchivoZip& a : std::as_const(archivos))
        carpetas << QFileInfo(a.origen).absolutePath();
    // Lives until the function returns, so it outlasts both the writing and the deletions.
    InstantaneaCopia instantanea;
    if (!instantanea.preparar(archivos, carpetas, peticion.aliases)) {
        resultado.error = instantanea.error();
        return resultado;
    }
    // Nothing to archive is a success with archivos at 0: no archive is written and entrega is not
    // called.
    if (archivos.isEmpty()) {
        resultado.ok = true;
        return resultado;
    }
    AvisosZip avisosZip;
    avisosZip.cancelar = avisos.cancelar;
    avisosZip.inicio = [&](int cuantos, qint64 bytes) {
        registrar(avisos, QStringLiteral(" "));
        registrar(avisos, QStringLiteral("Numero de archivos a comprimir: %1").arg(cuantos));
        registrar(avisos, QStringLiteral("Total bytes a procesar: %1").arg(bytes));
    };
    avisosZip.archivo = [&](const ArchivoZip& archivo) {
        registrar(avisos, QStringLiteral("Comprimiendo ") + QDir::toNativeSeparators(archivo.origen));
        if (avisos.archivoActual)
            avisos.archivoActual(QFileInfo(archivo.origen).fileName());
    };
    avisosZip.progreso = avisos.progreso;
    const ResultadoZip zip = escribirZip(peticion.destino, archivos, peticion.zip, avisosZip);
    resultado.cancelado = zip.cancelado;
    resultado.error = zip.error;
    if (!zip.ok)
        return resultado;
    // A refused delivery leaves ok false with an empty error and archivos at 0, and no original is
    // deleted.
    if (peticion.entrega && !peticion.entrega(peticion.destino))
        return resultado;
    resultado.ok = true;
    resultado.archivos = zip.archivos;
    if (peticion.moverArchivos)
        moverArchivos(peticion, archivos, avisos, resultado);
    return resultado;
}
