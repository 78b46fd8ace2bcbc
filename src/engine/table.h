#pragma once

#include "engine/cursor.h"
#include "engine/schema.h"

#include <optional>

namespace engine {

class Database;

// A cursor over one table: an index gives the order; ranges, filters, exact and nearest key
// searches; append, insert, edit, post, cancel and delete.
class Table : public Cursor {
public:
    Table() = default;
    // A table of an alias of the current session, or of a database directly.
    Table(const QString& alias, const QString& tableName);
    Table(Database& database, const QString& tableName);
    ~Table() override;

    void setAlias(const QString& alias) { m_alias = alias; }
    const QString& alias() const { return m_alias; }
    void setDatabase(Database* database) { m_database = database; }
    void setTableName(const QString& name) { m_tableName = name; }
    const QString& tableName() const { return m_tableName; }
    Database& database() const;
    const TableDef& definition() const { return m_def; }

    void open();
    void close() override;

    // Order: "" or the primary index; a named index; or a field list "Cliente;Fecha".
    void setIndexName(const QString& name);
    const QString& indexName() const { return m_indexName; }
    void setIndexFieldNames(const QString& fields);
    QStringList indexFields() const; // fields of the current order
    QStringList indexNames() const;  // the named secondary indexes

    // Exact key on the leading fields of the current order; false leaves the cursor in place.
    bool findKey(const QVariantList& values);
    // First row whose key is >= the values (text keys as prefixes); past the end, the last row.
    // False (and no move) when a value does not fit its key field.
    bool findNearest(const QVariantList& values);

    // Range on the leading fields of the current order, both ends included, partial keys allowed.
    void setRange(const QVariantList& low, const QVariantList& high);
    void cancelRange();
    bool hasRange() const { return m_range.has_value(); }

    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void setFieldValue(int index, const QVariant& value) override;
    void databaseClosing() override;

protected:
    std::vector<RowId> loadView() override;
    void loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out) override;
    quint64 sourceGeneration() const override;
    RowId findFirst(const QStringList& fields, const QVariantList& values, LocateOptions options) override;
    void checkBrowseMode() override;

private:
    struct KeyPart {
        int field;      // index in the table definition
        QString column; // quoted column
        QString sql;    // quoted column with its collation
        bool descending;
    };
    struct Range {
        QVariantList low, high;
    };

    void resolveDatabase();
    void applyOrder(const QStringList& fields, const IndexDef* index, bool primary);
    QString orderBy() const;
    void viewConditions(QStringList& conditions, QVariantList& binds) const;
    void keyComparison(const QVariantList& values, const QString& op, QStringList& conditions,
                       QVariantList& binds) const;
    bool keyValues(const QVariantList& values, QVariantList* converted) const;
    RowId firstIdWhere(const QStringList& extraConditions, const QVariantList& extraBinds);
    bool moveToFound(RowId id);
    void requireActive() const;
    void requireBrowse();
    void validateBuffer() const;
    void fillAutoIncrements();
    bool viewDependsOn(const QVector<int>& changedFields) const;
    QString sqlName() const;

    QString m_alias;
    QString m_tableName;
    Database* m_database = nullptr;
    bool m_databaseFromAlias = false;
    TableDef m_def;
    QString m_indexName;
    QString m_pendingIndexFields; // a field-list order asked for before open
    QVector<KeyPart> m_key;
    std::optional<Range> m_range;
    Record m_original;
    RowId m_idBeforeInsert = -1;
};

} // namespace engine
