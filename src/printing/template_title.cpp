/*
 * Writes and reads the title at the start of a template file, so that a title can be had without
 * parsing the XML behind it.
 */
#include "printing/template_title.h"

#include "core/windows1252.h"
#include "printing/designer_stream.h"

#include <QFile>

namespace printing {

namespace {

constexpr quint16 kTitleFormat = 0x0406;
constexpr quint16 kTitleTag = 254;
constexpr int kTitleOffset = 6;

quint16 wordAt(const QByteArray& bytes, int offset)
{
    // The casts to quint8 stop a byte such as FE from being sign-extended where char is signed.
    // Bytes 06 04 give 0x0406. The caller makes sure that offset + 1 is inside the array.
    return static_cast<quint16>(static_cast<quint8>(bytes[offset]) | static_cast<quint8>(bytes[offset + 1]) << 8);
}

} // namespace

QByteArray titleHeader(const QString& title)
{
    QByteArray bytes(kTitleHeaderSize, '\0');
    bytes[0] = char(kTitleFormat & 0xFF);
    bytes[1] = char(kTitleFormat >> 8);
    bytes[2] = char(kTitleTag);
    const QByteArray text = encodeWindows1252(title).left(255);
    bytes[kTitleOffset] = char(text.size());
    // Replaces as many bytes as it inserts, so the size stays 262; a 255-byte title fills offsets
    // 7 to 261 exactly.
    bytes.replace(kTitleOffset + 1, text.size(), text);
    return bytes;
}

QString tituloPlantilla(const QString& fichero)
{
    QFile file(fichero);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(4);
    if (head.size() < 2)
        return {};
    if (wordAt(head, 0) != kTitleFormat) {
        file.seek(0);
        return designerReportTitle(file.readAll());
    }
    if (head.size() < 4 || wordAt(head, 2) != kTitleTag || !file.seek(kTitleOffset))
        return {};
    const QByteArray record = file.read(256);
    if (record.isEmpty())
        return {};
    const int length = static_cast<quint8>(record[0]);
    return decodeWindows1252(record.mid(1, length));
}

} // namespace printing
