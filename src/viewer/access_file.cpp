/*
 * Reads .mdb files through libmdb: the constructor opens the file and loads its catalogue, which
 * the other methods rely on. describe and readRows each load the table's definition anew and free
 * it at the end. Both take the field kinds from accessType, so the values of a row fit the fields
 * described.
 */
#include "viewer/access_file.h"
#include "viewer/access_indexes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

namespace viewer {

// Owns the libmdb handle and keeps its header out of the class's own. When the constructor of
// AccessFile throws, this member is still destroyed and closes the file.
struct AccessFile::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle()
    {
        // Null when the file could not be opened.
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

// One column type seen twice: the engine's kind, which decides how values are converted, and the
// type name the viewer shows.
struct AccessType {
    engine::FieldKind kind;
    const char* viewerType;
};

AccessType accessType(int columnType)
{
    switch (columnType) {
    case MDB_BOOL:
        return {engine::FieldKind::Logical, "Boolean"};
    case MDB_BYTE:
    case MDB_INT:
        return {engine::FieldKind::Short, "SmallInt"};
    case MDB_LONGINT:
        return {engine::FieldKind::LongInt, "Integer"};
    case MDB_MONEY:
        return {engine::FieldKind::Money, "Currency"};
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return {engine::FieldKind::Number, "Float"};
    case MDB_NUMERIC:
        return {engine::FieldKind::Number, "BCD"};
    case MDB_DATETIME:
        return {engine::FieldKind::Timestamp, "DateTime"};
    case MDB_TEXT:
    // Treated as text, so these identifiers are read as strings.
    case MDB_REPID:
        return {engine::FieldKind::Alpha, "String"};
    case MDB_MEMO:
        return {engine::FieldKind::Memo, "Memo"};
    case MDB_BINARY:
        return {engine::FieldKind::Blob, "VarBytes"};
    // An unknown type falls back to raw bytes, so its table can still be listed.
    default: // MDB_OLE and others
        return {engine::FieldKind::Blob, "Blob"};
    }
}

// The caller owns the result and must release it with mdb_free_tabledef.
MdbTableDef* readTable(MdbHandle* mdb, const QString& name, const QString& path)
{
    // A local copy, because libmdb asks for a pointer to writable characters.
    QByteArray utf8 = name.toUtf8();
    MdbTableDef* table = mdb_read_table_by_name(mdb, utf8.data(), MDB_TABLE);
    if (!table)
        throw engine::DbError(engine::ErrorCode::UnknownTable,
                              QCoreApplication::translate("Viewer", "Table %1 does not exist in %2.").arg(name, path));
    // The definition comes without its columns; the callers need them loaded.
    mdb_read_columns(table);
    return table;
}

QVariant valueOf(engine::FieldKind kind, const QByteArray& text)
{
    // No text gives a null value for every kind, so an empty string is not told apart from a
    // missing one.
    if (text.isEmpty())
        return {};
    switch (kind) {
    case engine::FieldKind::Logical:
        // Only "0" and "false", in any case, are false.
        return text != "0" && text.compare("false", Qt::CaseInsensitive) != 0;
    case engine::FieldKind::Short:
    case engine::FieldKind::LongInt:
        return text.toLongLong();
    case engine::FieldKind::Money:
    case engine::FieldKind::Number:
        return text.toDouble();
    case engine::FieldKind::Timestamp:
        // Must match the date format the constructor gives libmdb; a text in another form gives an
        // invalid date.
        return QDateTime::fromString(QString::fromUtf8(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case engine::FieldKind::Blob:
        return text;
    default:
        return QString::fromUtf8(text);
    }
}

} // namespace

AccessFile::AccessFile(const QString& path) : m_path(path), m_handle(std::make_unique<Handle>())
{
    // Folders and missing paths never reach libmdb; the handle stays null and is reported below.
    if (QFileInfo(path).isFile())
        m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m_handle->mdb || !mdb_read_catalog(m_handle->mdb, MDB_TABLE))
        throwUnreadable(path, QString());
    // Makes libmdb write dates as "2014-03-05 09:07:00", the form valueOf reads.
    mdb_set_date_fmt(m_handle->mdb, "%Y-%m-%d %H:%M:%S");
}

// Defined here because destroying the unique_ptr needs the complete Handle.
AccessFile::~AccessFile() = default;

QStringList AccessFile::tableNames(bool systemTables) const
{
    QStringList names;
    for (unsigned int i = 0; i < m_handle->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_handle->mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || (!systemTables && mdb_is_system_table(entry)))
            continue;
        names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

ForeignTable AccessFile::describe(const QString& name) const
{
    MdbTableDef* table = readTable(m_handle->mdb, name, m_path);
    ForeignTable out;
    out.def.name = name;
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const AccessType type = accessType(column->col_type);
        const QString field = QString::fromUtf8(column->name);
        // Only text fields carry a size, at least 1; the others get 0.
        const int size = type.kind == engine::FieldKind::Alpha ? std::max(1, column->col_size) : 0;
        out.def.fields << engine::FieldDef{field, type.kind, size};
        out.structure.fields << ViewerField{field, QString::fromLatin1(type.viewerType), size, false};
    }
    // In table order, since accessIndex finds each key by its column number.
    QStringList columnNames;
    for (const ViewerField& field : out.structure.fields)
        columnNames << field.name;
    if (mdb_read_indices(table)) {
        for (guint i = 0; i < table->indices->len; ++i) {
            const auto* index = static_cast<const MdbIndex*>(g_ptr_array_index(table->indices, i));
            // Indexes that accessIndex gives nothing for are left out of the list.
            if (const auto listed = accessIndex(*index, columnNames)) {
                if (listed->primary)
                    out.structure.indexes.prepend(*listed); // the primary index first
                else
                    out.structure.indexes << *listed;
            }
        }
    }
    mdb_free_tabledef(table);
    out.readOnlyReason = viewerMessage(ViewerErrorCode::AccessReadOnly);
    return out;
}

void AccessFile::readRows(const QString& name, const std::function<void(engine::Record&)>& row) const
{
    MdbTableDef* table = readTable(m_handle->mdb, name, m_path);
    const int count = int(table->num_cols);
    // libmdb writes into these buffers on each fetch, so the vectors must not change size after
    // the binding.
    std::vector<QByteArray> buffers(size_t(count), QByteArray(MDB_BIND_SIZE, '\0'));
    std::vector<int> lengths(size_t(count), 0);
    QVector<engine::FieldKind> kinds;
    for (int i = 0; i < count; ++i) {
        kinds << accessType(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->col_type).kind;
        // libmdb counts columns from 1. The copies made by the vector share one block until data()
        // separates them, which gives each column its own.
        mdb_bind_column(table, i + 1, buffers[size_t(i)].data(), &lengths[size_t(i)]);
    }
    mdb_rewind_table(table);
    engine::Record values(count);
    // One record serves all rows and is overwritten by the next: a receiver that keeps a row must
    // copy it. Each value is built from just the bytes fetched, by the length libmdb left.
    while (mdb_fetch_row(table)) {
        for (int i = 0; i < count; ++i)
            values[i] = valueOf(kinds[i], QByteArray(buffers[size_t(i)].constData(), lengths[size_t(i)]));
        row(values);
    }
    mdb_free_tabledef(table);
}

} // namespace viewer
