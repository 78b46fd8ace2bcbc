#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace engine {
class Cursor;
class Field;
} // namespace engine

namespace viewer {

// The type name (fieldTypeNames()) of each field of a dataset, in field order: a viewer table's
// as its file declares them, any other dataset's (a query's result) from the engine's kinds.
QStringList datasetFieldTypes(engine::Cursor& dataset);

// The clipboard copies the types from String to DateTime, and AutoInc; it leaves out the others.
bool isCopiedType(const QString& typeName);
// A printed grid leaves these cells empty: Bytes, Blob, Graphic, TypedBinary.
bool isPrintedEmpty(const QString& typeName);

// The field's value as text; "???" when it cannot be read.
QString cellText(engine::Field& field);

// One column of a grid as the user arranged it: the dataset's field it shows and its title.
struct GridTextColumn {
    int field = -1;
    QString title;
};

// Copy Data Grid to Clipboard: a title line, then a line per record from the first, each copied
// column's text followed by a TAB and each line ending in "\n"; the columns of other types are left
// out. The whole grid, however long; the dataset stays on its record.
QString gridClipboardText(engine::Cursor& dataset, const QVector<GridTextColumn>& columns);

} // namespace viewer
