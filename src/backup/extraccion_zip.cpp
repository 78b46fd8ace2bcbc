/*
 * Extracts the chosen entries of a zip archive into a folder with libzip, after joining a set of
 * volumes into one plain archive. extraerZip makes one Extraccion per call; its ejecuta opens the
 * archive, lets elegidas pick the entries and settle their target paths, checks the free space and
 * hands the entries one by one to escribe. They share the result m_r, filled as the work goes on,
 * so an early return still tells which files were written. A failed entry or a cancel ends the
 * run, while refused and repeated paths are only listed.
 */
#include "backup/extraccion_zip.h"

#include "backup/errores_biblioteca.h"
#include "backup/restos_copia.h"
#include "backup/volumenes_zip.h"
#include "backup/zip_comun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <zip.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

// The archive is opened only for reading, so it is dropped with zip_discard: there are no changes
// to write back, and the unique_ptr does it on every return path.
struct Descartar {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};

// One chosen entry, with what escribe needs once the listing is over. indice is libzip's own
// index, which counts folders too, and tamano is the size the archive declares, not one that has
// been checked.
struct Entrada {
    zip_uint64_t indice = 0;
    QString nombre;   // as stored
    QString relativa; // where it goes, relative to the destination
    QDateTime fecha;
    qint64 tamano = 0;
    QString metodo;
    int modo = -1;    // Unix permission bits, -1 when the archive keeps none
};

// "*.*" becomes "*" so that names without a dot match too. The expression comes back without
// anchors because coincide adds its own.
QString mascaraRegular(const QString &mascara) {
    return QRegularExpression::wildcardToRegularExpression(mascara == QLatin1String("*.*") ? QStringLiteral("*") : mascara,
                                                           QRegularExpression::UnanchoredWildcardConversion);
}

bool coincide(const QString &nombre, const QStringList &mascaras) {
    const QString archivo = nombre.section(QLatin1Char('/'), -1);
    return std::any_of(mascaras.begin(), mascaras.end(), [&](const QString &m) {
        const QRegularExpression expresion(QLatin1Char('^') + mascaraRegular(m) + QLatin1Char('$'),
                                           QRegularExpression::CaseInsensitiveOption);
        return expresion.match(m.contains(QLatin1Char('/')) ? nombre : archivo).hasMatch();
    });
}

// The stored name as a path inside the destination; empty when it would lead out of it (an
// absolute path, a drive, or a ".." part).
QString rutaSegura(QString nombre) {
    // Done first, so that "..\a" is split and refused just like "../a".
    nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nombre.startsWith(QLatin1Char('/')) || (nombre.size() > 1 && nombre.at(1) == QLatin1Char(':')))
        return {};
    // Empty and "." parts are dropped, so "a//./b" gives "a/b". A ".." part is refused even where
    // the path would stay inside, as in "a/../b".
    QStringList partes = nombre.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    partes.removeAll(QStringLiteral("."));
    if (partes.isEmpty() || partes.contains(QStringLiteral("..")))
        return {};
    return partes.join(QLatin1Char('/'));
}

// The upper 16 bits of the attributes hold the Unix mode: 0100644 is a regular file and gives
// 0644. The mask drops the set-id and sticky bits. Anything but a regular file gives -1, and
// escribe then sets no permissions.
int modoUnix(zip_t *zip, zip_uint64_t indice) {
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, indice, 0, &sistema, &atributos) < 0 || sistema != ZIP_OPSYS_UNIX)
        return -1;
    const int modo = static_cast<int>(atributos >> 16);
    return S_ISREG(modo) ? (modo & 0777) : -1;
}

// The bytes free on the disk of a folder, found through the nearest folder of its path that exists.
qint64 espacioLibre(const QString &carpeta) {
    // The destination may not exist yet, as escribe creates folders only when it needs them. The
    // climb ends at the root, whose parent path is itself. The answer is -1 when the disk cannot
    // be told, and ejecuta then skips its check.
    QFileInfo existente(carpeta);
    while (!existente.exists() && existente.absolutePath() != existente.absoluteFilePath())
        existente = QFileInfo(existente.absolutePath());
    const QStorageInfo disco(existente.absoluteFilePath());
    return disco.isValid() ? disco.bytesAvailable() : -1;
}

