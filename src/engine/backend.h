#pragma once

#include "engine/collation.h"
#include "engine/errors.h"
#include "engine/schema.h"
#include "engine/table_repair.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Database;
class RecordLocks;

// How much of other connections' committed work a transaction sees while it runs.
enum class TransactionIsolation { ReadUncommitted, ReadCommitted, RepeatableRead };

class RowStatement;
struct SessionIdentity;

// What differs between database servers. The cursor, SQL and schema code above it are shared.
class Backend {
public:
    virtual ~Backend() = default;

    // The driver name kept in the alias parameters ("SQLITE").
    virtual QString driverName() const = 0;
    // Opens `db` (already added with the backend's Qt driver) at the location the parameters name.
    virtual void open(QSqlDatabase& db, const QStringList& aliasParams) const = 0;
    virtual QString qtDriver() const = 0;

    // Column type of a field in CREATE TABLE / ALTER TABLE.
    virtual QString columnType(const FieldDef& field) const = 0;
    // Whether ALTER TABLE changes a column's type in place (with USING); where not, a table whose
    // column changes type is made again.
    virtual bool altersColumnTypes() const { return false; }
    // An SQL expression giving the value of a number column as a text: a whole number without
    // decimals ("101"), others with the decimals they need ("2.5"); null stays null.
    virtual QString numberAsText(const QString& column) const;
    // " COLLATE ..." for a text column or key part, or "" where the backend has none.
    virtual QString collate(Collation collation) const = 0;
    // The hidden whole-number column that identifies a row.
    virtual QString rowIdColumn() const = 0;
    // Its declaration in CREATE TABLE, "" where every table has one of its own.
    virtual QString rowIdDeclaration() const { return {}; }
    // Added to an INSERT so that it returns the new row id, "" where the driver reports it.
    virtual QString returningRowId() const { return {}; }
    // The quoted column of a field.
    virtual QString columnName(const QString& field) const;
    // Where nulls go in an ascending or descending order part: first when ascending, last when
    // descending, as the cursor expects. "" where the database does so by itself.
    virtual QString nullsOrder(bool descending) const
    {
        Q_UNUSED(descending);
        return {};
    }
    // The pattern match that ignores the case of plain letters, as SQLite's LIKE does.
    virtual QString likeOperator() const { return QStringLiteral("LIKE"); }
    // "SELECT ... FROM %1 WHERE <row id> = ? FOR UPDATE" where rows can be locked until the end
    // of the transaction; "" where the database serialises write transactions itself.
    virtual QString rowLockSql() const { return {}; }
    // Added to a SELECT of one row of the system tables so that it holds that row until the end
    // of the transaction, "" where the database serialises write transactions itself.
    virtual QString forUpdate() const { return {}; }
    // Whether the primary key is made as a unique index (where a key constraint takes neither
    // collations nor nulls) rather than declared in CREATE TABLE.
    virtual bool primaryKeyAsIndex() const { return false; }
    // Whether the statement may be prepared (some servers prepare only queries and data changes).
    virtual bool canPrepare(const QString& sql) const
    {
        Q_UNUSED(sql);
        return true;
    }

    // A statement the engine runs over and over on `db` (row_statement.h), prepared once: through
    // Qt's driver, unless the backend has a quicker way.
    virtual std::unique_ptr<RowStatement> prepareRowStatement(Database& db, const QString& sql) const;

    // The triggers that raise the table's change sequence number and keep the highest value of
    // the tracked fields (see Database), with their first rows in the system tables.
    virtual void createTriggers(Database& db, const TableDef& def, const QStringList& trackedFields) const = 0;
    // A row's change sequence number in the changes table, and a row's highest value in the
    // highest-values table, as this connection reads them: SQL expressions over the row's columns.
    // Where the triggers write a transaction's changes there only at its commit, the changes the
    // running transaction has made so far are counted in.
    virtual QString changeSequenceColumn() const { return QStringLiteral("secuencia"); }
    virtual QString highestValueColumn() const { return QStringLiteral("valor"); }
    // Inside a transaction, before a table is changed or dropped: runs now what the triggers left
    // for the commit, for a database that changes no table with such work pending. Nothing elsewhere.
    virtual void settleBeforeTableChange(Database& db) const { Q_UNUSED(db); }
    // A number that moves when another connection commits, or nothing where the backend keeps
    // none (the change sequence numbers are then read at every poll).
    virtual std::optional<qint64> dataVersion(Database& db) const = 0;
    // The record locks of a database opened through this backend.
    virtual std::unique_ptr<RecordLocks> makeLocks(Database& db, const SessionIdentity& identity) const = 0;
    // Calls `onChange`, on the connection's thread, whenever another connection commits a change
    // to a table of the database. Does nothing where the server cannot tell.
    virtual void watchChanges(Database& db, std::function<void()> onChange) const
    {
        Q_UNUSED(db);
        Q_UNUSED(onChange);
    }

