#pragma once

#include "viewer/field_types.h"
#include "viewer/viewer_database.h"

#include <QString>
#include <QStringList>

namespace viewer {

// An index's options as bits.
enum IndexOption : int {
    IndexPrimary = 1,
    IndexUnique = 2,
    IndexDescending = 4,
    IndexCaseInsensitive = 8,
    IndexExpression = 16,
};

// The kind of table the index dialog works for: "Access" in an Access database, else the lower-case
// extension of the table's name (".db", ".dbf", ".txt"). The engine's own tables, whose keys are
// unnamed and exact like Paradox's, are ".db".
QString indexTableKind(DatabaseKind databaseKind, const QString& tableName);
inline bool isDbaseKind(const QString& kind) { return kind == QLatin1String(".dbf"); }

// The fields an index may be made on (String, SmallInt, Integer, Word, Float, Currency, BCD, Date,
// Time, DateTime), in field order.
QStringList indexableFields(const TableStructure& structure);
bool hasPrimaryIndex(const TableStructure& structure);

// The dialog's check boxes when OK is pressed.
struct IndexChoice {
    bool primary = false;
    bool unique = false;
    bool descending = false;
    bool caseSensitive = false;
    bool expression = false;
};
int indexOptions(const IndexChoice& choice, const QString& kind);
// A primary index of a ".db" table has no name: none is asked.
bool asksIndexName(const IndexChoice& choice, const QString& kind);

} // namespace viewer
