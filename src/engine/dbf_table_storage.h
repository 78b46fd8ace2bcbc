#pragma once

#include "engine/dbf_file.h"
#include "engine/table_storage.h"

#include <QDateTime>

#include <vector>

namespace engine {

class Database;

// A table kept in a dBase file (the accounting export): the records are read once into memory
// and views are computed there, sorting by the key parts (compareValues, names collation when
// asked, descending) with the record number last; links, ranges and searches are tested the same
// way the SQL storage words them. Deleted records ('*') are never shown. Row ids are record
// numbers (1-based). Writes go through DbfFile straight to the file, so they are not part of a
// database transaction; no record locks.
//
// When another program changes the file (its size or modification time moves), the records are
// read again before the next view or write.
class DbfTableStorage : public TableStorage {
public:
    DbfTableStorage(Database& database, const QString& path);

    const TableDef& definition() const override { return m_file.definition(); }
    std::vector<RowId> view(const ViewSpec& spec) override;
    void rows(const std::vector<RowId>& ids, QHash<RowId, Record>& out, RecordPool* pool) override;
    std::vector<RowId> find(const ViewSpec& spec, const RowTest& test, int limit) override;
    RowId insert(const Record& record, const QVector<int>& fields) override;
    void update(RowId id, const Record& record, const QVector<int>& changedFields) override;
    void remove(RowId id) override;
    qlonglong nextAutoIncrement(int field) override;
    quint64 generation() const override;
    bool supportsLocks() const override { return false; }

    const DbfFile& file() const { return m_file; }

private:
    struct DiskStamp {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const DiskStamp&) const = default;
    };
    DiskStamp diskStamp() const;
    void syncWithDisk();
    void wrote(); // after a write of ours
    // Row against values on the leading key fields, in index order (-1, 0, 1).
    int compareKey(const QVector<KeyPart>& key, const Record& row, const QVariantList& values) const;
    bool inView(const ViewSpec& spec, const Record& row) const;
    bool passes(const ViewSpec& spec, const RowTest& test, const Record& row) const;
    const DbfRecord* record(RowId id) const;

    Database& m_db;
    DbfFile m_file;
    std::vector<DbfRecord> m_records; // record n is element n - 1
    DiskStamp m_stamp;
};

} // namespace engine
