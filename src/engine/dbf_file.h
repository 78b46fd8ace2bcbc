#pragma once

#include "engine/schema.h"
#include "engine/values.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

namespace engine {

// Code page bytes (offset 29 of the header, the "language driver") that the driver understands.
// A file with any other byte, 0 included, carries no code page of its own: it reads as Windows
// ANSI 1252 unless its reader says otherwise (DbfFile::setUnmarkedCodePage).
enum class DbfCodePage : quint8 {
    Dos437 = 0x01,
    Dos850 = 0x02,
    Windows1252 = 0x03, // the default for files created here
    Dos866 = 0x26,
    Windows1252Alt = 0x57,
    Dos866Alt = 0x65,
    Windows1251 = 0xC9,
};

// The code page number of a language byte: 437, 850, 866, 1251 or 1252.
int dbfCodePageNumber(quint8 codePageByte);
// Whether the byte names one of those code pages.
bool dbfCodePageMarked(quint8 codePageByte);

// One field descriptor of a dBase file.
struct DbfField {
    QString name;    // as stored in the file (usually upper case, at most 10 characters)
    char type = 'C'; // 'C', 'N' ('F' reads as 'N'), 'D', 'L' or 'M' (a memo in the .dbt file beside it)
    int length = 0;  // the width in bytes
    int decimals = 0;
    int offset = 0; // of the field in the record; the deletion flag is byte 0 (set when read or created)
};

// The table the engine sees in dBase fields: C -> Alpha of the width, N without decimals -> LongInt,
// N with decimals -> Number, D -> Date, L -> Logical, M -> Memo; no primary key, no indexes.
TableDef dbaseDefinition(const QString& tableName, const QVector<DbfField>& fields);

// One record as read: the values in field order and the deletion flag ('*').
struct DbfRecord {
    Record values;
    bool deleted = false;
};

// A dBase III file (.DBF), read and written directly: every write goes to the file at once (the
// record rewritten in place, or appended with the header count, the update date and the 0x1A end
// mark), so other programs see it. Memo fields (M) keep their text in the .dbt file of the same
// name, in 512-byte blocks ended by 0x1A 0x1A (dBase III; dBase IV's blocks are read too); a memo
// written again goes to new blocks at the end. No index files, no transactions.
//
// Values are the engine's field values: C -> QString (trailing spaces dropped, blank = null),
// N -> double (qlonglong when the field has no decimals), D -> QDate, L -> bool; blanks are null,
// and a null value is written as blanks. Numbers are written right-aligned with a decimal point
// and exactly the field's decimals, and dates as YYYYMMDD, whatever the locale; a value that does
// not fit its field is an error, never cut. Text goes through the file's code page; characters the
// code page lacks are written as '?', or refused (ErrorCode::CodePage) when setStrictText is on.
//
// The object opens the file for each operation and keeps no handle between them. Throws DbError.
class DbfFile {
public:
    // Reads the header and field descriptors of an existing file.
    explicit DbfFile(const QString& path);

    const QString& path() const { return m_path; }
    quint8 version() const { return m_version; }
    quint8 codePageByte() const { return m_codePage; }
    int headerLength() const { return m_headerLength; }
    int recordLength() const { return m_recordLength; }
    const QVector<DbfField>& fields() const { return m_fields; }
    // The memo file, when the table has memo fields ("" otherwise).
    const QString& memoPath() const { return m_memoPath; }
    // Refuse text the code page cannot hold instead of writing '?'.
    void setStrictText(bool strict) { m_strictText = strict; }
    // The code page of the text when the header names none (its byte marks no code page).
    void setUnmarkedCodePage(int codePage);
    // The code page the text is read and written in.
    int codePage() const { return m_codePageNumber; }
    // The table as the engine sees it: name from the file name, fields from the descriptors
    // (C -> Alpha of the width, N without decimals -> LongInt, N with decimals -> Number,
    // D -> Date, L -> Logical), no primary key (rows in record order), no indexes.
    const TableDef& definition() const { return m_def; }

