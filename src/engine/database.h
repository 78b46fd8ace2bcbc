#pragma once

#include "engine/backend.h"
#include "engine/record_locks.h"
#include "engine/schema.h"
#include "engine/table_repair.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace engine {

class Cursor;
class RowStatement;

// One database: the tables of one alias (a course folder, the shared folder), one connection.
// Every cursor of the process on it shares the connection, so each sees the running
// transaction's rows.
class Database {
public:
    Database(const QString& alias, const QStringList& aliasParams,
             const SessionIdentity& identity = SessionIdentity::ofThisProcess());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A database by folder, without an alias (tools and tests).
    static std::unique_ptr<Database> openFolder(const QString& folder);
    // Whether the alias names a database that was made already (opening one that was not makes it
    // empty), found without creating or changing anything.
    static bool exists(const QStringList& aliasParams);
    // Where the database of an alias lies, for messages: "el fichero ...", "el esquema ...".
    static QString location(const QStringList& aliasParams);

    const QString& alias() const { return m_alias; }
    const QStringList& params() const { return m_params; }
    QString folder() const;
    const Backend& backend() const { return *m_backend; }

    // Schema.
    QStringList tableNames() const; // in the case they were created with
    bool hasTable(const QString& name) const;
    const TableDef& tableDef(const QString& name) const; // throws UnknownTable
    void createTable(const TableDef& def);               // throws when it exists
    // Creates the table, or adds the fields and indexes it lacks, keeping its rows.
    void createOrUpgradeTable(const TableDef& def);
    void dropTable(const QString& name);
    // Brings a set of tables (a course's, the shared folder's, ...) up to date: creates the
    // missing ones and adds the fields and indexes they lack, keeping their rows. A database
    // already made from the same definitions is only read (the set's stored fingerprint says so),
    // so that opening it neither waits for another connection's running transaction nor stops
    // it. Otherwise the change is one transaction under the database's own lock: of two
    // connections the second waits, then finds the work done. True when the schema changed.
    bool ensureTables(const QString& set, const QVector<TableDef>& tables);
    void emptyTable(const QString& name);
    // Checks a table and its indexes for damage (table_repair.cpp).
    TableCheck checkTable(const QString& name);
    // Makes a table again under `def` in one transaction, keeping its rows and their row ids: the
    // rows go to work.backup, the table is made again with its indexes, and the rows come back;
    // those whose key another row already took go to work.keyViolations, those whose values a
    // field cannot hold to work.problems. Nothing changes when it fails.
    RebuildCounts rebuildTable(const TableDef& def, const RebuildTables& work, const RebuildProgress& progress = {});
    StorageProperties storageProperties();
    // Indexes of a table (table_indexes.cpp). A named index added to the definition and made:
    // unique, descending, texts without case and accents (the ES collation) as it says. A name
    // already used, an unknown field or repeated keys for a unique index fail (9729 for the keys)
    // and change nothing.
    void addIndex(const QString& table, const IndexDef& index);
    // Removes a named index; fails when the table has none of that name.
    void dropIndex(const QString& table, const QString& indexName);
    // Gives a table without a primary key one over `fields`, in one transaction keeping its rows
    // (the table is made again where the backend cannot add the key in place). Row ids stay,
    // except on SQLite for a key of one whole-number field, which becomes the row id itself.
    // Repeated keys fail with 9729 and leave the table as it was.
    void addPrimaryKey(const QString& table, const QStringList& fields);
    // The highest value a table's numeric key (or autoincrement field) has ever had, deleted rows
    // included; 0 when none.
    double highestKeyEver(const QString& table, const QString& field) const;
    // The same for a field of a table whose definition the caller holds: nothing looked up by name.
    double highestKeyEver(const TableDef& def, int field) const;
    // The number an insert gives a tracked field (an autoincrement): highestKeyEver + 1, read so
    // that inside a transaction no other connection gives the same number until it ends (on a
    // server the highest value's row is held; SQLite's write transactions take turns).
    double nextKeyForInsert(const TableDef& def, int field);
    // The change sequence number of a table: raised by every insert, update and delete.
    qint64 changeSequence(const QString& table) const;
    // Moves whenever rows may have gone back to an earlier state while change sequence numbers
    // went back or started again with them: a rollback, a table dropped.
    quint64 rewinds() const { return m_rewinds; }
    // Moves as every outermost transaction starts.
    quint64 transactionSerial() const { return m_transactionSerial; }

    // Inside a transaction: holds the row against other connections' writes and row locks until
    // the transaction ends, so that a counter read after it is the last one committed. Waits while
    // another connection's transaction holds it. Nothing on SQLite, whose write transactions take
    // turns from their start.
    void lockRowForWrite(const QString& table, RowId row);
    // Inside a transaction: takes this session's record lock of the row until the transaction
    // ends, released as it commits or rolls back. DbError 10241 when another session holds it.
    void holdRecordLock(const QString& table, RowId row);

    // Transactions. Nested starts become savepoints.
    void startTransaction();
    // The outermost start at `level` where the database has levels (a nested one is a savepoint
    // of the running transaction, at its level).
    void startTransaction(TransactionIsolation level);
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Statements. Values are always bound. Throws DbError on failure.
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    QSqlQuery runNamed(const QString& sql, const QVariantMap& values);
    // The same through a statement prepared once and kept: for the statements cursors repeat.
    // The caller reads the result at once and calls finish() on it.
    QSqlQuery runCached(const QString& sql, const QVariantList& values = {});

