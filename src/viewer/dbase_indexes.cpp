/*
 * Lists the tags of a dBase production index without touching its key pages. productionIndexes()
 * checks the flag in the .dbf header, finds the .mdx beside the table and hands it to mdxTags(),
 * which follows each slot of the tag table to that tag's header and key expression. Every read
 * goes through readAt(), which checks the bounds. One unreadable tag empties the whole list, so
 * callers get either all the tags in use or none.
 */
#include "viewer/dbase_indexes.h"

#include "core/code_page.h"
#include "engine/dbf_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace viewer {

namespace {

// The multiple-index layout (little-endian; positions in 512-byte pages):
//   file header: 25 tag slots, 26 slot length, 28-29 tags in use; the tag table from byte 544;
//   tag slot:    0-3 page of the tag's header, 4-14 tag name;
//   tag header:  8 key format (0x08 descending, 0x40 unique), 23 unique flag, 24- key expression.
constexpr qint64 kPage = 512;
constexpr qint64 kTagTable = 544;
constexpr int kHeaderLength = 32;
// Four bytes of page number and eleven of name, the part of a slot read here.
constexpr int kMinSlotLength = 15;
constexpr int kMaxTags = 48;
constexpr int kExpressionLength = 220;
constexpr quint8 kDescending = 0x08;
constexpr quint8 kUnique = 0x40;
constexpr int kProductionFlag = 28; // in the .dbf header

std::optional<QByteArray> readAt(QIODevice& device, qint64 offset, qint64 length)
{
    // The range is checked before seeking, so an offset taken from a damaged file ends in nullopt;
    // a short read does too.
    if (offset < 0 || offset + length > device.size() || !device.seek(offset))
        return std::nullopt;
    QByteArray bytes = device.read(length);
    if (bytes.size() != length)
        return std::nullopt;
    return bytes;
}

QString textOf(const QByteArray& bytes, int codePage)
{
    // Names and expressions are zero-terminated inside fixed fields, and what follows the zero
    // must not reach the decoder.
    const qsizetype end = bytes.indexOf('\0');
    return decodeCodePage(end < 0 ? bytes : bytes.left(end), codePage).trimmed();
}

} // namespace

QVector<ViewerIndex> mdxTags(QIODevice& mdx, const QStringList& fieldNames, int codePage)
{
    const auto header = readAt(mdx, 0, kHeaderLength);
    if (!header)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(header->constData());
    const int slotCount = bytes[25];
    const int slotLength = bytes[26];
    const int inUse = qFromLittleEndian<quint16>(bytes + 28);
    // These limits bound the loop below to 48 slots and ensure that a slot is long enough to hold
    // its page and name.
    if (slotLength < kMinSlotLength || slotCount > kMaxTags || inUse > slotCount)
        return {};

    QVector<ViewerIndex> tags;
    for (int i = 0; i < inUse; ++i) {
        // Slots are spaced by the length the file states: with 32 bytes, slot 2 starts at 544 + 64
        // = 608.
        const auto slot = readAt(mdx, kTagTable + qint64(i) * slotLength, kMinSlotLength);
        if (!slot)
            return {};
        const quint32 page = qFromLittleEndian<quint32>(slot->constData());
        const QString name = textOf(slot->mid(4, 11), codePage);
        // The page is widened before multiplying, as a 32-bit page number times 512 may need 41
        // bits.
        const auto tagHeader = readAt(mdx, qint64(page) * kPage, 24);
        // Page 0 holds the file header, so it can never be a tag's own page.
        if (page == 0 || name.isEmpty() || !tagHeader)
            return {};
        // The expression runs up to its terminating zero, within its field and the file.
        const qint64 expressionAt = qint64(page) * kPage + 24;
        // An expression near the end of the file may have fewer than 220 bytes left. The tag
        // header was read in full, so the length cannot be negative; at zero, the missing
        // terminator rejects the file.
        const auto expressionBytes = readAt(mdx, expressionAt, std::min<qint64>(kExpressionLength, mdx.size() - expressionAt));
        if (!expressionBytes || !expressionBytes->contains('\0'))
            return {};
        const QString key = textOf(*expressionBytes, codePage);
        if (key.isEmpty())
            return {};

        const auto format = quint8(tagHeader->at(8));
        ViewerIndex index;
        index.name = name;
        // Either mark is enough: the bit in the key format or the separate flag byte.
        index.unique = (format & kUnique) || tagHeader->at(23) != 0;
        index.descending = format & kDescending;
        // The match ignores case, and the index then lists the table's own spelling. A key that is
        // no field name, such as one joining two fields, is kept as an expression.
        const qsizetype field = fieldNames.indexOf(key, Qt::CaseInsensitive);
        if (field >= 0)
            index.fields = fieldNames[field];
        else
            index.expression = key;
        tags << index;
    }
    return tags;
}

QString productionIndexReadOnlyReason()
{
    return QCoreApplication::translate(
        "Viewer", "The table has secondary indexes, which cannot be kept up to date here: it is read-only.");
}

QVector<ViewerIndex> productionIndexes(const engine::DbfFile& dbf)
{
    QFile file(dbf.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads just far enough to include the flag byte, 29 bytes in all.
    const auto header = readAt(file, 0, kProductionFlag + 1);
    if (!header || header->at(kProductionFlag) == 0)
        return {};
    const QFileInfo info(dbf.path());
    QFile mdx(engine::findDbaseFile(info.path(), info.completeBaseName() + QStringLiteral(".mdx")));
    if (!mdx.open(QIODevice::ReadOnly))
        return {};
    QStringList fieldNames;
    for (const engine::DbfField& field : dbf.fields())
        fieldNames << field.name;
    return mdxTags(mdx, fieldNames, engine::dbfCodePageNumber(dbf.codePageByte()));
}

} // namespace viewer
