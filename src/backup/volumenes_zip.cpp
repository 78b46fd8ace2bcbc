/*
 * Splits a zip archive into numbered volumes and joins such a set back into one file. Splitting
 * reads the end record and central directory, copies the entries through EscritorVolumenes while
 * noting where each local header lands, then writes the directory with those places. Reading
 * starts from the last volume, which holds the end record: abrirConjunto finds the other volumes
 * from it and Conjunto presents them as one stream of bytes. Joining, listing the set and telling
 * each entry's volume rest on that.
 */
#include "backup/volumenes_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Zip numbers are little-endian, so on disk each of these signatures starts with the letters "PK".
constexpr quint32 kFirmaCorte = 0x08074b50;
constexpr quint32 kFirmaLocal = 0x04034b50;
constexpr quint32 kFirmaCentral = 0x02014b50;
constexpr quint32 kFirmaFinal = 0x06054b50;
// These three are the sizes of the fixed parts only; names, extra fields and comments follow them
// with lengths stored inside the record.
constexpr qint64 kCabeceraLocal = 30;
constexpr qint64 kCabeceraCentral = 46;
constexpr qint64 kRegistroFinal = 22;
constexpr qint64 kBloque = 1 << 20;

// None of these four helpers checks bounds, so the caller must make sure that the 2 or 4 bytes at
// `en` exist.
quint16 leer16(const QByteArray& b, qint64 en) { return qFromLittleEndian<quint16>(b.constData() + en); }
quint32 leer32(const QByteArray& b, qint64 en) { return qFromLittleEndian<quint32>(b.constData() + en); }
void poner16(QByteArray& b, qint64 en, quint16 v) { qToLittleEndian<quint16>(v, b.data() + en); }
void poner32(QByteArray& b, qint64 en, quint32 v) { qToLittleEndian<quint32>(v, b.data() + en); }

QByteArray firmaCorte()
{
    QByteArray firma(4, '\0');
    poner32(firma, 0, kFirmaCorte);
    return firma;
}

QString volumenNumero(const QString& base, int numero)
{
    // Two digits are a minimum, not a limit: volume 3 ends in ".z03" and volume 100 in ".z100".
    return base + QStringLiteral(".z%1").arg(numero, 2, 10, QLatin1Char('0'));
}

// The end record of an archive: where its central directory is and what it holds.
struct Final {
    qint64 posicion = -1;    // of the end record in its file
    int disco = 0;           // volume of the end record, from 0
    int discoCentral = 0;    // volume where the central directory starts
    int entradas = 0;
    qint64 tamanoCentral = 0;
    qint64 desplazamientoCentral = 0;
    QByteArray comentario;
};

std::optional<Final> leerFinal(QFile& f, QString& error)
{
    const qint64 tamano = f.size();
    // The comment's length is a 16-bit number, so the end record starts at most 22 + 65535 bytes
    // before the end of the file, and reading that tail is enough.
    const qint64 desde = std::max<qint64>(0, tamano - kRegistroFinal - 0xFFFF);
    f.seek(desde);
    const QByteArray cola = f.readAll();
    // The search runs backwards from the last place where a record fits. For a file under 22 bytes
    // the start is negative and the loop does not run.
    for (qint64 i = cola.size() - kRegistroFinal; i >= 0; --i) {
        // The signature alone could turn up in other data, so the record's comment must also end
        // exactly at the end of the file. In a file of 1000 bytes with a 5-byte comment, the
        // record is accepted at 973, as 973 + 22 + 5 = 1000.
        if (leer32(cola, i) != kFirmaFinal || i + kRegistroFinal + leer16(cola, i + 20) != cola.size())
            continue;
        Final fin;
        fin.posicion = desde + i;
        fin.disco = leer16(cola, i + 4);
        fin.discoCentral = leer16(cola, i + 6);
        // Offset 10 holds the total for the whole set; the count for the last volume alone, at
        // offset 8, is not read.
        fin.entradas = leer16(cola, i + 10);
        fin.tamanoCentral = leer32(cola, i + 12);
        fin.desplazamientoCentral = leer32(cola, i + 16);
        fin.comentario = cola.mid(i + kRegistroFinal);
        // Fields filled with ones are the zip64 mark that the true value is stored elsewhere, and
        // that form is not handled here. An archive with exactly 65535 entries is therefore
        // refused as well.
        if (fin.entradas == 0xFFFF || fin.tamanoCentral == 0xFFFFFFFF || fin.desplazamientoCentral == 0xFFFFFFFF) {
            error = QStringLiteral("%1: los archivos de más de 4 GB no se pueden repartir en volúmenes").arg(f.fileName());
            return std::nullopt;
        }
        return fin;
    }
    error = QStringLiteral("%1 no es un archivo zip").arg(f.fileName());
    return std::nullopt;
}

