#pragma once

#include "engine/table_generation.h"
#include "engine/table_storage.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Database;
class RowStatement;

// A table of an SQL database: the view is one SELECT of row ids ordered by the key, which an SQL
// index answers; searches are SELECTs over the same conditions; every value is bound.
class SqlTableStorage : public TableStorage {
public:
    SqlTableStorage(Database& database, const QString& tableName);

    const TableDef& definition() const override { return m_def; }
    std::vector<RowId> view(const ViewSpec& spec) override;
    void rows(const std::vector<RowId>& ids, QHash<RowId, Record>& out, RecordPool* pool) override;
    void fieldValues(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out) override;
    std::vector<RowId> find(const ViewSpec& spec, const RowTest& test, int limit) override;
    std::optional<FoundValue> findValue(const ViewSpec& spec, const RowTest& test, int field) override;
    RowId insert(const Record& record, const QVector<int>& fields) override;
    void update(RowId id, const Record& record, const QVector<int>& changedFields) override;
    void remove(RowId id) override;
    void remove(const std::vector<RowId>& ids) override;
    void update(const std::vector<RowId>& ids, const Record& record, const QVector<int>& changedFields) override;
    qlonglong nextAutoIncrement(int field) override;
    bool numbersInTransaction() const override { return true; }
    quint64 generation() const override;
    qint64 changeSequence() const override;
    // Inside a transaction, once this session has written a row of the table (see m_hold).
    bool holdsTable() const override;
    quint64 holdStart() const override { return m_hold ? m_hold->started : 0; }
    QVariant readBack(int field, const QVariant& value) const override;
    bool supportsLocks() const override { return true; }

private:
    struct Statement {
        QStringList conditions;
        QVariantList binds;
    };
    const QString& column(int field) const { return m_columns[field]; }
    QString keySql(const KeyPart& part) const;
    QVariant bindable(int field, const QVariant& value) const;
    void keyComparison(const QVector<KeyPart>& key, const QVariantList& values, bool atOrAfter,
                       Statement& st) const;
    void keyEquality(const QVector<KeyPart>& key, const QVariantList& values, Statement& st) const;
    Statement viewStatement(const ViewSpec& spec) const;
    void learnIndexes();
    bool coversUniqueKey(const QVector<int>& fields) const;
    bool matchConditions(const RowTest& test, Statement& st) const;
    Statement searchStatement(const ViewSpec& spec, const RowTest& test, bool* single) const;
    QString orderBy(const ViewSpec& spec) const;
    std::vector<RowId> selectIds(const ViewSpec& spec, const Statement& st, int limit, bool ordered = true);
    // The statement kept under `key`, prepared from sql() the first time (and after the schema
    // changed): the rows read by id and the rows written, one statement per set of fields.
    RowStatement& kept(const QByteArray& key, const std::function<QString()>& sql);
    RowStatement& readStatement(int ids);
    static QByteArray fieldSetKey(char purpose, const QVector<int>& fields);
    // "a = ?, b = ?" for the changed fields.
    QString assignments(const QVector<int>& changedFields) const;
    // Runs `statement` (its text up to the row condition, with `binds`) for the rows, a fixed number
    // of rows a statement.
    void forRowsAtOnce(const QString& statement, const QVariantList& binds, const std::vector<RowId>& ids);
    // After this storage wrote a row (`held`: holdsTable() before it), inside a transaction: the hold
    // starts with it, when there was none.
    void startHold(bool held);
    // After a write of this storage succeeded (`held`: holdsTable() before it): the rows it wrote with
    // the fields set, when it wrote rows whose values it knows.
    void wrote(bool held, const Record* record = nullptr, const QVector<int>& fields = {});

    Database& m_db;
    TableDef m_def;
    QString m_sqlName;
    QStringList m_columns;   // the fields' quoted names, in field order
    QString m_selectRows;    // SELECT rowid and every field ... WHERE rowid IN (
    QVector<FieldKind> m_kinds; // the fields' kinds, in field order
    QHash<QByteArray, std::shared_ptr<RowStatement>> m_kept;
    quint64 m_schemaChanges = 0;
    TableGeneration m_generation;
    std::vector<std::optional<Collation>> m_indexedCollation; // by field: of an index leading with it
    QVector<QVector<int>> m_uniqueKeys;                       // fields of the primary key and unique indexes
    // Inside a transaction, once this session has written a row of the table, no other session can
    // write to it until the transaction ends (one writer on SQLite; on PostgreSQL the first row
    // written locks the table's row of change numbers). Its highest numbers then move only with
    // this session's writes: read once under that hold, they are followed here instead of read
    // again for every row appended. The hold is this storage's last write: the transaction, the
    // rewinds and the table's write generation then; any other write, rollback or new transaction
    // ends it.
    struct Hold {
        quint64 transaction = 0;
        quint64 rewinds = 0;
        quint64 generation = 0;
        quint64 started = 0; // the generation when it started
    };
    std::optional<Hold> m_hold;
    QHash<int, double> m_highest; // by field: the highest value ever, read or followed under the hold
};

} // namespace engine
