#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace engine {

// The field kinds of the desktop engine.
enum class FieldKind {
    Alpha,     // text of at most `size` characters
    Number,    // floating point
    Money,     // floating point, shown as an amount
    Short,     // 16-bit whole number
    LongInt,   // 32-bit whole number
    AutoInc,   // whole number given by the engine on insert when left empty
    Logical,   // true / false
    Date,
    Time,
    Timestamp,
    Memo,      // text without a size limit
    Blob,      // bytes (pictures)
};

QString fieldKindName(FieldKind kind);
bool fieldKindFromName(const QString& name, FieldKind* kind);
bool isTextKind(FieldKind kind);
bool isNumericKind(FieldKind kind);
bool isWholeNumberKind(FieldKind kind);

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Alpha;
    int size = 0; // characters for Alpha; 0 otherwise

    bool operator==(const FieldDef&) const = default;
};

struct IndexDef {
    QString name;       // "" for the primary index
    QStringList fields; // field names in key order
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = true; // text compares without case and accents (secondary indexes)
    // A unique index whose last field is a number the program gives (1 + the highest of the
    // group its other fields make, as a document's line numbers): made over rows that repeat a key,
    // every row but the first of each key is given the next number of its group, where a plain
    // unique index would fail.
    bool numbersRepeats = false;

    bool operator==(const IndexDef&) const = default;
};

struct TableDef {
    QString name; // the table name: the file name before its first dot
    QVector<FieldDef> fields;
    QStringList primaryKey; // empty: rows keep their insertion order
    QVector<IndexDef> indexes;

    int fieldIndex(const QString& fieldName) const; // -1 when absent; compared without case
    const IndexDef* findIndex(const QString& indexName) const;
    QByteArray toJson() const;
    static TableDef fromJson(const QByteArray& json);
};

// "recibos.DB" -> "recibos"; "caixa" -> "caixa"; a folder part is dropped.
QString tableNameFromFile(const QString& fileName);
// The name used for comparisons and in SQL: tableNameFromFile, lower case.
QString tableKey(const QString& fileName);
// True for dBase files: names ending in ".DBF" (any case).
bool isDbaseFileName(const QString& fileName);

} // namespace engine
