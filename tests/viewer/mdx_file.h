#pragma once

// A dBase table with a production index, built byte by byte from the documented dBase IV
// multiple-index layout.

#include "engine/dbf_file.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QVector>
#include <QtEndian>

namespace mdxtest {

constexpr int kPage = 512;

struct Tag {
    QByteArray name;
    int page;            // where its header starts, in 512-byte pages
    quint8 keyFormat;    // 0x08 descending, 0x40 unique
    quint8 uniqueFlag;
    QByteArray expression;
};

inline void put16(QByteArray& bytes, int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
inline void put32(QByteArray& bytes, int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

// A dBase IV multiple-index file as its documented layout has it: the file header, the tag table
// from byte 544 (32-byte slots), each tag's header on its own page; no key pages.
inline QByteArray mdxFile(const QVector<Tag>& tags)
{
    QByteArray bytes(8 * kPage, '\0');
    bytes[0] = 2;                             // version
    bytes.replace(4, 7, "CLIENTS");           // the .dbf's name
    put16(bytes, 20, 2);                      // pages to a block
    put16(bytes, 22, 1024);                   // block length
    bytes[24] = 1;                            // production index
    bytes[25] = 48;                           // tag slots
    bytes[26] = 32;                           // slot length
    put16(bytes, 28, quint16(tags.size()));  // tags in use
    for (int i = 0; i < tags.size(); ++i) {
        const Tag& tag = tags[i];
        const int slot = 544 + 32 * i;
        put32(bytes, slot, quint32(tag.page));
        bytes.replace(slot + 4, tag.name.size(), tag.name);
        bytes[slot + 15] = tag.expression.contains('(') ? 0x00 : 0x10;
        bytes[slot + 20] = 'C';
        const int header = tag.page * kPage;
        bytes[header + 8] = char(tag.keyFormat);
        bytes[header + 9] = 'C';
        bytes[header + 23] = char(tag.uniqueFlag);
        bytes.replace(header + 24, tag.expression.size(), tag.expression);
    }
    return bytes;
}

inline const QVector<Tag> kTags = {
    {"BYNAME", 4, 0x40, 1, "NAME"},
    {"BYCITY", 6, 0x08, 0, "UPPER(CITY)+NAME"},
};

// clients.dbf (NAME, CITY) with two rows and its production flag (byte 28) as given, and the .mdx
// beside it (none when `mdx` is null).
inline void writeClients(const QString& folder, const QByteArray& mdx, char productionFlag = 1,
                         const QString& mdxName = "clients.mdx")
{
    const QString dbf = QDir(folder).filePath("clients.dbf");
    engine::createDbaseFile(dbf, {{"NAME", 'C', 20, 0}, {"CITY", 'C', 20, 0}}, 0x57, QDate(2024, 1, 1));
    engine::DbfFile(dbf).appendAll({{QString("Ana"), QString("Vigo")}, {QString("Luis"), QString("Lugo")}});
    QFile file(dbf);
    if (file.open(QIODevice::ReadWrite) && file.seek(28))
        file.write(&productionFlag, 1);
    file.close();
    if (mdx.isNull())
        return;
    QFile index(QDir(folder).filePath(mdxName));
    if (index.open(QIODevice::WriteOnly))
        index.write(mdx);
}

} // namespace mdxtest
