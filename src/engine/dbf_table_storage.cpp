/*
 * Serves a dBase table out of memory: the records are loaded when the object is built, views and
 * searches run over that copy, and a write goes to the file first and then back into the copy.
 * view, insert, update, remove and nextAutoIncrement first compare the file's stamp with the
 * stored one and reload when they differ; find gets this through view, while rows answers from the
 * copy as it stands. A row id is a position in the copy plus one, so deleted records keep their
 * place in it. Changes are announced through the Database's noteWrite.
 */
#include "engine/dbf_table_storage.h"

#include "engine/collation.h"
#include "engine/database.h"

#include <QFileInfo>

#include <algorithm>

namespace engine {

// Initialisation follows the declaration order in the header: m_file must exist before readAll and
// diskStamp can use it.
DbfTableStorage::DbfTableStorage(Database& database, const QString& path)
    : m_db(database), m_file(path), m_records(m_file.readAll()), m_stamp(diskStamp())
{
}

DbfTableStorage::DiskStamp DbfTableStorage::diskStamp() const
{
    const QFileInfo info(m_file.path());
    return DiskStamp{info.size(), info.lastModified()};
}

void DbfTableStorage::syncWithDisk()
{
    const DiskStamp now = diskStamp();
    if (now == m_stamp)
        return;
    m_records = m_file.readAll();
    m_stamp = now;
    m_db.noteWrite(); // cursors drop the rows they had read
}

// Taking the stamp again keeps our own write from looking like another program's, which would
// reload the whole file at the next call.
void DbfTableStorage::wrote()
{
    m_stamp = diskStamp();
    m_db.noteWrite();
}

// Null for an id outside 1..count. Deleted records are returned too, so callers test the flag. The
// pointer goes stale once m_records grows or is reloaded.
const DbfRecord* DbfTableStorage::record(RowId id) const
{
    if (id < 1 || id > static_cast<RowId>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<size_t>(id - 1)];
}

// Only the leading parts that have a value are compared; with no values the result is 0. A
// descending part flips the sign, so negative means earlier in the index: on a descending number,
// row 5 against value 3 gives -1.
int DbfTableStorage::compareKey(const QVector<KeyPart>& key, const Record& row, const QVariantList& values) const
{
    const qsizetype n = std::min(values.size(), key.size());
    const TableDef& def = m_file.definition();
    for (qsizetype i = 0; i < n; ++i) {
        const KeyPart& part = key[i];
        int c = compareValues(def.fields[part.field].kind, row.value(part.field), values[i],
                              part.collation == Collation::Names);
        if (c != 0)
            return part.descending ? -c : c;
    }
    return 0;
}

bool DbfTableStorage::inView(const ViewSpec& spec, const Record& row) const
{
    // The link asks for equality on the leading parts, so the direction of a part plays no role. A
    // range, when there is one as well, must also hold.
    if (spec.link) {
        const TableDef& def = m_file.definition();
        const qsizetype n = std::min(spec.link->size(), spec.key.size());
        for (qsizetype i = 0; i < n; ++i) {
            const KeyPart& part = spec.key[i];
            if (compareValues(def.fields[part.field].kind, row.value(part.field), spec.link->at(i),
                              part.collation == Collation::Names) != 0)
                return false;
        }
    }
    // Both ends are included and are given in index order: on a descending key the range 9 to 3
    // admits 5, which comes after 9 and before 3.
    if (spec.range)
        return compareKey(spec.key, row, spec.range->first) >= 0 && compareKey(spec.key, row, spec.range->second) <= 0;
    return true;
}

std::vector<RowId> DbfTableStorage::view(const ViewSpec& spec)
{
    syncWithDisk();
    std::vector<RowId> ids;
    ids.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!m_records[i].deleted && inView(spec, m_records[i].values))
            ids.push_back(static_cast<RowId>(i + 1));
    // Without a key the rows stay in record order, as collected.
    if (spec.key.isEmpty())
        return ids;
    const TableDef& def = m_file.definition();
    const bool descending = spec.key.first().descending; // ties: record number the same way
    // Ending on the record number leaves no two rows equal, so the order is the same on every call
    // although std::sort is not stable. If records 2 and 7 tie, they come out 2, 7, or 7, 2 when
    // the first part is descending.
    std::sort(ids.begin(), ids.end(), [&](RowId a, RowId b) {
        const Record& ra = m_records[static_cast<size_t>(a - 1)].values;
        const Record& rb = m_records[static_cast<size_t>(b - 1)].values;
        for (const KeyPart& part : spec.key) {
            const int c = compareValues(def.fields[part.field].kind, ra.value(part.field), rb.value(part.field),
                                        part.collation == Collation::Names);
            if (c != 0)
                return part.descending ? c > 0 : c < 0;
        }
        return descending ? a > b : a < b;
    });
    return ids;
}

void DbfTableStorage::rows(const std::vector<RowId>& ids, QHash<RowId, Record>& out, RecordPool* pool)
{
    Q_UNUSED(pool); // the file's rows are kept in memory: each is shared, not copied
    // Ids that are out of range or deleted are simply absent from `out`; the caller must not
    // expect one entry per id.
    for (RowId id : ids) {
        const DbfRecord* r = record(id);
        if (r && !r->deleted)
            out.insert(id, r->values);
    }
}