    // A statement for the caller to keep and run over and over (row_statement.h). What it keeps
    // it prepares again once schemaChanges() has moved.
    std::unique_ptr<RowStatement> prepareRowStatement(const QString& sql);
    // Moves whenever tables are made, changed or dropped.
    quint64 schemaChanges() const { return m_schemaChanges; }

    // Raised on every write through any connection of this process, to any table.
    static quint64 writeGeneration();
    // Rows of any table may have changed (local SQL, a rollback, tables copied): every cursor
    // drops the rows it read, and every lookup its answers.
    static void noteWrite();
    // Rows of one table changed: the cursors and lookups that read it drop what they kept.
    static void noteWrite(const QString& table);

    RecordLocks& locks() { return *m_locks; }

    // The tables changed since the last call, by this or any other connection (their change
    // sequence numbers moved). Cheap when nothing changed. Table keys (lower-case names).
    QStringList pollChanges();
    // Called on the UI thread when the server reports that another connection committed a change
    // (PostgreSQL's NOTIFY); pollChanges() then tells which tables. Never called on SQLite.
    void setChangeListener(std::function<void()> listener) { m_changeListener = std::move(listener); }

    QSqlDatabase& connection() { return m_db; }

    void attachCursor(Cursor* cursor) { m_cursors.insert(cursor); }
    void detachCursor(Cursor* cursor) { m_cursors.remove(cursor); }
    const QSet<Cursor*>& cursors() const { return m_cursors; }

private:
    void ensureSystemTables();
    // Runs `change` in a transaction that holds the database's own lock (see Backend::lockSchema).
    void changeSchema(const std::function<void()>& change);
    QString storedFingerprint(const QString& set);
    void loadDefinitions() const;
    void createIndexes(const TableDef& def);
    // The column list of CREATE TABLE: fields, row id where declared, primary key where declared.
    QString columnsSql(const TableDef& def) const;
    // The unique index that stands for the primary key where the backend makes one.
    QString primaryIndexName(const TableDef& def) const;
    void createPrimaryIndex(const TableDef& def);
    // Inside upgradeTable's transaction: the number columns `fields` of the table become the texts
    // `converted` defines, each value written as its text.
    void convertToText(const TableDef& existing, const TableDef& converted, const QStringList& fields);
    void createTriggers(const TableDef& def);
    // Inside rebuildTable's transaction: the rows of `from` that match `condition` appended to
    // `to`, made with from's columns when missing, given the ones it lacks otherwise.
    qint64 appendWorkRows(const QString& from, const QString& to, const QString& condition);
    void storeDefinition(const TableDef& def);
    // Inside a transaction: the table made again under `made` (the same fields; another key, or
    // the number columns `toText` become texts) with its rows and their row ids (record locks and
    // bookmarks name them); its indexes and triggers are the caller's.
    void remakeWithRows(const TableDef& existing, const TableDef& made, const QStringList& toText = {});
    // Runs a change of a table's indexes or key in one transaction; a failure forgets the
    // definitions kept in memory, so that they are read again as the rollback left them.
    void changeIndexes(const QString& table, const std::function<void()>& change);
    // Throws RequiredField when a row of the table has no value in one of `fields`.
    void requireKeyValues(const TableDef& def, const QStringList& fields);
    void upgradeTable(const TableDef& existing, const TableDef& wanted);
    QString indexSqlName(const TableDef& def, const IndexDef& index) const;
    // Inside the transaction that makes a numbering index (IndexDef::numbersRepeats) on a table
    // that has rows: the rows that repeat its key get the next numbers of their groups.
    void numberRepeatedKeys(const TableDef& def, const IndexDef& index);
    QString indexColumns(const TableDef& def, const QStringList& fields, bool caseless, bool descending) const;
    QString sqlTable(const QString& name) const { return quoteName(tableKey(name)); }
    void invalidateCursors();
    // Before tables are made, changed or dropped: prepared statements are made again afterwards.
    void forgetStatements();
    // A statement of the database's own that it runs often, prepared once.
    RowStatement& keptStatement(const QString& sql);

    QString m_alias;
    QStringList m_params;
    std::unique_ptr<Backend> m_backend;
    QString m_connectionName;
    QSqlDatabase m_db;
    mutable QHash<QString, TableDef> m_definitions; // by tableKey
    mutable bool m_definitionsLoaded = false;
    // Before the outermost commit or rollback: the record locks held to its end.
    void releaseHeldLocks();

    int m_transactionDepth = 0;
    QVector<std::pair<QString, RowId>> m_heldLocks;
    quint64 m_rewinds = 0;
    quint64 m_transactionSerial = 0;
    std::unique_ptr<RecordLocks> m_locks;
    qint64 m_dataVersion = -1;
    quint64 m_polledGeneration = 0;
    QHash<QString, qint64> m_seenSequences;
    QSet<Cursor*> m_cursors;
    QHash<QString, QSqlQuery> m_statements;
    QHash<QString, std::shared_ptr<RowStatement>> m_keptStatements;
    QString m_highestSql;  // one tracked field's highest value
    QString m_highestForInsertSql; // the same, held to the transaction's end
    QString m_sequenceSql; // one table's change sequence number
    quint64 m_schemaChanges = 0;
    std::function<void()> m_changeListener;
};

// Rolls the transaction back when it leaves scope without commit().
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db) : m_db(db) { m_db.startTransaction(); }
    ~TransactionGuard()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace engine
