/*
 * Lists the entries of zip archives and checks that they read back, through libzip. A plain
 * archive is listed straight from its file; for a set of volumes the directory is first rebuilt as
 * a small archive in a temporary folder, listed the same way, and its entries then paired by
 * position with the volumes they lie on. The check is a separate path that opens the archive
 * itself and decompresses it entry by entry. Results start with ok false and turn true only at the
 * end, so an early return reports failure.
 */
#include "backup/lector_zip.h"

#include "backup/errores_biblioteca.h"
#include "backup/restos_copia.h"
#include "backup/volumenes_zip.h"
#include "backup/zip_comun.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>
#include <vector>

namespace {

// zip_discard frees the handle without writing anything back, which suits archives opened
// read-only; zip_close would be the call that saves changes.
struct Descartar {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, Descartar>;

// Listing reads what older tools wrote as it is; a check also compares every local header with
// the directory.
Zip abrir(const QString& archivo, QString& error, int comprobaciones = 0)
{
    int codigo = 0;
    // When zip_open fails there is no handle to ask for the reason, so it comes back in codigo.
    Zip zip(zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | comprobaciones, &codigo));
    if (!zip)
        error = QStringLiteral("No se puede leer %1: %2").arg(archivo, textoErrorZip(codigo));
    return zip;
}

} // namespace

namespace {

// Keeps the directory's order and leaves folders out; the overload with `discos` relies on both to
// match entries by index. After a failed entry the ones already read stay in the list, with ok
// false.
ContenidoZip leerArchivoPlano(const QString& archivo)
{
    ContenidoZip contenido;
    Zip zip = abrir(archivo, contenido.error);
    if (!zip)
        return contenido;
    int largo = 0;
    if (const char* comentario = zip_get_archive_comment(zip.get(), &largo, ZIP_FL_ENC_GUESS))
        contenido.comentario = QString::fromUtf8(comentario, largo);
    const zip_int64_t total = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        zip_stat_t estado;
        zip_stat_init(&estado);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &estado) < 0) {
            contenido.error = textoErrorZip(zip_get_error(zip.get()));
            return contenido;
        }
        const QString nombre = QString::fromUtf8(estado.name);
        if (esCarpetaZip(nombre))
            continue;
        EntradaZip entrada;
        // "datos/curso/a.txt" has its last slash at 11, giving the name "a.txt" and the path
        // "datos/curso/". Without a slash barra is -1, so mid(0) is the whole name and the path is
        // empty.
        const int barra = static_cast<int>(nombre.lastIndexOf(QLatin1Char('/')));
        entrada.nombre = nombre.mid(barra + 1);
        entrada.ruta = barra < 0 ? QString() : nombre.left(barra + 1);
        entrada.fecha = QDateTime::fromSecsSinceEpoch(estado.mtime);
        entrada.tamano = static_cast<qint64>(estado.size);
        entrada.comprimido = static_cast<qint64>(estado.comp_size);
        entrada.metodo = nombreMetodo(estado.comp_method);
        entrada.cifrada = estado.encryption_method != ZIP_EM_NONE;
        contenido.entradas.append(entrada);
    }
    contenido.ok = true;
    return contenido;
}

} // namespace

ContenidoZip leerContenidoZip(const QString& archivo)
{
    if (!esUltimoVolumen(archivo))
        return leerArchivoPlano(archivo);
    // A set is listed from its directory alone, which its last volume holds: the earlier volumes
    // may be on other media. Each entry keeps the volume its directory names.
    ContenidoZip contenido;
    // The temporary folder must outlive the listing: the return below reads `directorio`
    // completely before this local is destroyed.
    const CarpetaTemporal temporal(QStringLiteral("directorio"));
    const QString directorio = temporal.filePath(QStringLiteral("directorio.zip"));
    if (!temporal.isValid() || !directorioComoArchivo(archivo, directorio, &contenido.error))
        return contenido;
    const QList<std::pair<QString, int>> discos = discosDeEntradas(archivo, &contenido.error);
    if (discos.isEmpty())
        return contenido;
    return leerContenidoZip(directorio, discos);
}

ContenidoZip leerContenidoZip(const QString& archivo, QList<std::pair<QString, int>> discos)
{
    ContenidoZip contenido = leerArchivoPlano(archivo);
    if (!contenido.ok || discos.isEmpty())
        return contenido;
    // `discos` also counts the folder entries, which the listing dropped. With "a/", "a/x" and "b"
    // on volumes 1, 1 and 2, removing "a/" leaves 1 and 2 for the two files listed.
    discos.removeIf([](const auto& d) { return esCarpetaZip(d.first); });
    // Position is the only link between the two lists, so with different counts an entry could be
    // given another one's volume.
    if (discos.size() != contenido.entradas.size()) {
        contenido.ok = false;
        return contenido;
    }
    for (qsizetype i = 0; i < discos.size(); ++i)
        contenido.entradas[i].disco = discos[i].second;
    return contenido;
}

ComprobacionZip comprobarZip(const QString& archivo, const QString& contrasena)
{
    ComprobacionZip comprobacion;
    Zip zip = abrir(archivo, comprobacion.error, ZIP_CHECKCONS);
    if (!zip)
        return comprobacion;
    const QByteArray clave = contrasena.toUtf8();
    // Without a password an encrypted entry fails to open below, and its name goes into the error.
    if (!clave.isEmpty())
        zip_set_default_password(zip.get(), clave.constData());
    std::vector<char> bloque(1 << 16);
    const zip_int64_t total = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString nombre = QString::fromUtf8(zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0));
        zip_file_t* f = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            comprobacion.error = QStringLiteral("%1: %2").arg(nombre, textoErrorZip(zip_get_error(zip.get())));
            return comprobacion;
        }
        // libzip checks the CRC when the entry has been read to its end.
        zip_int64_t leidos = 0;
        while ((leidos = zip_fread(f, bloque.data(), bloque.size())) > 0) {
        }
        // The error belongs to the open entry, so its text is taken before zip_fclose frees it.
        const QString motivo = textoErrorZip(zip_file_get_error(f));
        zip_fclose(f);
        if (leidos < 0) {
            comprobacion.error = QStringLiteral("%1: %2").arg(nombre, motivo);
            return comprobacion;
        }
        // Folder entries are read like the others but not counted.
        if (!esCarpetaZip(nombre))
            ++comprobacion.archivos;
    }
    comprobacion.ok = true;
    return comprobacion;
}