bool DbfTableStorage::passes(const ViewSpec& spec, const RowTest& test, const Record& row) const
{
    const TableDef& def = m_file.definition();
    switch (test.kind) {
    case RowTest::Kind::KeyEquals: {
        // Fewer values than key parts test a prefix of the key; an empty list accepts every row.
        const qsizetype n = std::min(test.values.size(), spec.key.size());
        for (qsizetype i = 0; i < n; ++i) {
            const KeyPart& part = spec.key[i];
            if (compareValues(def.fields[part.field].kind, row.value(part.field), test.values[i],
                              part.collation == Collation::Names) != 0)
                return false;
        }
        return true;
    }
    case RowTest::Kind::KeyAtOrAfter:
        return compareKey(spec.key, row, test.values) >= 0;
    case RowTest::Kind::FieldsMatch:
        for (int k = 0; k < test.fields.size(); ++k) {
            const int field = test.fields[k];
            // value(k) gives a null variant when the list is too short, so a field without a value
            // is searched as null.
            const QVariant wanted = test.values.value(k);
            const QVariant value = row.value(field);
            const FieldKind kind = def.fields[field].kind;
            // Null matches only null. This is settled first, so a null never reaches the text or
            // value comparison below.
            if (wanted.isNull() || value.isNull()) {
                if (wanted.isNull() != value.isNull())
                    return false;
                continue;
            }
            bool match;
            if (isTextKind(kind)) {
                const QString text = value.toString(), pattern = wanted.toString();
                // With partialKey the wanted text need only begin the field: "Gar" finds "Garc".
                // Both options affect text kinds alone.
                if (test.options.partialKey)
                    match = test.options.caseInsensitive ? startsWithIgnoringCase(text, pattern) : text.startsWith(pattern);
                else
                    match = test.options.caseInsensitive ? equalIgnoringCase(text, pattern) : text == pattern;
            } else {
                match = compareValues(kind, value, wanted, false) == 0;
            }
            if (!match)
                return false;
        }
        return true;
    }
    return false;
}

std::vector<RowId> DbfTableStorage::find(const ViewSpec& spec, const RowTest& test, int limit)
{
    std::vector<RowId> found;
    // view has just synchronised and returns only live ids, so they index m_records without a
    // check. Matches come in view order, and a limit of 0 or less returns them all.
    for (RowId id : view(spec)) {
        if (!passes(spec, test, m_records[static_cast<size_t>(id - 1)].values))
            continue;
        found.push_back(id);
        if (limit > 0 && static_cast<int>(found.size()) >= limit)
            break;
    }
    return found;
}

RowId DbfTableStorage::insert(const Record& record, const QVector<int>& fields)
{
    Q_UNUSED(fields); // the record is written whole: the fields not set are null
    syncWithDisk();
    const int recNo = m_file.append(record);
    // With 10 records in memory, ours should be number 11. Reading it back keeps the values as the
    // file stores them; any other number means the copy lacks records, so everything is reloaded.
    if (recNo == static_cast<int>(m_records.size()) + 1)
        m_records.push_back(m_file.read(recNo));
    else
        m_records = m_file.readAll(); // another program appended too
    wrote();
    return recNo;
}

void DbfTableStorage::update(RowId id, const Record& record, const QVector<int>& changedFields)
{
    if (changedFields.isEmpty())
        return;
    // Synchronising before the check lets a deletion made by another program be noticed here,
    // before anything is written.
    syncWithDisk();
    const DbfRecord* current = this->record(id);
    if (!current || current->deleted)
        throw DbError(ErrorCode::General,
                      QStringLiteral("El registro de %1 ha sido borrado por otro usuario").arg(definition().name));
    // Only the changed fields are written; the read that follows brings the whole record back as
    // it is on disk.
    m_file.write(static_cast<int>(id), record, changedFields);
    m_records[static_cast<size_t>(id - 1)] = m_file.read(static_cast<int>(id));
    wrote();
}

void DbfTableStorage::remove(RowId id)
{
    syncWithDisk();
    const DbfRecord* current = record(id);
    if (!current || current->deleted)
        return; // already gone, as a DELETE of a missing row
    // Only the flag changes, so the numbers of the records after it stay valid as row ids.
    m_file.setDeleted(static_cast<int>(id), true);
    m_records[static_cast<size_t>(id - 1)].deleted = true;
    wrote();
}

qlonglong DbfTableStorage::nextAutoIncrement(int field)
{
    syncWithDisk();
    // Starting from 0 makes 1 the first number of an empty table. Nothing is reserved: until a
    // record is inserted, a second call gives the same number.
    qlonglong highest = 0;
    for (const DbfRecord& r : m_records) // deleted records too: their numbers are not given again
        highest = std::max(highest, variantToInteger(r.values.value(field)));
    return highest + 1;
}

quint64 DbfTableStorage::generation() const { return Database::writeGeneration(); }

} // namespace engine
