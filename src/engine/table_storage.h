#pragma once

#include "engine/collation.h"
#include "engine/cursor.h"
#include "engine/record_pool.h"
#include "engine/schema.h"

#include <optional>

namespace engine {

// One part of a table's order.
struct KeyPart {
    int field;           // index in the table definition
    Collation collation; // for text fields
    bool descending = false;
};

// What a table cursor shows: its order, the master link (equality on the leading key fields) and
// the range (both ends included, on the leading key fields). Values are field values.
struct ViewSpec {
    QVector<KeyPart> key;
    std::optional<QVariantList> link;
    std::optional<std::pair<QVariantList, QVariantList>> range;
};

// A search over the view.
struct RowTest {
    enum class Kind { KeyEquals, KeyAtOrAfter, FieldsMatch };
    Kind kind = Kind::KeyEquals;
    QVariantList values;     // field values
    QVector<int> fields;     // FieldsMatch: the fields compared
    LocateOptions options;   // FieldsMatch: case and prefix
};

// A row found by a search, and the value of the field asked for.
struct FoundValue {
    RowId id;
    QVariant value;
};

// Where a table's rows live: an SQL database, or a dBase file. The cursor logic above is shared.
class TableStorage {
public:
    virtual ~TableStorage() = default;

    virtual const TableDef& definition() const = 0;
    // The row ids of the view, in order.
    virtual std::vector<RowId> view(const ViewSpec& spec) = 0;
    // The rows of the ids that exist, into `out`; their records from `pool` when one is given.
    virtual void rows(const std::vector<RowId>& ids, QHash<RowId, Record>& out, RecordPool* pool) = 0;
    // One stored field of the rows of the ids that exist; the default reads the whole rows.
    virtual void fieldValues(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out);
    // How many values a record holds once its cursor completes it (lookup and calculated fields
    // after the stored ones): a storage may make the records it reads that wide at once, so that
    // completing them takes no second allocation.
    void setRecordWidth(int width) { m_recordWidth = width; }
    // Row ids of the view that pass the test, in view order; at most `limit` (0: all).
    virtual std::vector<RowId> find(const ViewSpec& spec, const RowTest& test, int limit) = 0;
    // The first row of the view that passes the test, with the stored value of one of its fields.
    virtual std::optional<FoundValue> findValue(const ViewSpec& spec, const RowTest& test, int field);

    // Writes a new row holding the values of `fields` (in ascending order), null or not; every
    // other field is null.
    virtual RowId insert(const Record& record, const QVector<int>& fields) = 0;
    virtual void update(RowId id, const Record& record, const QVector<int>& changedFields) = 0;
    // Writes the same values of `record` into the changed fields of several rows; by default one by one.
    virtual void update(const std::vector<RowId>& ids, const Record& record, const QVector<int>& changedFields)
    {
        for (RowId id : ids)
            update(id, record, changedFields);
    }
    virtual void remove(RowId id) = 0;
    // Removes several rows; by default one by one.
    virtual void remove(const std::vector<RowId>& ids)
    {
        for (RowId id : ids)
            remove(id);
    }
    // The next value for an empty autoincrement field.
    virtual qlonglong nextAutoIncrement(int field) = 0;
    // Whether the number and the insert that writes it must share a transaction of the database,
    // so that no other connection gives the same number meanwhile.
    virtual bool numbersInTransaction() const { return false; }

    // Moves on every write: cached rows are dropped when it changes.
    virtual quint64 generation() const = 0;
    // A number that moves whenever any session writes to the table; -1 where the storage keeps none.
    virtual qint64 changeSequence() const { return -1; }
    // Whether no other session can write to the table until the transaction that runs ends, and
    // nothing else in the process wrote to it since this storage's last write: its rows then
    // change only through this storage.
    virtual bool holdsTable() const { return false; }
    // While holdsTable(): which hold it is, the same number as long as that hold lasts.
    virtual quint64 holdStart() const { return 0; }
    // The value of a field as reading it back after writing `value` to it gives it.
    virtual QVariant readBack(int field, const QVariant& value) const
    {
        Q_UNUSED(field);
        return value;
    }
    // Whether edits and deletes take record locks in the database.
    virtual bool supportsLocks() const { return false; }

protected:
    int m_recordWidth = 0;
};

inline void TableStorage::fieldValues(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out)
{
    QHash<RowId, Record> read;
    rows(ids, read, nullptr);
    for (auto row = read.cbegin(); row != read.cend(); ++row)
        out.insert(row.key(), row->value(field));
}

inline std::optional<FoundValue> TableStorage::findValue(const ViewSpec& spec, const RowTest& test, int field)
{
    const std::vector<RowId> ids = find(spec, test, 1);
    if (ids.empty())
        return std::nullopt;
    QHash<RowId, Record> found;
    rows(ids, found, nullptr);
    const auto row = found.constFind(ids.front());
    return FoundValue{ids.front(), row == found.constEnd() ? QVariant() : row->value(field)};
}

} // namespace engine