// The volume numbers, total count and comment come from `fin`; the count on this volume, the
// directory's size and its offset are passed apart because they depend on the layout being
// written.
QByteArray registroFinal(const Final& fin, int entradasEnDisco, qint64 tamanoCentral, qint64 desplazamiento)
{
    QByteArray r(kRegistroFinal, '\0');
    poner32(r, 0, kFirmaFinal);
    poner16(r, 4, static_cast<quint16>(fin.disco));
    poner16(r, 6, static_cast<quint16>(fin.discoCentral));
    poner16(r, 8, static_cast<quint16>(entradasEnDisco));
    poner16(r, 10, static_cast<quint16>(fin.entradas));
    poner32(r, 12, static_cast<quint32>(tamanoCentral));
    poner32(r, 16, static_cast<quint32>(desplazamiento));
    poner16(r, 20, static_cast<quint16>(fin.comentario.size()));
    return r + fin.comentario;
}

// The central-directory records, each whole, read from `central`.
std::optional<std::vector<QByteArray>> registrosCentrales(const QByteArray& central, int entradas, QString& error)
{
    std::vector<QByteArray> registros;
    qint64 en = 0;
    for (int i = 0; i < entradas; ++i) {
        // The 46 fixed bytes must be present before their fields are read. This also catches a
        // previous record whose lengths ran past the end of the directory.
        if (en + kCabeceraCentral > central.size() || leer32(central, en) != kFirmaCentral) {
            error = QStringLiteral("El directorio del archivo zip está dañado");
            return std::nullopt;
        }
        // Name, extra field and comment lengths lie at 28, 30 and 32. A name of 8 bytes with
        // nothing else gives a record of 54.
        const qint64 largo = kCabeceraCentral + leer16(central, en + 28) + leer16(central, en + 30) + leer16(central, en + 32);
        registros.push_back(central.mid(en, largo));
        if (leer32(registros.back(), 42) == 0xFFFFFFFF) {
            error = QStringLiteral("Los archivos de más de 4 GB no se pueden repartir en volúmenes");
            return std::nullopt;
        }
        en += largo;
    }
    return registros;
}

QString nombreCentral(const QByteArray& registro)
{
    return QString::fromUtf8(registro.mid(kCabeceraCentral, leer16(registro, 28)));
}

// Writes the volumes one after another, asking for each before its first byte.
class EscritorVolumenes {
public:
    // The options and the result are held by reference and must outlive the writer. The first
    // destination is passed in because the caller has already asked for it, so siguiente does not
    // ask for volume 1 again.
    EscritorVolumenes(const QString& nombre, const OpcionesVolumenes& opciones, const DestinoVolumen& primero,
                      ResultadoVolumenes& resultado)
        : m_base(QFileInfo(nombre).completeBaseName()), m_opciones(opciones), m_primero(primero), m_resultado(resultado)
    {
    }

    // Zip fields count volumes from 0 while file names count from 1. Until a volume is open this
    // gives -1, so call reservar before using it.
    int disco() const { return m_numero - 1; }
    qint64 posicion() const { return m_escritos; }

    // Makes room for `bytes` that may not be cut, on this volume or the next.
    bool reservar(qint64 bytes)
    {
        // What does not fit goes whole to the next volume and the remainder stays unused: with a
        // capacity of 100 and 90 written, a block of 46 leaves 10 bytes empty and starts at 0 of
        // the next.
        if (m_actual && m_capacidad - m_escritos >= bytes)
            return true;
        if (!siguiente())
            return false;
        // Just one new volume is tried, so a block larger than it ends in an error and not in
        // endless requests for volumes.
        if (m_capacidad - m_escritos < bytes)
            return fallar(QStringLiteral("El volumen %1 es demasiado pequeño").arg(m_numero));
        return true;
    }

