/*
 * Writes a list of files into a zip archive under a temporary folder and renames it into place
 * once complete. Adding entries only registers sources and settings; libzip reads, compresses and
 * encrypts in zip_close, and that is when the progress and cancel callbacks run. Both get the same
 * Seguimiento, which turns libzip's single fraction into the current file and two percentages.
 * Every failure after opening and up to zip_close discards the handle.
 */
#include "backup/escritor_zip.h"

#include "backup/errores_biblioteca.h"
#include "backup/restos_copia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// libzip reports its progress as a fraction in which every entry takes an equal share, in the
// order the entries were added; the current file and its own share follow from it.
struct Seguimiento {
    // Borrowed pointers: the list and the callbacks must outlive zip_close.
    const QList<ArchivoZip>* archivos;
    const AvisosZip* avisos;
    // Starts before the first index, so the first file is announced too.
    int actual = -1;
};

void alProgresar(zip_t*, double fraccion, void* estado)
{
    auto& s = *static_cast<Seguimiento*>(estado);
    const int total = static_cast<int>(s.archivos->size());
    if (total == 0)
        return;
    // With 4 files, a fraction of 0.625 gives position 2.5: index 2, 50% of that file and 63% of
    // the whole.
    const double posicion = std::clamp(fraccion, 0.0, 1.0) * total;
    const int indice = std::min(total - 1, static_cast<int>(posicion));
    // Small files can go by between two calls; the loop still announces each one, in order.
    while (s.actual < indice) {
        ++s.actual;
        if (s.avisos->archivo)
            s.avisos->archivo(s.archivos->at(s.actual));
    }
    if (s.avisos->progreso) {
        const int delArchivo = fraccion >= 1.0 ? 100 : static_cast<int>((posicion - indice) * 100);
        s.avisos->progreso(delArchivo, static_cast<int>(std::lround(fraccion * 100)));
    }
}

int alPreguntarCancelar(zip_t*, void* estado)
{
    const auto* cancelar = static_cast<const Seguimiento*>(estado)->avisos->cancelar;
    return cancelar && cancelar->load() ? 1 : 0;
}

} // namespace

ResultadoZip escribirZip(const QString& destino, const QList<ArchivoZip>& archivos, const OpcionesZip& opciones,
                         const AvisosZip& avisos)
{
    ResultadoZip resultado;
    if (archivos.isEmpty()) {
        // libzip would remove an existing archive of that name rather than write an empty one.
        resultado.ok = true;
        return resultado;
    }
    if (avisos.inicio) {
        qint64 bytes = 0;
        for (const ArchivoZip& a : archivos)
            bytes += QFileInfo(a.leido()).size();
        avisos.inicio(static_cast<int>(archivos.size()), bytes);
    }
    // Written in a temporary folder of this run beside the archive, then renamed over it: a run
    // killed half way leaves no part of an archive anywhere but in a folder the next start knows
    // as a leftover, and the leftovers of earlier runs there go now.
    const QString carpeta = QFileInfo(destino).absolutePath();
    borraTemporalesHuerfanas(carpeta);
    // Being beside the destination keeps the final rename within one file system.
    const CarpetaTemporal temporal(QStringLiteral("zip"), carpeta);
    if (!temporal.isValid()) {
        resultado.error = QStringLiteral("No se puede crear %1: %2").arg(QDir::toNativeSeparators(destino), temporal.errorString());
        return resultado;
    }
    const QString escrito = temporal.filePath(QFileInfo(destino).fileName());
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(escrito).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip) {
        resultado.error = QStringLiteral("No se puede crear %1: %2").arg(QDir::toNativeSeparators(destino), textoErrorZip(codigo));
        return resultado;
    }
    // The reason is already built when this is called, so the error text is read from the handle
    // before zip_discard frees it.
    const auto fallar = [&](const QString& motivo) {
        resultado.error = motivo;
        zip_discard(zip);
        return resultado;
    };
    if (!opciones.comentario.isEmpty()) {
        const QByteArray comentario = opciones.comentario.toUtf8();
        if (zip_set_archive_comment(zip, comentario.constData(), static_cast<zip_uint16_t>(comentario.size())) < 0)
            return fallar(textoErrorZip(zip_get_error(zip)));
    }
    const QByteArray contrasena = opciones.contrasena.toUtf8();
    const int nivel = std::clamp(opciones.nivel, 0, 9);
    for (const ArchivoZip& archivo : archivos) {
        // Offset 0 and length -1 mean the whole file. It is read in zip_close, so it must stay in
        // place until then.
        zip_source_t* fuente = zip_source_file(zip, QFile::encodeName(archivo.leido()).constData(), 0, -1);
        if (!fuente)
            return fallar(QStringLiteral("No se puede leer %1: %2").arg(archivo.leido(), textoErrorZip(zip_get_error(zip))));
        const zip_int64_t indice = zip_file_add(zip, archivo.nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            // The archive owns the source only once zip_file_add succeeds; after a failure it is
            // still ours to free.
            zip_source_free(fuente);
            return fallar(QStringLiteral("No se puede añadir %1: %2").arg(archivo.nombre, textoErrorZip(zip_get_error(zip))));
        }
        const auto i = static_cast<zip_uint64_t>(indice);
        // Level 0 stores the data as it is; 1 to 9 are deflate levels.
        const bool bien = (nivel == 0 ? zip_set_file_compression(zip, i, ZIP_CM_STORE, 0)
                                      : zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(nivel))) == 0
                          && (contrasena.isEmpty() || zip_file_set_encryption(zip, i, ZIP_EM_AES_256, contrasena.constData()) == 0);
        if (!bien)
            return fallar(textoErrorZip(zip_get_error(zip)));
    }
    // Must stay alive until zip_close returns, as libzip holds only its address.
    Seguimiento seguimiento{&archivos, &avisos};
    zip_register_progress_callback_with_state(zip, 0.001, alProgresar, nullptr, &seguimiento);
    if (avisos.cancelar)
        zip_register_cancel_callback_with_state(zip, alPreguntarCancelar, nullptr, &seguimiento);
    // When this fails the handle stays open, so fallar still has to discard it.
    if (zip_close(zip) < 0) {
        resultado.cancelado = zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_CANCELLED;
        return fallar(resultado.cancelado ? QStringLiteral("Cancelado por el usuario")
                                          : textoErrorZip(zip_get_error(zip)));
    }
    // The handle is gone after a successful close, so this failure returns directly instead of
    // through fallar.
    if (std::rename(QFile::encodeName(escrito).constData(), QFile::encodeName(destino).constData()) != 0) {
        resultado.error = QStringLiteral("No se puede poner en su sitio %1").arg(QDir::toNativeSeparators(destino));
        return resultado;
    }
    resultado.ok = true;
    resultado.archivos = static_cast<int>(archivos.size());
    return resultado;
}
