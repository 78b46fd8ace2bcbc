#pragma once

#include "engine/backend.h"
#include "engine/failures.h"

namespace engine {

// One folder, one SQLite file holding every table of the folder.
class SqliteBackend : public Backend {
public:
    static QString databaseFileName() { return QStringLiteral("datos.sqlite"); }

    QString driverName() const override { return QStringLiteral("SQLITE"); }
    QString qtDriver() const override { return QStringLiteral("QSQLITE"); }
    void open(QSqlDatabase& db, const QStringList& aliasParams) const override;
    QString columnType(const FieldDef& field) const override;
    QString collate(Collation collation) const override;
    QString rowIdColumn() const override { return QStringLiteral("rowid"); }
    Error translate(const QSqlError& error, const QString& sql) const override;
    void runReadOnly(Database& db, const std::function<void()>& read) const override;
    void createTriggers(Database& db, const TableDef& def, const QStringList& trackedFields) const override;
    std::optional<qint64> dataVersion(Database& db) const override;
    std::unique_ptr<RecordLocks> makeLocks(Database& db, const SessionIdentity& identity) const override;
    // Through SQLite's own C API on the connection's handle (sqlite_row_statement.h).
    std::unique_ptr<RowStatement> prepareRowStatement(Database& db, const QString& sql) const override;
    TableCheck checkTable(Database& db, const TableDef& def, bool structureOnly = false) const override;
    QString ignoringDuplicates(const QString& insert) const override;
    QString reindexSql(const QString& quotedTable) const override { return QStringLiteral("REINDEX %1").arg(quotedTable); }
    // Numbers and dates stored as texts of another shape: SQLite keeps whatever a column is given.
    QString unfitValueCondition(const QString& column, const FieldDef& field) const override;
    StorageProperties storageProperties(Database& db) const override;
    QString tablesSql() const override { return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"); }
    // The write lock of the whole file from the start (BEGIN IMMEDIATE): a transaction waits for
    // the running write transaction (up to the busy timeout) before it starts, and holds every
    // table once it does, so that what it reads stays what it writes over.
    void beginTransaction(Database& db) const override;
    // How long a statement waits for another connection's write before it fails as busy.
    static constexpr int kBusyTimeoutMs = 10000;
    bool databaseExists(QSqlDatabase& connection, const QStringList& aliasParams) const override;
    QString databaseLocation(const QStringList& aliasParams) const override;

    // The file of the alias's folder that holds its tables.
    static QString databaseFile(const QStringList& aliasParams);
};

// How messages name a file of the database ("el fichero /datos/db2014/datos.sqlite").
QString fileLocation(const QString& path);
// The kind of a failed SQLite call, by its result code.
Failure sqliteFailure(const QSqlError& error);

} // namespace engine
