#pragma once

#include "engine/values.h"
#include "viewer/code_page_conversion.h"
#include "viewer/field_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace engine {
class Cursor;
class Database;
} // namespace engine

namespace viewer {

// The kinds of new table an export makes, numbered as the save dialog offers them.
enum class ExportFormat { Paradox = 1, Dbase = 2, Ascii = 3, EngineDatabase = 4, Xlsx = 5 };

// ".db", ".dbf", ".txt", ".sqlite" (the engine's database file, chosen to name its database),
// ".xlsx".
QString exportExtension(ExportFormat format);
// The format of a lower-case extension, nullopt for any other.
std::optional<ExportFormat> exportFormatOfExtension(const QString& extension);

// What an export copies: the dataset's stored fields, with their types as the table's file
// declares them, the table's indexes, and every record in the dataset's order.
struct ExportSource {
    QVector<ViewerField> fields;
    QVector<engine::FieldKind> kinds;
    QVector<ViewerIndex> indexes;
    std::vector<engine::Record> rows;
};

// One column of what a grid shows: a field of the dataset and the name it is shown under.
struct ExportColumn {
    int field;
    QString name;
};

// Reads the dataset (it is back on its record afterwards, its controls untouched while it walks).
// `structure`: the table's own declaration (types of its file, indexes), or null for a query
// result. `columns`: only these fields, in this order and under these names, typed as `structure`
// declares them and without its indexes (empty: every stored field). Throws engine::DbError.
ExportSource exportSourceOf(engine::Cursor& dataset, const TableStructure* structure,
                            const QVector<ExportColumn>& columns = {});

struct ExportTarget {
    ExportFormat format = ExportFormat::Paradox;
    QString file;                         // the new file (all but EngineDatabase)
    engine::Database* database = nullptr; // EngineDatabase: where the table goes
    QString tableName;                    // EngineDatabase: the new table's name
};

struct ExportOptions {
    bool copyIndexes = false;
    // Applied to the values of String, Memo and FmtMemo fields only.
    ConversionOptions conversion;
    // The code page of the text of new Paradox, dBase and ASCII files.
    int codePage = 1251;
};

// Makes the new table with the source's fields (and indexes, when asked and the format keeps
// them) and its records. Text that the new file's code page cannot hold, or that the conversion
// cannot convert, fails before anything is written, naming field and record. A failure leaves
// nothing of the new table behind. Throws engine::DbError (ViewerError for the viewer's own).
void exportTable(ExportSource source, const ExportTarget& target, const ExportOptions& options);

} // namespace viewer