// What an extraction of `bytes` needs free: the bytes and some room for the file system's own.
qint64 espacioNecesario(qint64 bytes) { return bytes + bytes / 20 + (qint64(10) << 20); }

// Rounds up to whole units of 1048576 bytes: 1 byte gives 1, and 1048577 bytes give 2.
QString megas(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// Decides whether an entry is written, given the file in the compared folder. With no file there
// the mode does not matter.
bool reemplaza(const Entrada &entrada, const QFileInfo &existente, const OpcionesExtraccion &opciones,
               const AvisosExtraccion &avisos) {
    if (!existente.exists())
        return true;
    switch (opciones.sobreescribir) {
    case Sobreescribir::Preguntar:
        // Without a callback to ask, the answer is no and the existing file stays.
        return avisos.preguntarSobreescribir && avisos.preguntarSobreescribir(existente.filePath());
    case Sobreescribir::Siempre:
        return true;
    case Sobreescribir::Nunca:
        return false;
    case Sobreescribir::SiMasNuevo:
        // Both date modes compare strictly, so a file with the same time as the entry is kept in
        // either.
        return entrada.fecha > existente.lastModified();
    case Sobreescribir::SiMasAntiguo:
        return entrada.fecha < existente.lastModified();
    }
    return false;
}

// One extraction. It keeps references to the options and callbacks, which must outlive it, and its
// counters and result are not reset, so ejecuta is meant to run once per object.
class Extraccion {
public:
    Extraccion(const OpcionesExtraccion &opciones, const AvisosExtraccion &avisos) : m_o(opciones), m_a(avisos) {}

    ResultadoExtraccion ejecuta(const QString &archivo) {
        int codigo = 0;
        std::unique_ptr<zip_t, Descartar> zip(zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo));
        if (!zip)
            return falla(QStringLiteral("No se puede leer %1: %2").arg(QDir::toNativeSeparators(archivo), textoErrorZip(codigo)));
        // Borrowed from the local unique_ptr: the methods that use m_zip may only run while
        // ejecuta is running.
        m_zip = zip.get();
        // The default password must be set before escribe opens an entry, because zip_fopen_index
        // takes it from the archive.
        const QByteArray clave = m_o.contrasena.toUtf8();
        if (!clave.isEmpty())
            zip_set_default_password(m_zip, clave.constData());
        const std::vector<Entrada> entradas = elegidas();
        qint64 bytes = 0;
        // Entries that the overwrite mode will skip later are counted too, as reemplaza has not
        // been asked yet.
        for (const Entrada &e : entradas)
            bytes += e.tamano;
        m_bytesTotales = bytes;
        // The bytes the archive declares, which no entry may pass, must fit on the disk first.
        const qint64 libre = m_a.espacioLibre ? m_a.espacioLibre(m_o.destino) : espacioLibre(m_o.destino);
        // A negative count means the free space is unknown, and the extraction goes on. Entries of
        // 100 MB need 115 free: the 100, a twentieth more (5) and a fixed 10.
        if (libre >= 0 && libre < espacioNecesario(bytes))
            return falla(QStringLiteral("No hay espacio suficiente en %1: hacen falta %2 MB y quedan %3 MB libres")
                             .arg(QDir::toNativeSeparators(m_o.comparaCon.isEmpty() ? m_o.destino : m_o.comparaCon),
                                  megas(espacioNecesario(bytes)), megas(libre)));
        if (m_a.inicio)
            m_a.inicio(static_cast<int>(entradas.size()), bytes, QDir::toNativeSeparators(m_o.comparaCon.isEmpty() ? m_o.destino : m_o.comparaCon));
        const QDir destino(m_o.destino);
        // comparada tells whether a file exists and gives the path shown in the callbacks, while
        // the writing goes to destino. They are the same folder when comparaCon is empty.
        const QDir comparada(m_o.comparaCon.isEmpty() ? m_o.destino : m_o.comparaCon);
        for (const Entrada &e : entradas) {
            if (cancelado())
                return m_r.cancelado = true, m_r;
            const QFileInfo existente(comparada.filePath(e.relativa));
            if (!reemplaza(e, existente, m_o, m_a)) {
                // A skipped entry counts as done, or the total percentage would never reach 100.
                m_bytesHechos += e.tamano;
                continue;
            }
            if (m_a.archivo)
                m_a.archivo(QDir::toNativeSeparators(existente.filePath()), e.metodo);
            // escribe has already set the error or the cancel mark in m_r, and ok is still false.
            if (!escribe(e, destino.filePath(e.relativa)))
                return m_r;
            ++m_r.archivos;
            m_r.escritos << e.relativa;
        }
        m_r.ok = true;
        return m_r;
    }

    // Public so that extraerZip can report a failure that comes before any archive is opened.
    ResultadoExtraccion falla(const QString &error) {
        m_r.error = error;
        return m_r;
    }

private:
    bool cancelado() const { return m_a.cancelar && m_a.cancelar->load(); }

    // Picks the entries in archive order and works out their final relative paths. Nothing is
    // written here, so the refused and repeated names are known before the first file.
    std::vector<Entrada> elegidas() {
        std::vector<Entrada> entradas;
        const zip_int64_t total = zip_get_num_entries(m_zip, 0);
        // Counts the entries that are not folders, from 0, to match the numbers in marcadas. With
        // a folder "a/", then "a/x" and "b", the places are 0 for "a/x" and 1 for "b", while their
        // libzip indices are 1 and 2.
        int listada = -1;
        QString raiz = QDir::fromNativeSeparators(m_o.raizRelativa).trimmed();
        while (raiz.startsWith(QLatin1Char('/')))
            raiz.remove(0, 1);
        // The closing slash keeps a root "doc" from being cut off "docs/x".
        if (!raiz.isEmpty() && !raiz.endsWith(QLatin1Char('/')))
            raiz += QLatin1Char('/');
        for (zip_int64_t i = 0; i < total; ++i) {
            zip_stat_t estado;
            zip_stat_init(&estado);
            if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &estado) < 0)
                continue;
            const QString nombre = QString::fromUtf8(estado.name);
            if (esCarpetaZip(nombre))
                continue;
            ++listada;
            const bool elegida = m_o.cuales == OpcionesExtraccion::Cuales::Todos ||
                                 (m_o.cuales == OpcionesExtraccion::Cuales::Mascaras && coincide(nombre, m_o.mascaras)) ||
                                 (m_o.cuales == OpcionesExtraccion::Cuales::Marcadas && m_o.marcadas.contains(listada));
            if (!elegida)
                continue;
            // The whole stored name is checked before the root or the folders are cut off, so
            // "../a.txt" is refused even when only "a.txt" would be left.
            QString relativa = rutaSegura(nombre);
            if (relativa.isEmpty()) {
                m_r.rechazadas << nombre;
                continue;
            }
            // With the root "Datos/2020", "datos/2020/a.txt" becomes "a.txt". The result cannot be
            // empty, because raiz ends in a slash and relativa never does.
            if (!raiz.isEmpty() && relativa.startsWith(raiz, Qt::CaseInsensitive))
                relativa = relativa.mid(raiz.size());
            if (!m_o.recrearCarpetas)
                relativa = relativa.section(QLatin1Char('/'), -1);
            // Without folders "a/x.txt" and "b/x.txt" both become "x.txt"; the first in the
            // archive keeps the name.
            if (std::any_of(entradas.begin(), entradas.end(), [&](const Entrada &e) { return e.relativa == relativa; })) {
                m_r.repetidas << nombre;
                continue;
            }
            // The values follow the order of the fields of Entrada, so a field added there needs
            // its value at the same place here.
            entradas.push_back({static_cast<zip_uint64_t>(i), nombre, relativa, QDateTime::fromSecsSinceEpoch(estado.mtime),
                                static_cast<qint64>(estado.size), nombreMetodo(estado.comp_method),
                                m_o.conservarAtributos ? modoUnix(m_zip, static_cast<zip_uint64_t>(i)) : -1});
        }
        return entradas;
    }

    void avisaProgreso(qint64 hechosArchivo, qint64 tamanoArchivo) {
        if (!m_a.progreso)
            return;
        // A total of 0 gives 100 and avoids a division by zero. With files of 100 and 300 bytes,
        // the first done and 150 read of the second, the callback gets 50 and 62 (250 * 100 /
        // 400).
        const auto porcentaje = [](qint64 hechos, qint64 total) {
            return total <= 0 ? 100 : static_cast<int>(hechos * 100 / total);
        };
        m_a.progreso(porcentaje(hechosArchivo, tamanoArchivo), porcentaje(m_bytesHechos + hechosArchivo, m_bytesTotales));
    }

    // Each file is written under a temporary name and put in place once it read back whole, so
    // a wrong password, a damaged entry, a full disk or a cancel never leaves half a file. Every
    // write must take all its bytes, the entry must hold exactly the bytes it declares (counted as
    // they come, so that a lying entry stops at once) and its CRC must match at its end.
    bool escribe(const Entrada &e, const QString &ruta) {
        // QSaveFile does not create missing folders, so the whole path must exist before it opens.
        if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) {
            m_r.error = QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(QFileInfo(ruta).absolutePath()));
            return false;
        }
        zip_file_t *f = zip_fopen_index(m_zip, e.indice, 0);
        if (!f) {
            m_r.error = QStringLiteral("No se puede extraer %1: %2").arg(e.nombre, textoErrorZip(zip_get_error(m_zip)));
            return false;
        }
        QSaveFile salida(ruta);
        if (!salida.open(QIODevice::WriteOnly)) {
            zip_fclose(f);
            m_r.error = QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(ruta), salida.errorString());
            return false;
        }
        // Closes the entry and drops the temporary file, so it may run only once and nothing may
        // use f afterwards. It returns false for the caller to pass on.
        const auto abandona = [&](const QString &error) {
            zip_fclose(f);
            salida.cancelWriting();
            m_r.error = error;
            return false;
        };
        std::vector<char> bloque(1 << 16);
        zip_int64_t leidos = 0;
        qint64 hechos = 0;
        // zip_fread gives 0 at the end of the entry and a negative number on an error, which the
        // checks after the loop tell apart.
        while ((leidos = zip_fread(f, bloque.data(), bloque.size())) > 0) {
            hechos += leidos;
            // Tested before the write, so the block that goes past the declared size never reaches
            // the disk.
            if (hechos > e.tamano)
                return abandona(QStringLiteral("No se puede extraer %1: ocupa más de lo que declara la copia (%2 bytes)")
                                    .arg(e.nombre)
                                    .arg(e.tamano));
            if (!escribeTodo(salida, bloque.data(), leidos))
                return abandona(QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(ruta), salida.errorString()));
            avisaProgreso(hechos, e.tamano);
            // Looked at after the progress callback, so a cancel raised inside it stops at this
            // same block. The error text stays empty, since a cancel is not a failure.
            if (cancelado()) {
                abandona({});
                m_r.cancelado = true;
                return false;
            }
        }
        // The message is built before abandona closes f, while the entry's error can still be
        // read.
        if (leidos < 0)
            return abandona(QStringLiteral("No se puede extraer %1: %2").arg(e.nombre, textoErrorZip(zip_file_get_error(f))));
        if (hechos != e.tamano)
            return abandona(QStringLiteral("No se puede extraer %1: el archivo está dañado, ocupa %2 bytes de los %3 que declara")
                                .arg(e.nombre)
                                .arg(hechos)
                                .arg(e.tamano));
        zip_fclose(f);
        // Set before the commit, so the file appears under its final name with its permissions
        // already in place.
        if (e.modo >= 0)
            salida.setPermissions(permisos(e.modo));
        // Until this succeeds, a file already at ruta is untouched. The entry is closed by now, so
        // a failure here must not go through abandona.
        if (!salida.commit()) {
            m_r.error = QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(ruta), salida.errorString());
            return false;
        }
        // setFileTime needs an open file, and ReadWrite opens it without emptying it. A file that
        // cannot be opened here does not make the extraction fail.
        QFile escrito(ruta);
        if (escrito.open(QIODevice::ReadWrite))
            escrito.setFileTime(e.fecha, QFileDevice::FileModificationTime);
        // Added only at the end, because avisaProgreso adds the current file's bytes to this count
        // itself.
        m_bytesHechos += e.tamano;
        return true;
    }

    // A write the disk takes only in part is tried again for the rest, so that a full disk ends in
    // the system's own error.
    static bool escribeTodo(QSaveFile &salida, const char *datos, qint64 bytes) {
        while (bytes > 0) {
            const qint64 escritos = salida.write(datos, bytes);
            // A write of 0 bytes also counts as a failure, or the loop might never end.
            if (escritos <= 0)
                return false;
            datos += escritos;
            bytes -= escritos;
        }
        return true;
    }

    // Turns Unix bits into Qt's flags. Qt keeps the owner's rights and the current user's apart,
    // so the owner's are copied to the user's: 0640 gives read and write to both and read to the
    // group.
    static QFileDevice::Permissions permisos(int modo) {
        QFileDevice::Permissions p;
        const std::pair<int, QFileDevice::Permission> bits[] = {
            {0400, QFileDevice::ReadOwner}, {0200, QFileDevice::WriteOwner}, {0100, QFileDevice::ExeOwner},
            {0040, QFileDevice::ReadGroup}, {0020, QFileDevice::WriteGroup}, {0010, QFileDevice::ExeGroup},
            {0004, QFileDevice::ReadOther}, {0002, QFileDevice::WriteOther}, {0001, QFileDevice::ExeOther}};
        for (const auto &[bit, permiso] : bits)
            if (modo & bit)
                p |= permiso;
        if (p & QFileDevice::ReadOwner)
            p |= QFileDevice::ReadUser;
        if (p & QFileDevice::WriteOwner)
            p |= QFileDevice::WriteUser;
        if (p & QFileDevice::ExeOwner)
            p |= QFileDevice::ExeUser;
        return p;
    }

    const OpcionesExtraccion &m_o;
    const AvisosExtraccion &m_a;
    zip_t *m_zip = nullptr;
    ResultadoExtraccion m_r;
    qint64 m_bytesTotales = 0;
    qint64 m_bytesHechos = 0;
};

} // namespace

