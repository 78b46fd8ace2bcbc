/*
 * Reads a whole zip archive into memory and writes one back, keeping the entries in order. lee()
 * copies the names and bytes out of the archive, lookups and changes then work on m_entradas
 * alone, and escribe() builds a new archive from that list. A libzip failure comes out as an
 * ErrorZip with the library's own message, and the archive handle is discarded on the way out.
 */
#include "reports/paquete_zip.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace {

QString motivoCodigo(int codigo)
{
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    // The text belongs to error, so it is copied into a QString before zip_error_fini() releases
    // it.
    const QString motivo = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return motivo;
}

// Lets unique_ptr drop the read-only archive on every way out of lee(), exceptions included;
// nothing was changed, so zip_close() would have nothing to write.
struct CierraLectura {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

} // namespace

PaqueteZip PaqueteZip::lee(const QString& fichero)
{
    int codigo = 0;
    std::unique_ptr<zip_t, CierraLectura> zip(zip_open(QFile::encodeName(fichero).constData(), ZIP_RDONLY, &codigo));
    if (!zip)
        throw ErrorZip(motivoCodigo(codigo));
    PaqueteZip paquete;
    const zip_int64_t total = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        zip_stat_t estado;
        zip_stat_init(&estado);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &estado) < 0)
            throw ErrorZip(QString::fromUtf8(zip_strerror(zip.get())));
        EntradaPaquete entrada;
        entrada.nombre = QString::fromUtf8(estado.name);
        // comp_method means something only when its bit in valid is set.
        entrada.sinComprimir = (estado.valid & ZIP_STAT_COMP_METHOD) && estado.comp_method == ZIP_CM_STORE;
        if (!entrada.nombre.endsWith(QLatin1Char('/'))) {
            zip_file_t* f = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
            if (!f)
                throw ErrorZip(QString::fromUtf8(zip_strerror(zip.get())));
            QByteArray bytes(static_cast<qsizetype>(estado.size), Qt::Uninitialized);
            const zip_int64_t leidos = zip_fread(f, bytes.data(), estado.size);
            // The message and the close come before the length check: f owns the message, and
            // throwing first would leave f open.
            const QString motivo = QString::fromUtf8(zip_file_strerror(f));
            zip_fclose(f);
            if (leidos != static_cast<zip_int64_t>(estado.size))
                throw ErrorZip(motivo);
            entrada.datos = bytes;
        }
        paquete.m_entradas.append(entrada);
    }
    return paquete;
}

void PaqueteZip::escribe(const QString& fichero) const
{
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(fichero).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        throw ErrorZip(motivoCodigo(codigo));
    // Reads the message before zip_discard() frees zip, then throws, so the code after a call to
    // it does not run.
    const auto falla = [zip, &fichero]() {
        const QString motivo = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        QFile::remove(fichero);
        throw ErrorZip(motivo);
    };
    for (const EntradaPaquete& entrada : m_entradas) {
        const QByteArray nombre = entrada.nombre.toUtf8();
        if (entrada.nombre.endsWith(QLatin1Char('/'))) {
            if (zip_dir_add(zip, nombre.constData(), ZIP_FL_ENC_UTF_8) < 0)
                falla();
            continue;
        }
        // The entries' bytes outlive the archive: libzip reads them at zip_close().
        zip_source_t* fuente = zip_source_buffer(zip, entrada.datos.constData(),
                                                 static_cast<zip_uint64_t>(entrada.datos.size()), 0);
        if (!fuente)
            falla();
        const zip_int64_t indice = zip_file_add(zip, nombre.constData(), fuente, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            // The archive takes the source over only when zip_file_add() succeeds; after a failure
            // it is still ours to free.
            zip_source_free(fuente);
            falla();
        }
        if (entrada.sinComprimir && zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE, 0) < 0)
            falla();
    }
    if (zip_close(zip) < 0)
        falla();
}

const EntradaPaquete* PaqueteZip::buscaEntrada(const QString& nombre) const
{
    for (const EntradaPaquete& entrada : m_entradas)
        if (entrada.nombre == nombre)
            return &entrada;
    return nullptr;
}

const QByteArray& PaqueteZip::datos(const QString& nombre) const
{
    if (const EntradaPaquete* entrada = buscaEntrada(nombre))
        return entrada->datos;
    throw ErrorZip(QStringLiteral("falta la parte %1").arg(nombre));
}

void PaqueteZip::pon(const QString& nombre, const QByteArray& datos)
{
    for (EntradaPaquete& entrada : m_entradas)
        if (entrada.nombre == nombre) {
            // The entry keeps its place and its sinComprimir flag; only the bytes change.
            entrada.datos = datos;
            return;
        }
    // The temporary entry takes datos before the list grows, so datos may refer to an entry of
    // this same package.
    m_entradas.append({nombre, datos, false});
}