    // After a successful reservar for the same size, this call finds the room already there and
    // stays on the same volume, so a position noted between the two remains true.
    bool escribirEntero(const QByteArray& bytes) { return reservar(bytes.size()) && volcar(bytes); }

    // Bytes that may run on into the next volume.
    bool escribirPartido(QByteArray bytes)
    {
        while (!bytes.isEmpty()) {
            // A full volume is replaced only when more bytes are waiting, so a set that ends
            // exactly at the capacity asks for no extra one. With 30 bytes free, a block of 50 is
            // cut into 30 and 20.
            if (!m_actual || m_escritos == m_capacidad) {
                if (!siguiente())
                    return false;
            }
            const qint64 cabe = std::min<qint64>(bytes.size(), m_capacidad - m_escritos);
            if (!volcar(bytes.left(cabe)))
                return false;
            bytes.remove(0, cabe);
        }
        return true;
    }

    // Closes the last volume and gives it the set's name.
    bool terminar()
    {
        if (!cerrar())
            return false;
        // At least one volume must have been written. The last one has a ".zNN" name until now,
        // since which volume is last is not known earlier.
        const QString ultimo = m_resultado.volumenes.last();
        const QString final = QFileInfo(ultimo).absolutePath() + QLatin1Char('/') + m_base + QStringLiteral(".zip");
        // QFile::rename does not overwrite, so a file already holding that name has to go first.
        QFile::remove(final);
        if (!QFile::rename(ultimo, final))
            return fallar(QStringLiteral("No se puede renombrar %1").arg(ultimo));
        // The list is updated after the rename succeeds, so it names a file that exists whichever
        // way this ends, and the cleanup in cortarEnVolumenes can find it.
        m_resultado.volumenes.last() = final;
        return true;
    }

private:
    bool siguiente()
    {
        // The current volume is flushed and closed before the next is requested, so pedirVolumen
        // runs with no volume file open.
        if (!cerrar())
            return false;
        ++m_numero;
        const std::optional<DestinoVolumen> destino = m_numero == 1 ? m_primero : m_opciones.pedirVolumen(m_numero);
        // No destination means the user cancelled; the flag lets the caller tell that from a
        // failure.
        if (!destino) {
            m_resultado.cancelado = true;
            return fallar(QStringLiteral("Cancelado por el usuario"));
        }
        // The reserve applies to volume 1 alone: a capacity of 1000 with 100 to keep free leaves
        // 900 for data.
        m_capacidad = destino->capacidad - (m_numero == 1 ? m_opciones.libreEnPrimero : 0);
        if (m_capacidad <= 0)
            return fallar(QStringLiteral("El volumen %1 no tiene espacio libre").arg(m_numero));
        const QString ruta = volumenNumero(QDir(destino->carpeta).filePath(m_base), m_numero);
        m_actual = std::make_unique<QFile>(ruta);
        if (!m_actual->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fallar(QStringLiteral("No se puede escribir %1: %2").arg(ruta, m_actual->errorString()));
        // The path is listed only once the file is open, since a failed split deletes every listed
        // file.
        m_resultado.volumenes << ruta;
        m_escritos = 0;
        return true;
    }

    // Needs an open volume with room for the bytes; reservar and escribirPartido make sure of
    // both.
    bool volcar(const QByteArray& bytes)
    {
        if (m_actual->write(bytes) != bytes.size())
            return fallar(QStringLiteral("No se puede escribir %1: %2").arg(m_actual->fileName(), m_actual->errorString()));
        m_escritos += bytes.size();
        return true;
    }

    bool cerrar()
    {
        if (!m_actual)
            return true;
        // Buffered bytes may fail to reach the disk only now, so the result of the flush decides
        // whether the volume counts as written.
        const bool bien = m_actual->flush();
        m_actual->close();
        m_actual.reset();
        return bien || fallar(QStringLiteral("No se puede escribir el volumen %1").arg(m_numero));
    }

    bool fallar(const QString& motivo)
    {
        // The first reason is kept, as later failures may just follow from it. Returning false
        // lets callers fail and report in one statement.
        if (m_resultado.error.isEmpty())
            m_resultado.error = motivo;
        return false;
    }

    QString m_base;
    const OpcionesVolumenes& m_opciones;
    DestinoVolumen m_primero;
    ResultadoVolumenes& m_resultado;
    std::unique_ptr<QFile> m_actual;
    // Number of the current volume, counted from 1; 0 before the first is opened.
    int m_numero = 0;
    // Bytes this volume may hold, after the reserve on the first one.
    qint64 m_capacidad = 0;
    // Bytes written to the current volume, which is also the offset of the next byte in it.
    qint64 m_escritos = 0;
};

// Copies the bytes [desde, hasta) in blocks of at most 1 MiB. An empty range succeeds without
// writing; a source that ends before `hasta` gives an empty read and fails instead of looping.
bool copiarTramo(QFile& origen, qint64 desde, qint64 hasta, const std::function<bool(const QByteArray&)>& escribir)
{
    if (!origen.seek(desde))
        return false;
    for (qint64 en = desde; en < hasta;) {
        const QByteArray bloque = origen.read(std::min(kBloque, hasta - en));
        if (bloque.isEmpty() || !escribir(bloque))
            return false;
        en += bloque.size();
    }
    return true;
}

bool cortar(QFile& origen, const QString& nombre, const OpcionesVolumenes& opciones, ResultadoVolumenes& resultado)
{
    const std::optional<DestinoVolumen> primero = opciones.pedirVolumen(1);
    if (!primero) {
        resultado.cancelado = true;
        resultado.error = QStringLiteral("Cancelado por el usuario");
        return false;
    }
    // An archive that fits whole is copied as a plain zip without looking inside it. `discos`
    // stays empty then.
    if (origen.size() <= primero->capacidad - opciones.libreEnPrimero) {
        const QString destino = QDir(primero->carpeta).filePath(QFileInfo(nombre).completeBaseName() + QStringLiteral(".zip"));
        // QFile::copy does not overwrite, so an existing file is removed first.
        QFile::remove(destino);
        resultado.volumenes << destino;
        if (!origen.copy(destino)) {
            resultado.error = QStringLiteral("No se puede escribir %1: %2").arg(destino, origen.errorString());
            return false;
        }
        return true;
    }
    std::optional<Final> fin = leerFinal(origen, resultado.error);
    if (!fin)
        return false;
    if (fin->disco != 0 || fin->discoCentral != 0) {
        resultado.error = QStringLiteral("%1 ya está repartido en volúmenes").arg(origen.fileName());
        return false;
    }
    origen.seek(fin->desplazamientoCentral);
    const auto registros = registrosCentrales(origen.read(fin->tamanoCentral), fin->entradas, resultado.error);
    if (!registros)
        return false;

    // Local headers in the order they lie in the file.
    std::vector<std::pair<qint64, int>> locales;
    // The directory may list entries in another order than their data. Offsets 500 and 0 become
    // (0, 1) and (500, 0) once sorted, the second number leading back to the directory record.
    for (int i = 0; i < static_cast<int>(registros->size()); ++i)
        locales.emplace_back(leer32((*registros)[i], 42), i);
    std::sort(locales.begin(), locales.end());

    EscritorVolumenes escritor(nombre, opciones, *primero, resultado);
    const auto partido = [&](const QByteArray& b) { return escritor.escribirPartido(b); };
    // A split archive begins with this signature, so everything after it on the first volume lies
    // 4 bytes further on than in the source.
    if (!escritor.escribirEntero(firmaCorte()))
        return false;
    std::vector<std::pair<int, qint64>> lugares(registros->size());
    qint64 en = 0;
    for (std::size_t k = 0; k < locales.size(); ++k) {
        const auto [desplazamiento, indice] = locales[k];
        // Copies what precedes the first local header, if anything. In later rounds `en` already
        // equals the offset, so the range is empty.
        if (!copiarTramo(origen, en, desplazamiento, partido))
            return false;
        origen.seek(desplazamiento);
        const QByteArray fijo = origen.read(kCabeceraLocal);
        if (fijo.size() != kCabeceraLocal || leer32(fijo, 0) != kFirmaLocal) {
            resultado.error = QStringLiteral("El archivo zip está dañado");
            return false;
        }
        // Offsets 26 and 28 hold the lengths of the name and extra field. The header is read
        // complete because it must lie on one volume, unlike the data after it.
        const QByteArray cabecera = fijo + origen.read(leer16(fijo, 26) + leer16(fijo, 28));
        if (!escritor.reservar(cabecera.size()))
            return false;
        // The place is noted after reservar, which may have moved to a new volume, and before
        // writing, which advances the position.
        lugares[static_cast<std::size_t>(indice)] = {escritor.disco(), escritor.posicion()};
        if (!escritor.escribirEntero(cabecera))
            return false;
        en = desplazamiento + cabecera.size();
        // An entry's data runs up to the next local header, or to the directory for the last one.
        // Using the gap and not the stored size also carries along any data descriptor.
        const qint64 hasta = k + 1 < locales.size() ? locales[k + 1].first : fin->desplazamientoCentral;
        if (!copiarTramo(origen, en, hasta, partido))
            return false;
        en = hasta;
    }
    // After a round of entries nothing is left here; this copies bytes only when the archive has
    // no entries but has data before its directory.
    if (!copiarTramo(origen, en, fin->desplazamientoCentral, partido))
        return false;

    // The end record counts the central-directory records that share its volume.
    int discoCentral = -1;
    qint64 inicioCentral = 0;
    int discoRegistros = -1;
    int entradasEnDisco = 0;
    for (std::size_t i = 0; i < registros->size(); ++i) {
        // A copy is changed, so the records read from the source stay as they were.
        QByteArray registro = (*registros)[i];
        // Offset 34 holds the volume where the entry starts and offset 42 its position within that
        // volume, not within the whole set.
        poner16(registro, 34, static_cast<quint16>(lugares[i].first));
        poner32(registro, 42, static_cast<quint32>(lugares[i].second));
        if (!escritor.reservar(registro.size()))
            return false;
        // The directory starts where its first record lands, known only after room has been
        // reserved for it.
        if (discoCentral < 0) {
            discoCentral = escritor.disco();
            inicioCentral = escritor.posicion();
        }
        // The count restarts on each volume. With three records on one volume and two on the next,
        // it ends at 2.
        if (escritor.disco() != discoRegistros) {
            discoRegistros = escritor.disco();
            entradasEnDisco = 0;
        }
        ++entradasEnDisco;
        if (!escritor.escribirEntero(registro))
            return false;
        resultado.discos.append({nombreCentral(registro), lugares[i].first + 1});
    }
    // Room is reserved before the record is built, because it must state the volume it lies on. If
    // that opens a new volume, no directory record shares it and the count becomes 0.
    if (!escritor.reservar(kRegistroFinal + fin->comentario.size()))
        return false;
    if (escritor.disco() != discoRegistros)
        entradasEnDisco = 0;
    // With no entries the directory is empty and starts at the end record itself.
    if (discoCentral < 0) {
        discoCentral = escritor.disco();
        inicioCentral = escritor.posicion();
    }
    Final nuevo = *fin;
    nuevo.disco = escritor.disco();
    nuevo.discoCentral = discoCentral;
    // The directory's size is the source's own, since the fields changed in its records keep their
    // width.
    return escritor.escribirEntero(registroFinal(nuevo, entradasEnDisco, fin->tamanoCentral, inicioCentral))
           && escritor.terminar();
}

} // namespace

