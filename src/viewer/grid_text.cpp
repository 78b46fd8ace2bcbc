/*
 * Turns a dataset's cells into text and decides by type name which fields are copied or printed
 * empty. gridClipboardText first resolves the field types, then filters the columns by them, then
 * walks the records and reads each cell through cellText. The walk moves the dataset's own cursor,
 * so it runs under a FrozenWalk.
 */
#include "viewer/grid_text.h"

#include "engine/cursor.h"
#include "viewer/field_types.h"
#include "viewer/frozen_walk.h"
#include "viewer/viewer_table.h"

namespace viewer {

QStringList datasetFieldTypes(engine::Cursor& dataset)
{
    QStringList types;
    const auto* table = dynamic_cast<const ViewerTable*>(&dataset);
    // For any other dataset the structure stays empty, the inner loop finds no match and the
    // engine's type name stands.
    const TableStructure structure = table ? table->structure() : TableStructure{};
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const engine::Field& field = dataset.field(i);
        QString type = engineTypeName(field.kind());
        for (const ViewerField& declared : structure.fields)
            if (declared.name.compare(field.name(), Qt::CaseInsensitive) == 0)
                type = declared.typeName;
        types << type;
    }
    return types;
}

bool isCopiedType(const QString& typeName)
{
    const QStringList& names = fieldTypeNames();
    const qsizetype position = names.indexOf(typeName);
    // The range follows the order of fieldTypeNames(): moving or inserting a type there changes
    // what is copied.
    return (position >= names.indexOf(QStringLiteral("String")) && position <= names.indexOf(QStringLiteral("DateTime"))) ||
           typeName == QStringLiteral("AutoInc");
}

bool isPrintedEmpty(const QString& typeName)
{
    static const QStringList empty{QStringLiteral("Bytes"), QStringLiteral("Blob"), QStringLiteral("Graphic"),
                                   QStringLiteral("TypedBinary")};
    return empty.contains(typeName);
}

QString cellText(engine::Field& field)
{
    try {
        return field.asString();
    } catch (const std::exception&) {
        // A value that cannot be read costs one cell, not the whole copy.
        return QStringLiteral("???");
    }
}

QString gridClipboardText(engine::Cursor& dataset, const QVector<GridTextColumn>& columns)
{
    const QStringList types = datasetFieldTypes(dataset);
    QVector<GridTextColumn> copied;
    // The bounds test comes first because a column's field is -1 until set; the walk below relies
    // on the indexes kept here.
    for (const GridTextColumn& column : columns)
        if (column.field >= 0 && column.field < types.size() && isCopiedType(types[column.field]))
            copied << column;

    QString text;
    for (const GridTextColumn& column : copied)
        text += column.title + QLatin1Char('\t');
    text += QLatin1Char('\n');
    // Its destructor restores the record on return and also when a step of the walk throws.
    FrozenWalk walk(dataset);
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        for (const GridTextColumn& column : copied)
            text += cellText(dataset.field(column.field)) + QLatin1Char('\t');
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace viewer
