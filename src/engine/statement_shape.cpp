/*
 * Learns what a statement would do by having SQLite compile it without ever stepping it, and hides
 * columns from statements compiled later. Both work through the authorizer, a callback SQLite runs
 * for each access it meets while compiling. A connection has room for one authorizer, which both
 * uses set and clear, so they must not overlap on the same connection.
 */
#include "engine/statement_shape.h"

#include "engine/backend.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/sqlite_row_statement.h"

#include <sqlite3.h>

namespace engine {

namespace {

// Guards handleOf(), whose cast holds only for a SQLite connection.
bool isSqlite(const Database& db)
{
    return db.backend().driverName() == QLatin1String("SQLITE");
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// The engine's own tables (definitions, change numbers, locks) are its business, not the
// statement's: their triggers' accesses are left out.
int recordAccess(void* data, int action, const char* first, const char* second, const char*, const char* trigger)
{
    auto* shape = static_cast<StatementShape*>(data);
    std::optional<SqlAccess::Kind> kind;
    QString table = text(first);
    QString column;
    switch (action) {
    case SQLITE_READ: kind = SqlAccess::Kind::Read; column = text(second); break;
    case SQLITE_UPDATE: kind = SqlAccess::Kind::Update; column = text(second); break;
    case SQLITE_INSERT: kind = SqlAccess::Kind::Insert; break;
    case SQLITE_DELETE: kind = SqlAccess::Kind::Delete; break;
    case SQLITE_CREATE_TABLE: kind = SqlAccess::Kind::CreateTable; break;
    case SQLITE_DROP_TABLE: kind = SqlAccess::Kind::DropTable; break;
    // For ALTER TABLE the first argument is the schema, such as "main", and the second the table;
    // for triggers the first is the trigger's name.
    case SQLITE_ALTER_TABLE: kind = SqlAccess::Kind::AlterTable; table = text(second); break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: kind = SqlAccess::Kind::Transaction; table.clear(); break;
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER: kind = SqlAccess::Kind::CreateTrigger; table = text(second); break;
    default: break;
    }
    // The prefix test drops SQLite's own bookkeeping: a CREATE TABLE also reports writes to
    // sqlite_master.
    if (kind && !trigger && !table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        shape->accesses << SqlAccess{*kind, table, column};
    // Nothing is ever refused: the compile is only watched.
    return SQLITE_OK;
}

struct Hidden {
    QList<std::pair<QByteArray, QByteArray>> columns;
};

int hideColumns(void* data, int action, const char* table, const char* column, const char*, const char*)
{
    if (action != SQLITE_READ || !table || !column)
        return SQLITE_OK;
    for (const auto& [hiddenTable, hiddenColumn] : static_cast<Hidden*>(data)->columns)
        if (sqlite3_stricmp(table, hiddenTable.constData()) == 0 && sqlite3_stricmp(column, hiddenColumn.constData()) == 0)
            return SQLITE_IGNORE;
    return SQLITE_OK;
}

} // namespace

std::optional<StatementShape> inspectStatement(Database& db, const QString& sql)
{
    if (!isSqlite(db))
        return std::nullopt;
    sqlite3* handle = SqliteRowStatement::handleOf(db.connection());
    StatementShape shape;
    sqlite3_set_authorizer(handle, recordAccess, &shape);
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int result = sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &statement, nullptr);
    // Cleared before anything can throw, because the callback points to the local shape.
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    if (result != SQLITE_OK) {
        // Copied before the finalize, as the message lives in the handle and later calls may
        // overwrite it.
        const QString message = text(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        throw DbError(ErrorCode::General, message, sql);
    }
    // Null without an error when the text is empty or only a comment; the shape then keeps its
    // defaults.
    if (statement) {
        const int columns = sqlite3_column_count(statement);
        shape.returnsRows = columns > 0;
        // A plain BEGIN or COMMIT counts as read-only too; its Transaction access is what shows
        // it.
        shape.readOnly = sqlite3_stmt_readonly(statement) != 0;
        for (int i = 0; i < columns; ++i)
            shape.columnOrigins << std::pair{text(sqlite3_column_table_name(statement, i)),
                                             text(sqlite3_column_origin_name(statement, i))};
        sqlite3_finalize(statement);
    }
    return shape;
}

HiddenColumns::HiddenColumns(Database& db, QList<std::pair<QString, QString>> columns) : m_columns(std::move(columns))
{
    // m_handle stays null here, so active() is false for an empty list as well as for another
    // backend.
    if (!isSqlite(db) || m_columns.isEmpty())
        return;
    auto* hidden = new Hidden;
    for (const auto& [table, column] : std::as_const(m_columns))
        hidden->columns << std::pair{table.toUtf8(), column.toUtf8()};
    m_handle = SqliteRowStatement::handleOf(db.connection());
    sqlite3_set_authorizer(static_cast<sqlite3*>(m_handle), hideColumns, hidden);
    m_hidden = hidden;
}

HiddenColumns::~HiddenColumns()
{
    // SQLite holds the raw pointer to the list, so the authorizer goes before the delete, and the
    // connection must still be open.
    if (m_handle)
        sqlite3_set_authorizer(static_cast<sqlite3*>(m_handle), nullptr, nullptr);
    delete static_cast<Hidden*>(m_hidden);
}

} // namespace engine