std::function<std::optional<DestinoVolumen>(int)> volumenesFijos(const QString& carpeta, qint64 capacidad)
{
    // The same folder and capacity answer every request, whatever the number, so a split using
    // this is not cancelled from here. Both values are captured by copy and the function can
    // outlive the arguments.
    return [carpeta, capacidad](int) { return std::optional<DestinoVolumen>(DestinoVolumen{carpeta, capacidad}); };
}

ResultadoVolumenes cortarEnVolumenes(const QString& archivo, const QString& nombre, const OpcionesVolumenes& opciones)
{
    ResultadoVolumenes resultado;
    QFile origen(archivo);
    if (!origen.open(QIODevice::ReadOnly)) {
        resultado.error = QStringLiteral("No se puede leer %1: %2").arg(archivo, origen.errorString());
        return resultado;
    }
    resultado.ok = cortar(origen, nombre, opciones, resultado);
    if (!resultado.ok) {
        // By now cortar has returned and its writer is destroyed, so no volume is still open when
        // it is deleted. The error and the cancelled flag are kept for the caller.
        for (const QString& v : std::as_const(resultado.volumenes))
            QFile::remove(v);
        resultado.volumenes.clear();
        resultado.discos.clear();
    }
    return resultado;
}

namespace {

// A set of volumes read as one stream: (volume, offset) pairs become positions in it.
struct Conjunto {
    // In order, the last volume at the end, so the index equals the volume number stored in the
    // zip fields.
    QStringList volumenes;
    std::vector<qint64> inicios;  // position of each volume's first byte in the stream
    Final fin;

