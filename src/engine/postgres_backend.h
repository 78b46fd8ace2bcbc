#pragma once

#include "engine/backend.h"
#include "engine/cursor.h"
#include "engine/failures.h"

namespace engine {

// A schema of a PostgreSQL database: several desktops share one server. The alias names the
// connection and the schema:
//   DRIVER=POSTGRES, HOST, PORT (5432), DATABASE (pumbrel), USER, SCHEMA;
// SCHEMA defaults to the name of the PATH folder in lower case ("db", "dba1"), and PATH still holds
// the files that are not tables. The password never goes in the alias: libpq reads it from the
// user's ~/.pgpass (or the file PGPASSFILE names), which it ignores unless only its owner can read it.
//
// Text orders use ICU collations created in the schema: es_nombres (case and accents ignored,
// nondeterministic: never used with LIKE, only in ORDER BY, key comparisons and name indexes) and
// es_exacto (the columns' own, deterministic, so LIKE works on every column). Triggers raise the
// change sequence numbers and NOTIFY the channel of the schema; record locks are session advisory
// locks, which the server drops with the connection of a desktop that dies.
//
// A transaction raises each table's change sequence number and highest values once, when it
// commits: updating the same row of the system tables for every row written would leave one more
// version of it per write for the next write to step over, and a transaction of thousands of rows
// would take a time growing with their square. Until then the triggers keep what the transaction
// did in settings local to it (undone with it, or with a savepoint rolled back to), which its own
// connection reads with the stored values; its first write to a table locks that table's row of
// change numbers, so that another session's write to the table waits for its end, as before.
class PostgresBackend : public Backend {
public:
    static inline const QString kDriverName = QStringLiteral("POSTGRES");
    // How long a statement waits for a row or lock another desktop's transaction holds.
    static constexpr int kLockTimeoutSeconds = 30;

    QString driverName() const override { return kDriverName; }
    QString qtDriver() const override { return QStringLiteral("QPSQL"); }
    void open(QSqlDatabase& db, const QStringList& aliasParams) const override;
    QString columnType(const FieldDef& field) const override;
    QString collate(Collation collation) const override;
    QString rowIdColumn() const override { return QStringLiteral("_fila"); }
    QString rowIdDeclaration() const override;
    QString returningRowId() const override { return QStringLiteral(" RETURNING _fila"); }
    QString columnName(const QString& field) const override;
    QString nullsOrder(bool descending) const override;
    bool canPrepare(const QString& sql) const override;
    bool primaryKeyAsIndex() const override { return true; }
    bool altersColumnTypes() const override { return true; }
    QString numberAsText(const QString& column) const override;
    QString likeOperator() const override { return QStringLiteral("ILIKE"); }
    QString rowLockSql() const override { return QStringLiteral("SELECT 1 FROM %1 WHERE _fila = ? FOR UPDATE"); }
    QString forUpdate() const override { return QStringLiteral(" FOR UPDATE"); }
    Error translate(const QSqlError& error, const QString& sql) const override;
    void runReadOnly(Database& db, const std::function<void()>& read) const override;
    void createTriggers(Database& db, const TableDef& def, const QStringList& trackedFields) const override;
    QString changeSequenceColumn() const override;
    QString highestValueColumn() const override;
    void settleBeforeTableChange(Database& db) const override;
    std::optional<qint64> dataVersion(Database& db) const override;
    std::unique_ptr<RecordLocks> makeLocks(Database& db, const SessionIdentity& identity) const override;
    void watchChanges(Database& db, std::function<void()> onChange) const override;
    TableCheck checkTable(Database& db, const TableDef& def, bool structureOnly = false) const override;
    QString ignoringDuplicates(const QString& insert) const override { return insert + QStringLiteral(" ON CONFLICT DO NOTHING"); }
    QString reindexSql(const QString& quotedTable) const override
    {
        return QStringLiteral("REINDEX TABLE %1").arg(quotedTable);
    }
    void afterRowsRestored(Database& db, const QString& quotedTable) const override;
    StorageProperties storageProperties(Database& db) const override;
    QString tablesSql() const override
    {
        return QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()");
    }
    // Read uncommitted is read committed on the server.
    QString beginSql(TransactionIsolation level) const override;
    // The transaction-scoped advisory lock of the schema, the one its creation takes.
    void lockSchema(Database& db) const override;
    void lockTablesForChange(Database& db, const QStringList& tables) const override;
    bool databaseExists(QSqlDatabase& connection, const QStringList& aliasParams) const override;
    QString databaseLocation(const QStringList& aliasParams) const override;

    // The schema an alias names; "" when its name is not a plain lower-case identifier.
    static QString schemaOf(const QStringList& aliasParams);
    // The channel NOTIFY uses for changes to the tables of a schema.
    static QString channelOf(const QString& schema) { return QStringLiteral("cambios_") + schema; }
    // Whether a schema exists, asked through a database on the same server.
    static bool schemaExists(Database& db, const QString& schema);
    // Drops the schema `db` is on, with everything in it; `db` is of no further use.
    static void dropSchema(Database& db);
    // The kind of a failed statement, by its SQLSTATE.
    static Failure failureOf(const QString& sqlState);
    // A stable 32-bit key for advisory locks of the two-key form (the schema's own locks).
    static qint32 lockKey(const QString& text);
    // The key of a row's record lock, the same on every desktop: a 64-bit hash of "schema.table"
    // plus the row id. The rows of one table never share a key, whatever their ids; rows of two
    // tables would meet only where their ids differ by exactly the distance between the tables'
    // hashes, a distance beyond any row count.
    static qint64 rowLockKey(const QString& table, RowId row);

private:
    // Connects `db` to the server the alias names, without touching its schema.
    void connect(QSqlDatabase& db, const QStringList& aliasParams) const;

    // Inside runReadOnly()'s reading: a write refused there is the query's fault, not the server's.
    mutable bool m_readingOnly = false;
};

} // namespace engine
