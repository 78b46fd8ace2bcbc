/*
 * Holds the rules for making an index: the kind of table, the fields that qualify, and how the
 * choices become option bits. indexOptions and asksIndexName compare the kind exactly, so the
 * lower case and leading dot that indexTableKind produces matter to both.
 */
#include "viewer/index_rules.h"

#include <QFileInfo>

namespace viewer {

QString indexTableKind(DatabaseKind databaseKind, const QString& tableName)
{
    if (databaseKind == DatabaseKind::Access)
        return QStringLiteral("Access");
    // "Orders.DBF" gives ".dbf"; a name without an extension gives ".db".
    const QString suffix = QFileInfo(tableName).suffix().toLower();
    return suffix.isEmpty() ? QStringLiteral(".db") : QLatin1Char('.') + suffix;
}

QStringList indexableFields(const TableStructure& structure)
{
    static const QStringList types{QStringLiteral("String"), QStringLiteral("SmallInt"), QStringLiteral("Integer"),
                                   QStringLiteral("Word"),   QStringLiteral("Float"),    QStringLiteral("Currency"),
                                   QStringLiteral("BCD"),    QStringLiteral("Date"),     QStringLiteral("Time"),
                                   QStringLiteral("DateTime")};
    QStringList names;
    for (const ViewerField& field : structure.fields)
        if (types.contains(field.typeName))
            names << field.name;
    return names;
}

bool hasPrimaryIndex(const TableStructure& structure)
{
    for (const ViewerIndex& index : structure.indexes)
        if (index.primary)
            return true;
    return false;
}

int indexOptions(const IndexChoice& choice, const QString& kind)
{
    int options = 0;
    if (choice.primary)
        options |= IndexPrimary;
    if (choice.unique)
        options |= IndexUnique;
    if (choice.descending)
        options |= IndexDescending;
    // This bit is the reverse of its check box, so leaving the box clear sets it, except for
    // primary and dBase indexes. With only unique and descending ticked, ".db" gives 2 + 4 + 8 =
    // 14 and ".dbf" gives 6.
    if (!choice.caseSensitive && !choice.primary && !isDbaseKind(kind))
        options |= IndexCaseInsensitive;
    if (choice.expression)
        options |= IndexExpression;
    return options;
}

bool asksIndexName(const IndexChoice& choice, const QString& kind)
{
    // Both conditions must hold: a primary index in an Access database is still asked for its
    // name.
    return !(choice.primary && kind == QLatin1String(".db"));
}

} // namespace viewer