    // With volumes of 1000 and 600 bytes the starts are 0 and 1000, and offset 200 on volume 1 is
    // position 1200.
    qint64 absoluta(int disco, qint64 desplazamiento) const { return inicios[static_cast<std::size_t>(disco)] + desplazamiento; }

    // The bytes [desde, desde + largo) of the stream, whatever volumes they lie on.
    QByteArray leer(qint64 desde, qint64 largo) const
    {
        QByteArray bytes;
        for (int d = 0; d < volumenes.size() && largo > 0; ++d) {
            QFile f(volumenes[d]);
            const qint64 inicio = inicios[static_cast<std::size_t>(d)];
            // Volumes that end before the range are passed over. With the same sizes, 300 bytes
            // from 900 are put together from 100 of the first and 200 of the second. The result is
            // shorter than asked when the set ends first.
            if (!f.open(QIODevice::ReadOnly) || desde >= inicio + f.size())
                continue;
            f.seek(desde - inicio);
            const QByteArray parte = f.read(largo);
            bytes += parte;
            desde += parte.size();
            largo -= parte.size();
        }
        return bytes;
    }
};

std::optional<Conjunto> abrirConjunto(const QString& ultimo, QString& error)
{
    QFile f(ultimo);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer %1: %2").arg(ultimo, f.errorString());
        return std::nullopt;
    }
    Conjunto conjunto;
    std::optional<Final> fin = leerFinal(f, error);
    if (!fin)
        return std::nullopt;
    conjunto.fin = *fin;
    const QFileInfo info(ultimo);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    // The end record's own volume number tells how many come before it: 2 means ".z01" and ".z02",
    // looked for in the folder of the last volume. A plain zip gives 0 and forms a set of one
    // file.
    for (int numero = 1; numero <= fin->disco; ++numero) {
        QString ruta = volumenNumero(base, numero);
        if (!QFileInfo::exists(ruta) && QFileInfo::exists(ruta.toUpper()))
            ruta = ruta.toUpper();
        if (!QFileInfo::exists(ruta)) {
            error = QStringLiteral("Falta el volumen %1 (%2)").arg(numero).arg(QFileInfo(ruta).fileName());
            return std::nullopt;
        }
        conjunto.volumenes << ruta;
    }
    conjunto.volumenes << info.absoluteFilePath();
    qint64 inicio = 0;
    for (const QString& v : std::as_const(conjunto.volumenes)) {
        conjunto.inicios.push_back(inicio);
        inicio += QFileInfo(v).size();
    }
    return conjunto;
}

} // namespace