    // The record count and the last-update date, as the header on disk says now.
    int recordCount() const;
    QDate lastUpdate() const;

    // All records, deleted ones included (record n is element n - 1).
    std::vector<DbfRecord> readAll() const;
    // Record n (1-based).
    DbfRecord read(int recNo) const;
    // Appends a record; returns its number.
    int append(const Record& values);
    // Appends the records at once: the file opened once, every record encoded before anything is
    // written (a value that does not fit leaves the file as it was), written in one piece after
    // the last record with the end mark, then the header's count and last-update date (`updated`;
    // today when invalid). Returns the number of the first record appended.
    int appendAll(const std::vector<Record>& records, const QDate& updated = {});
    // The same for `count` records that `fill(i, values)` gives in turn, each into the same
    // buffer of nulls: many records without holding them all.
    int appendAll(qsizetype count, const std::function<void(qsizetype, Record&)>& fill, const QDate& updated = {});
    // Rewrites the given fields of record n (all fields when `fields` is empty), keeping the
    // bytes of the others as they are on disk. Fails when the record is deleted.
    void write(int recNo, const Record& values, const QVector<int>& fields = {});
    void setDeleted(int recNo, bool deleted);

    // The bytes of one record (deletion flag ' ') and their values back: no file access (memo
    // fields must be empty to encode and read back as null).
    QByteArray encodeRecord(const Record& values) const;
    Record decodeRecord(QByteArrayView bytes) const;

private:
    class MemoFile;
    void encodeField(int field, const QVariant& value, char* out, MemoFile* memos) const;
    void encodeRecordInto(const Record& values, char* out, MemoFile* memos) const;
    QVariant decodeField(int field, QByteArrayView bytes) const;
    // The values of a record with memo fields holding their block numbers; readMemos reads their texts.
    Record decodeStored(QByteArrayView bytes) const;
    void readMemos(Record& values, MemoFile& memos) const;
    bool hasMemos() const { return !m_memoPath.isEmpty(); }
    [[noreturn]] void fail(const QString& what) const;
    void checkRecNo(int recNo, int count) const;

    QString m_path;
    quint8 m_version = 0x03;
    quint8 m_codePage = 0x03;
    int m_codePageNumber = 1252;
    int m_headerLength = 0;
    int m_recordLength = 0;
    QVector<DbfField> m_fields;
    TableDef m_def;
    QString m_memoPath;
    bool m_strictText = false;
};

// Creates (or replaces, as a table creation does) a dBase III file with these fields, in this
// order, and no records: version 0x03 (0x83 with memo fields, and an empty .dbt file beside it),
// the code page byte given, the last-update date `updated` (today when invalid). Field names are
// stored in upper case and must be 1-10 ASCII letters, digits or '_', starting with a letter;
// types and widths: C 1-254, N 1-19 with fewer decimals than the width less one (or none), D 8,
// L 1, M 10. Anything else is refused with a DbError and no file is made.
void createDbaseFile(const QString& path, const QVector<DbfField>& fields,
                     quint8 codePage = quint8(DbfCodePage::Windows1252), const QDate& updated = {});

// Creates (or replaces) a dBase III file for the table: version 0x03, code page byte 0x03
// (Windows ANSI 1252), no records, the fields of the table's kinds:
//   Alpha   -> C, width = size (1-254)
//   Number  -> N, width 15 with 4 decimals (a larger `size` widens it, up to 19)
//   Money   -> N, width 15 with 2 decimals (likewise)
//   Short, LongInt -> N, width 11, no decimals
//   Date    -> D;  Logical -> L
// Any other kind is refused with a DbError.
void createDbaseFile(const QString& path, const TableDef& def);

// The path of a dBase table of a folder: the name as given; when no such file exists, a file of
// the folder whose name differs only in case (file systems that tell case apart).
QString findDbaseFile(const QString& folder, const QString& fileName);

} // namespace engine
