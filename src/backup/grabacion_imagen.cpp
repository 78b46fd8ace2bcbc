/*
 * Fills a libisofs image from the layout tree and builds the option sets it is written with.
 * vuelcaDisposicion descends both trees together: in each directory it first removes what no
 * longer matches and then adds what is missing, so an empty image and one read from a written
 * session take the same path. ponArranque adds one more file to the same root and has to run after
 * that, because the cleaning step would remove a boot file the layout does not list. Failures
 * travel as negative libisofs codes until textoErrorIso turns them into text.
 */
#include "backup/grabacion_imagen.h"

#include "backup/grabacion_disposicion.h"
#include "backup/grabadora.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QByteArray nombreIso(const QString &nombre) {
    return nombre.toUtf8();
}

const NodoDisposicion *hijoEnDisposicion(const NodoDisposicion &n, const char *nombre) {
    return n.hijo(QString::fromUtf8(nombre));
}

// Removes what the layout does not keep as it is: entries it no longer holds, entries whose kind
// changed, and files that are added again from the file system.
void quitaSobrantes(IsoDir *dir, const NodoDisposicion &n) {
    IsoDirIter *it = nullptr;
    if (iso_dir_get_children(dir, &it) < 0)
        return;
    IsoNode *nodo = nullptr;
    while (iso_dir_iter_next(it, &nodo) == 1) {
        const NodoDisposicion *m = hijoEnDisposicion(n, iso_node_get_name(nodo));
        const bool esDir = iso_node_get_type(nodo) == LIBISO_DIR;
        // Imported files and matching folders stay. A file from the file system is removed even
        // when the name matches, so that vuelca adds it again with its present content. Passing
        // the iterator lets the node go while the directory is being walked.
        if (!m || m->esCarpeta != esDir || (!m->esCarpeta && !m->importado))
            iso_node_remove_tree(nodo, it);
    }
    iso_dir_iter_free(it);
}

// Recursive step for one folder. ruta starts empty, so a file b in folder a has the path "/a/b",
// used both to find it in importada and to name it in errors. It stops at the first failure and
// leaves the image partly filled.
bool vuelca(IsoImage *imagen, IsoDir *dir, const NodoDisposicion &n, const QString &ruta, IsoImage *importada,
            QString *error) {
    // Has to come first: afterwards an existing node is known to have the right kind, which the
    // cast to IsoDir and the skipping of existing files below rely on.
    quitaSobrantes(dir, n);
    for (const auto &h : n.hijos) {
        const QByteArray nombre = nombreIso(h->nombre);
        const QString rutaHijo = ruta + QLatin1Char('/') + h->nombre;
        IsoNode *existente = nullptr;
        iso_dir_get_node(dir, nombre.constData(), &existente);
        int r = 0;
        if (h->esCarpeta) {
            IsoDir *sub = reinterpret_cast<IsoDir *>(existente);
            if (!existente)
                r = iso_tree_add_new_dir(dir, nombre.constData(), &sub);
            if (r < 0) {
                if (error)
                    *error = textoErrorIso(r) + QStringLiteral(": ") + rutaHijo;
                return false;
            }
            if (!vuelca(imagen, sub, *h, rutaHijo, importada, error))
                return false;
            continue;
        }
        if (existente)
            continue; // an imported file of the session the image was read from
        if (!h->importado) {
            r = iso_tree_add_new_node(imagen, dir, nombre.constData(),
                                      QFile::encodeName(h->origen).constData(), nullptr);
        } else if (importada) {
            // The entry is in the layout but not in this image, so its content is taken from the
            // same path of the separate session image.
            IsoNode *origen = nullptr;
            r = iso_tree_path_to_node(importada, rutaHijo.toUtf8().constData(), &origen);
            if (r == 1 && iso_node_get_type(origen) == LIBISO_FILE) {
                IsoStream *flujo = iso_file_get_stream(reinterpret_cast<IsoFile *>(origen));
                // The stream belongs to the old file node. The new node takes over a reference of
                // its own, so one is added here and given back if the node cannot be created.
                iso_stream_ref(flujo);
                r = iso_tree_add_new_file(dir, nombre.constData(), flujo, nullptr);
                if (r < 0)
                    iso_stream_unref(flujo);
            } else {
                // A result of 0 (path not found) or a node that is not a regular file would pass
                // the r < 0 test below, so it becomes an error code.
                r = r < 0 ? r : ISO_FILE_DOESNT_EXIST;
            }
        } else {
            r = ISO_FILE_DOESNT_EXIST;
        }
        if (r < 0) {
            if (error)
                *error =
                    textoErrorIso(r) + QStringLiteral(": ") + (h->origen.isEmpty() ? rutaHijo : h->origen);
            return false;
        }
    }
    return true;
}

} // namespace