QStringList volumenesDelConjunto(const QString& ultimo, QString* error)
{
    QString motivo;
    const std::optional<Conjunto> conjunto = abrirConjunto(ultimo, motivo);
    // On success the text is set to empty, so a caller can test it; a null pointer means the
    // caller does not want it.
    if (error)
        *error = motivo;
    return conjunto ? conjunto->volumenes : QStringList();
}

bool unirVolumenes(const QString& ultimo, const QString& destino, QString* error)
{
    QString motivo;
    // Unlike in volumenesDelConjunto, the caller's text is written only on failure.
    const auto fallar = [&](const QString& texto) {
        if (error)
            *error = texto;
        return false;
    };
    const std::optional<Conjunto> conjunto = abrirConjunto(ultimo, motivo);
    if (!conjunto)
        return fallar(motivo);
    const Final& fin = conjunto->fin;
    const QByteArray central = conjunto->leer(conjunto->absoluta(fin.discoCentral, fin.desplazamientoCentral), fin.tamanoCentral);
    auto registros = registrosCentrales(central, fin.entradas, motivo);
    if (!registros)
        return fallar(motivo);

    // The stream without the split signature; the central directory is written anew after the data.
    const qint64 salto = conjunto->leer(0, 4) == firmaCorte() ? 4 : 0;
    const qint64 finDatos = conjunto->absoluta(fin.discoCentral, fin.desplazamientoCentral);
    // The output grows under another name, so the destination is not touched until the whole
    // archive has been written.
    const QString temporal = destino + QStringLiteral(".parcial");
    QFile salida(temporal);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fallar(QStringLiteral("No se puede escribir %1: %2").arg(destino, salida.errorString()));
    bool bien = true;
    for (qint64 en = salto; bien && en < finDatos; en += kBloque) {
        const QByteArray bloque = conjunto->leer(en, std::min(kBloque, finDatos - en));
        bien = !bloque.isEmpty() && salida.write(bloque) == bloque.size();
    }
    QByteArray nuevoCentral;
    for (QByteArray& registro : *registros) {
        // Turns volume and offset into a position in the joined file: offset 200 on the second
        // volume, after a first of 1000 bytes, gives 1200 - 4 = 1196.
        const qint64 local = conjunto->absoluta(leer16(registro, 34), leer32(registro, 42)) - salto;
        poner16(registro, 34, 0);
        poner32(registro, 42, static_cast<quint32>(local));
        nuevoCentral += registro;
    }
    // The copy keeps the total count and the comment; the volume numbers become 0 because
    // everything now lies in one file.
    Final plano = fin;
    plano.disco = 0;
    plano.discoCentral = 0;
    bien = bien && salida.write(nuevoCentral) == nuevoCentral.size();
    const QByteArray registro = registroFinal(plano, fin.entradas, nuevoCentral.size(), finDatos - salto);
    // The flush is part of the test, so that a disk that fills up at the end is noticed before the
    // rename.
    bien = bien && salida.write(registro) == registro.size() && salida.flush();
    salida.close();
    if (!bien) {
        QFile::remove(temporal);
        return fallar(QStringLiteral("No se puede escribir %1").arg(destino));
    }
    // QFile::rename does not overwrite, so the old file makes way here, after the new one is
    // complete.
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        return fallar(QStringLiteral("No se puede escribir %1").arg(destino));
    }
    return true;
}

QList<std::pair<QString, int>> discosDeEntradas(const QString& ultimo, QString* error)
{
    QString motivo;
    QList<std::pair<QString, int>> discos;
    const std::optional<Conjunto> conjunto = abrirConjunto(ultimo, motivo);
    if (conjunto) {
        const Final& fin = conjunto->fin;
        const QByteArray central = conjunto->leer(conjunto->absoluta(fin.discoCentral, fin.desplazamientoCentral), fin.tamanoCentral);
        // Reads just the directory, not the entries. The number is the volume where the entry's
        // local header lies, counted from 1 as in the result of cortarEnVolumenes; the data may
        // run on into later volumes.
        if (const auto registros = registrosCentrales(central, fin.entradas, motivo))
            for (const QByteArray& registro : *registros)
                discos.append({nombreCentral(registro), leer16(registro, 34) + 1});
    }
    if (error)
        *error = motivo;
    return discos;
}

bool esUltimoVolumen(const QString& archivo)
{
    QFile f(archivo);
    QString motivo;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Final> fin = leerFinal(f, motivo);
    // A plain zip also has an end record, but its volume number is 0. Only this file is read, so
    // true does not mean that the other volumes are present.
    return fin && fin->disco > 0;
}
