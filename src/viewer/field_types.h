#pragma once

#include "engine/schema.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace viewer {

// The field type names the structure page shows, in this order; a type outside them shows "".
// "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date", "Time",
// "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle",
// "DBaseOle", "TypedBinary".
const QStringList& fieldTypeNames();
// The type name of an engine field kind ("String" for Alpha, "Currency" for Money, ...).
QString engineTypeName(engine::FieldKind kind);
// Whether a field of this type holds a picture: Blob, Graphic and TypedBinary. Bytes, OLE and
// VarBytes fields hold bytes too, but no pictures.
bool isPictureType(const QString& typeName);

// One field of a table as its file (or the engine) declares it, not as the shadow stores it.
struct ViewerField {
    QString name;
    QString typeName; // one of fieldTypeNames(), or "" for a type outside them
    int size = 0;     // characters of a String, bytes of Bytes, digits of a BCD; 0 when none
    bool required = false;
    // A dBase number's width and decimals (N(10,2): 10 and 2), kept by an export to dBase; 0 when
    // the field is no dBase number.
    int numberWidth = 0;
    int numberDecimals = 0;
};

// One index of a table: the primary one (name "" when unnamed) and the secondary ones.
struct ViewerIndex {
    QString name;     // "" for an unnamed primary index
    QString fields;   // ";"-separated field list, in key order
    bool primary = false;
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = false;
    QString expression; // a dBase index's key expression
};

// A table's structure: fields in file order and indexes (primary first).
struct TableStructure {
    QVector<ViewerField> fields;
    QVector<ViewerIndex> indexes;
};

// An index to add: its name, the fields (";"-separated) or a dBase expression, the option bits
// (index_rules.h).
struct NewIndex {
    QString name;
    QString fields;
    int options = 0;
};

} // namespace viewer