bool vuelcaDisposicion(IsoImage *imagen, const DisposicionDisco &disposicion, IsoImage *importada,
                       QString *error) {
    return vuelca(imagen, iso_image_get_root(imagen), disposicion.raiz(), QString(), importada, error);
}

bool ponArranque(IsoImage *imagen, const QString &imagenArranque, QString *error) {
    if (imagenArranque.isEmpty())
        return true;
    const QFileInfo info(imagenArranque);
    const auto falla = [&](int codigo) {
        if (error)
            *error = textoErrorIso(codigo) + QStringLiteral(": ") + imagenArranque;
        return false;
    };
    if (!info.isFile())
        return falla(ISO_FILE_DOESNT_EXIST);
    const QByteArray nombre = QByteArray("/") + info.fileName().toUtf8();
    // The node is added by name alone, while the boot record refers to it by its path in the
    // image, "/" plus that name. A root entry already using the name makes this fail.
    int r = iso_tree_add_new_node(imagen, iso_image_get_root(imagen), info.fileName().toUtf8().constData(),
                                  QFile::encodeName(info.absoluteFilePath()).constData(), nullptr);
    if (r < 0)
        return falla(r);
    const qint64 tamano = info.size();
    // The size must match exactly: 1474560 bytes selects floppy emulation, one byte more selects
    // none.
    const bool disquete = tamano == 1228800 || tamano == 1474560 || tamano == 2949120;
    r = iso_image_set_boot_image(imagen, nombre.constData(),
                                 disquete ? ELTORITO_FLOPPY_EMUL : ELTORITO_NO_EMUL, "/boot.cat", nullptr);
    return r >= 0 || falla(r);
}

void fijaIdentificadores(IsoImage *imagen, const AjustesGrabadora &a) {
    iso_image_set_volume_id(imagen, a.volumen.left(32).toUtf8().constData());
    iso_image_set_system_id(imagen, a.sistema.left(32).toUtf8().constData());
    iso_image_set_publisher_id(imagen, a.editor.left(128).toUtf8().constData());
    iso_image_set_data_preparer_id(imagen, a.preparador.left(128).toUtf8().constData());
}

isoburn_imgen_opts *opcionesSesion(const AjustesGrabadora &a, bool imagenSuelta) {
    isoburn_imgen_opts *o = nullptr;
    if (isoburn_igopt_new(&o, 0) <= 0)
        return nullptr;
    isoburn_igopt_set_level(o, 3);
    int extensiones = isoburn_igopt_rockridge | (a.joliet ? isoburn_igopt_joliet : 0);
    // With this flag libisoburn writes the first session straight at sector 0 instead of leaving
    // room for an emulated table of contents.
    if (imagenSuelta)
        extensiones |= isoburn_igopt_no_emul_toc;
    isoburn_igopt_set_extensions(o, extensiones);
    isoburn_igopt_set_relaxed(o, isoburn_igopt_joliet_longer_paths | isoburn_igopt_joliet_long_names);
    isoburn_igopt_set_fifo_size(o, static_cast<int>(std::max<std::int64_t>(a.tamanoCache, 65536)));
    return o;
}

IsoWriteOpts *opcionesImagen(const AjustesGrabadora &a) {
    IsoWriteOpts *o = nullptr;
    if (iso_write_opts_new(&o, 0) < 0)
        return nullptr;
    iso_write_opts_set_iso_level(o, 3);
    iso_write_opts_set_rockridge(o, 1);
    iso_write_opts_set_joliet(o, a.joliet ? 1 : 0);
    iso_write_opts_set_joliet_long_names(o, 1);
    iso_write_opts_set_allow_longer_paths(o, 1);
    // libisofs counts the buffer in blocks of 2048 bytes, whereas opcionesSesion passes bytes. The
    // floor of 65536 bytes gives 32 blocks here.
    iso_write_opts_set_fifo_size(o, static_cast<size_t>(std::max<std::int64_t>(a.tamanoCache, 65536) / 2048));
    return o;
}

QString textoErrorIso(int codigo) {
    const char *texto = iso_error_to_msg(codigo);
    return texto ? QString::fromUtf8(texto) : QString::number(codigo);
}