// A plain archive is extracted straight away. A last volume is first made whole in a temporary
// folder: its set is joined where it lies, or gathered from other media and then joined.
ResultadoExtraccion extraerZip(const QString &archivo, const OpcionesExtraccion &opciones, const AvisosExtraccion &avisos) {
    Extraccion extraccion(opciones, avisos);
    if (!esUltimoVolumen(archivo))
        return extraccion.ejecuta(archivo);
    // A set of volumes is joined into one plain archive first.
    const CarpetaTemporal temporal(QStringLiteral("volumenes"));
    const QString unido = temporal.filePath(QStringLiteral("unido.zip"));
    QString error;
    if (!temporal.isValid())
        return extraccion.falla(QStringLiteral("No se puede crear la carpeta temporal: %1").arg(temporal.errorString()));
    QString ultimo = archivo;
    if (volumenesDelConjunto(archivo).isEmpty()) {
        // Volumes on other media are asked for one by one and copied here.
        std::function<bool(int)> pedir;
        if (avisos.pedirVolumen)
            pedir = [&](int numero) {
                // A raised cancel flag is turned into a "no" before the user is asked for another
                // medium.
                const bool parado = avisos.cancelar && avisos.cancelar->load();
                return !parado && avisos.pedirVolumen(numero, QFileInfo(archivo).fileName());
            };
        const ReunionVolumenes reunion = reunirVolumenes(archivo, temporal.filePath(QStringLiteral("volumenes")), pedir);
        // A cancel gives a fresh result with only that mark, without an error text.
        if (reunion.cancelado) {
            ResultadoExtraccion r;
            r.cancelado = true;
            return r;
        }
        if (reunion.ultimo.isEmpty())
            return extraccion.falla(reunion.error);
        ultimo = reunion.ultimo;
    }
    if (!unirVolumenes(ultimo, unido, &error))
        return extraccion.falla(error);
    return extraccion.ejecuta(unido);
}

bool archivoIncompleto(const QString &archivo) { return faltaUltimoVolumen(archivo); }

QString textoEntradaRechazada(const QString &nombre) {
    return QStringLiteral("No se extrae %1: su ruta sale de la carpeta destino").arg(nombre);
}

QString textoEntradaRepetida(const QString &nombre) {
    return QStringLiteral("No se extrae %1: otro archivo de la copia va al mismo nombre en la carpeta destino").arg(nombre);
}