    // Runs `read` so that no statement in it can change data, inside a running transaction too; a
    // statement that tries fails with readOnlyRefusal(). Afterwards the connection writes again,
    // whether `read` succeeded or failed.
    virtual void runReadOnly(Database& db, const std::function<void()>& read) const = 0;
    static QString readOnlyRefusal()
    {
        return QStringLiteral("La consulta solo puede leer datos: no puede añadir, cambiar ni borrar registros");
    }

    // Turns a failed statement into the engine's error: key violations get 9729; the failures the
    // office can act on (a busy or full disk, a damaged file, a lost server...) get their text
    // (failures.h) naming place(), with the database's own text as the detail.
    virtual Error translate(const QSqlError& error, const QString& sql) const = 0;

    // Checks a table and its indexes (Database::checkTable); a failure the damage causes is reported
    // as an unfinished check, any other failure thrown. `structureOnly`: the pages' structure without
    // matching each index entry to its row, for a table whose indexes were just built from its rows.
    virtual TableCheck checkTable(Database& db, const TableDef& def, bool structureOnly = false) const = 0;
    // `insert` (an INSERT ... SELECT) skipping the rows whose key a row already holds.
    virtual QString ignoringDuplicates(const QString& insert) const = 0;
    virtual QString reindexSql(const QString& quotedTable) const = 0;
    // A condition true for the rows whose `column` holds a value the field's kind cannot, "" where
    // the column's type already refuses them.
    virtual QString unfitValueCondition(const QString& column, const FieldDef& field) const
    {
        Q_UNUSED(column);
        Q_UNUSED(field);
        return {};
    }
    // After rows came back with their row ids: new rows get ids above them.
    virtual void afterRowsRestored(Database& db, const QString& quotedTable) const
    {
        Q_UNUSED(db);
        Q_UNUSED(quotedTable);
    }
    virtual StorageProperties storageProperties(Database& db) const = 0;

    // A query giving the names of the tables the database holds, system tables included.
    virtual QString tablesSql() const = 0;
    // Begins the outermost transaction of `db`. Where the database takes its write lock only when
    // a transaction first writes, and a transaction that read first may then be refused it
    // (SQLite), the lock is taken here: the start waits for another connection's write transaction
    // to end, up to the busy timeout, telling the wait (write_wait.h), and only then fails.
    virtual void beginTransaction(Database& db) const;
    // The statement that begins a transaction at `level`, or "" where the database has one level
    // only and a plain transaction is it.
    virtual QString beginSql(TransactionIsolation level) const
    {
        Q_UNUSED(level);
        return {};
    }
    // Inside a transaction: holds the database's own lock until the transaction ends, so that
    // connections changing the schema take turns. Nothing where beginTransaction() does it.
    virtual void lockSchema(Database& db) const { Q_UNUSED(db); }
    // Inside that transaction, before the tables are changed: holds them all at once, or fails at
    // once (10241) when another connection's transaction is using one, so that a schema change
    // never waits on one table while holding another that a running transaction may want next.
    // Nothing where the database's write lock already holds every table.
    virtual void lockTablesForChange(Database& db, const QStringList& tables) const
    {
        Q_UNUSED(db);
        Q_UNUSED(tables);
    }
    // Whether the alias names a database that was made already (its tables are there), found
    // through `connection` (added with the backend's Qt driver, not open) without creating or
    // changing anything.
    virtual bool databaseExists(QSqlDatabase& connection, const QStringList& aliasParams) const = 0;
    // Where the database of an alias lies, for messages ("el fichero ...", "el esquema ...").
    virtual QString databaseLocation(const QStringList& aliasParams) const = 0;
    // The location translate() names: databaseLocation() of the alias the backend serves.
    void setPlace(const QString& place) { m_place = place; }
    const QString& place() const { return m_place; }

    // Physical database objects of our own names live under a prefix that no table file has.
    static QString systemPrefix() { return QStringLiteral("_"); }
    // The system tables: table definitions, highest values ever given, change sequence numbers.
    static QString definitionsTable() { return QStringLiteral("_tablas"); }
    static QString highestTable() { return QStringLiteral("_maximos"); }
    static QString changesTable() { return QStringLiteral("_cambios"); }
    // What each set of tables was last brought up to date with (see Database::ensureTables).
    static QString schemaTable() { return QStringLiteral("_esquema"); }

private:
    QString m_place;
};

std::unique_ptr<Backend> makeBackend(const QString& driverName);

// Quotes an identifier for SQL.
QString quoteName(const QString& name);
// Quotes a text as an SQL literal, for statement texts that take no bound values (trigger bodies).
QString quoteText(const QString& text);

// The value of "KEY=" in an alias parameter list (case-insensitive key), or "".
QString aliasParam(const QStringList& params, const QString& key);

} // namespace engine
