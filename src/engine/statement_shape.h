#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace engine {

class Database;

// One thing a statement does to a table, as the database compiles it.
struct SqlAccess {
    // Transaction: BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE (no table). CreateTrigger: its
    // body runs later, unseen by whoever compiles the statements that fire it.
    enum class Kind { Read, Insert, Update, Delete, CreateTable, DropTable, AlterTable, Transaction, CreateTrigger };
    Kind kind;
    QString table;  // as the database names it
    QString column; // Read and Update: the column; empty otherwise
};

// What one SQL statement does, found by compiling it without running it.
struct StatementShape {
    bool returnsRows = false; // it has result columns (SELECT, WITH, VALUES, ... RETURNING)
    bool readOnly = true;     // it writes nothing
    QList<SqlAccess> accesses;
    // Per result column: (table, column) it shows as stored, both empty for a computed one.
    QList<std::pair<QString, QString>> columnOrigins;
};

// Compiles the statement on the database (SQLite) and tells what it does; nullopt where the
// backend cannot tell before running (PostgreSQL). Throws DbError with the database's own message
// when it does not compile ("no such table: x").
std::optional<StatementShape> inspectStatement(Database& db, const QString& sql);

// While it lives, the statements compiled on the database read these (table, column) pairs as
// NULL, whatever the statement does with them (SQLite's authorizer); nothing on other backends.
// Tables and columns are compared without case.
class HiddenColumns {
public:
    HiddenColumns(Database& db, QList<std::pair<QString, QString>> columns);
    ~HiddenColumns();
    HiddenColumns(const HiddenColumns&) = delete;
    HiddenColumns& operator=(const HiddenColumns&) = delete;
    // Whether the backend hides them (false: the caller must keep such statements away).
    bool active() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr; // sqlite3
    void* m_hidden = nullptr; // what the authorizer compares with
    QList<std::pair<QString, QString>> m_columns;
};

} // namespace engine
