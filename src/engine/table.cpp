/*
 * Presents one database table as a cursor: it orders and narrows the rows, edits them in a buffer
 * and writes them back, under record locks where the storage supports them. open() picks a dBase
 * or SQL storage, reads the table definition and settles the order, range and master link, which
 * together form the ViewSpec the storage lists row ids from. An edit lives in m_buffer from
 * append() or edit() until post() writes it or cancel() drops it, and searches or changes of order
 * settle a pending edit through checkBrowseMode() first. A master reports its changes through
 * MasterLink, and the detail reloads in relink(). Generation numbers tell when stored lookup
 * answers have gone stale.
 */
#include "engine/table.h"

#include "engine/database.h"
#include "engine/dbf_table_storage.h"
#include "engine/session.h"
#include "engine/sql_table_storage.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

namespace {

// Sizes are enforced when a row is written.
void checkSize(const FieldDef& f, const QVariant& value)
{
    // Only Alpha fields with a positive size are limited, so a size of 0 means no limit. With size
    // 10, a text of 10 characters passes and one of 11 throws.
    if (f.kind == FieldKind::Alpha && f.size > 0 && value.toString().size() > f.size)
        throw DbError(ErrorCode::FieldTooLong,
                      QStringLiteral("El campo %1 admite como máximo %2 caracteres").arg(f.name).arg(f.size));
}

// "Code; Year;" gives Code and Year: the empty part after the last separator is dropped and the
// spaces around names are trimmed.
QStringList splitFieldList(const QString& fields)
{
    QStringList out;
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << part.trimmed();
    return out;
}

// The order counts as well as the names: Code;Year and Year;Code are different lists, because they
// sort rows differently.
bool sameFields(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The separator before each value keeps ("ab", "c") apart from ("a", "bc"), and the marker for
// null keeps a null key apart from an empty text.
QString lookupCacheKey(const QVariantList& values)
{
    QString key;
    for (const QVariant& v : values)
        key += QChar(0x1F) + (v.isNull() ? QStringLiteral("\x01") : v.toString());
    return key;
}

} // namespace

// Watches the master and makes the detail follow its current row.
class Table::MasterLink : public DataObserver {
public:
    explicit MasterLink(Table& detail) : m_detail(detail) {}
    bool isControl() const override { return false; }
    void dataEvent(Cursor&, DataEvent event, int) override
    {
        // Moves and edits in the master pass false, so the detail reloads only if its link values
        // really changed. DataChanged passes true, because the rows may differ even under the same
        // key values.
        switch (event) {
        case DataEvent::Scrolled:
        case DataEvent::Opened:
        case DataEvent::Closed:
        // A new master row, or one whose key fields are typed, is a master of its own.
        case DataEvent::StateChanged:
        case DataEvent::FieldChanged:
            m_detail.relink(false);
            break;
        case DataEvent::DataChanged:
            m_detail.relink(true);
            break;
        default:
            break;
        }
    }

private:
    Table& m_detail;
};

Table::Table() = default;

Table::Table(const QString& alias, const QString& tableName) : m_alias(alias), m_tableName(tableName) {}

Table::Table(Database& database, const QString& tableName) : m_tableName(tableName), m_database(&database) {}

// Unlinking comes first, so that nothing done while closing can reach this table through its
// master's observer list or list of details.
Table::~Table()
{
    detachFromMaster();
    // A detail may outlive its master (a data module frees its tables in one order, a window may
    // link them in another): it is left without a master rather than with a dangling one.
    for (Table* detail : m_details)
        detail->m_master = nullptr;
    if (active()) {
        // close() runs event handlers and rethrows failures, and an exception leaving a destructor
        // would end the program, so it is swallowed here.
        try {
            close();
        } catch (...) {
        }
    }
}

Database& Table::database() const
{
    if (!m_database)
        throw DbError(ErrorCode::NotInitialised, QStringLiteral("La tabla %1 no está abierta").arg(m_tableName));
    return *m_database;
}

// The field is only noted here. open() adds it behind the stored fields, so a field declared while
// the table is open appears at the next opening. m_extraFields and m_extraRoles run in parallel
// and must grow together.
void Table::addCalculatedField(const QString& name, FieldKind kind, int size)
{
    m_extraFields << FieldDef{name, kind, size};
    m_extraRoles << FieldRole::Calculated;
}

void Table::addLookupField(const QString& name, FieldKind kind, int size, const QString& keyFields, Cursor* dataset,
                           const QString& lookupKeyFields, const QString& resultField)
{
    m_extraFields << FieldDef{name, kind, size};
    m_extraRoles << FieldRole::Lookup;
    // The -1 for the field's own index is filled in by open(), once the number of stored fields is
    // known. The last -1 is the result field's index in the dataset, found on first use by
    // lookupGeneration().
    m_lookups << Lookup{-1, splitFieldList(keyFields), dataset, splitFieldList(lookupKeyFields), resultField, {}, 0, -1};
}

// A database given to the constructor is kept, while one found by alias is asked of the session at
// each opening. The flag lets close() tell the two apart.
void Table::resolveStorage()
{
    if (!m_database || m_databaseFromAlias) {
        m_database = &Session::require().database(m_alias);
        m_databaseFromAlias = true;
    }
    // The form of the table name alone decides the storage: a dBase file name is looked for in the
    // database's folder, and any other name is taken as an SQL table.
    if (isDbaseFileName(m_tableName))
        m_storage = std::make_unique<DbfTableStorage>(*m_database, findDbaseFile(m_database->folder(), m_tableName));
    else
        m_storage = std::make_unique<SqlTableStorage>(*m_database, m_tableName);
}

void Table::fire(const TableEvent& event)
{
    if (event)
        event(*this);
}

// The order of the steps matters: storage, definition, fields, key order, range, then master link,
// each needing the ones before it. Calling it on an open table does nothing and fires no events.
void Table::open()
{
    if (active())
        return;
    fire(events.beforeOpen);
    resolveStorage();
    m_def = m_storage->definition();
    setFieldDefs(m_def.fields);
    // m_lookups has entries for lookup fields only, so it needs its own counter. With 5 stored
    // fields, a calculated field and then a lookup field, the lookup is i = 1 and gets index 6,
    // while its entry is m_lookups[0].
    int lookup = 0;
    for (int i = 0; i < m_extraFields.size(); ++i) {
        addField(m_extraFields[i], m_extraRoles[i]);
        if (m_extraRoles[i] == FieldRole::Lookup)
            m_lookups[lookup++].field = dataFieldCount() + i;
    }
    m_storage->setRecordWidth(fieldCount());
    m_isSet.assign(static_cast<size_t>(dataFieldCount()), false);
    m_setFields.clear();
    m_autoIncFields.clear();
    for (int i = 0; i < dataFieldCount(); ++i)
        if (m_def.fields[i].kind == FieldKind::AutoInc)
            m_autoIncFields << i;
    m_database->attachCursor(this);
    // The primary key is the order unless a pending index or field list replaces it below.
    applyOrder(m_def.primaryKey, nullptr, true);
    // The pending choices are copied out before being cleared, because the setters called below
    // write to these same members.
    const QString pendingIndex = m_indexName;
    const QString pendingFields = m_pendingIndexFields;
    m_indexName.clear();
    m_pendingIndexFields.clear();
    m_state = State::Browse; // so that the order setters below apply at once
    try {
        // A pending field list wins over a pending index name, though the setters clear one when
        // the other is given.
        if (!pendingFields.isEmpty())
            setIndexFieldNames(pendingFields);
        else if (!pendingIndex.isEmpty())
            setIndexName(pendingIndex);
        // The range must wait until the order is settled: its values are converted to the types of
        // the current key's fields, and the order setters clear m_range. The exchange empties the
        // pending range, so it serves one opening.
        if (m_pendingRange) {
            const auto [low, high] = *std::exchange(m_pendingRange, std::nullopt);
            QVariantList lowKey, highKey;
            if (!keyValues(low, &lowKey) || !keyValues(high, &highKey))
                throw DbError(ErrorCode::General, QStringLiteral("Valor de rango no válido para el índice de %1").arg(m_tableName));
            m_range = std::make_pair(lowKey, highKey);
        }
        // The link is read before the first view is loaded, so a detail never starts by showing
        // the rows of every master. m_linkEmpty separates "has a master without a current row",
        // which shows nothing, from "has no master", which shows everything.
        m_link = masterValues();
        m_linkEmpty = m_master && !m_link;
    } catch (...) {
        // The state is already Browse, so this runs the full close, with its events, and detaches
        // the cursor from the database before the error goes on.
        close();
        throw;
    }
    activate();
    opened();
    fire(events.afterOpen);
}

// It can also run on a table that isn't active, to let go of whatever it still holds. beforeClose
// comes before any cleanup, so a handler that throws there leaves the table open.
void Table::close()
{
    if (active()) {
        fire(events.beforeClose);
        closing();
    }
    // The table lets go of its database whatever fails on the way: a cursor the database still
    // lists after its table is gone would be used when the database closes.
    std::exception_ptr failure;
    // Locks go back first, since releaseLock() needs both the database and the storage, which are
    // dropped further down.
    try {
        if (isEditing())
            cancel();
        releaseLock();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_database)
        m_database->detachCursor(this);
    // Read before deactivate() changes it, to know at the end whether afterClose is due.
    const bool wasActive = active();
    deactivate();
    m_range.reset();
    m_storage.reset();
    // The datasets behind the lookups may be closed or changed before the next opening, so no
    // answer is carried over.
    for (Lookup& lookup : m_lookups)
        lookup.answers.clear();
    m_knownRow.reset();
    if (m_databaseFromAlias) {
        m_database = nullptr;
        m_databaseFromAlias = false;
    }
    // The first failure is reported only now that everything is let go, and in that case
    // afterClose doesn't fire.
    if (failure)
        std::rethrow_exception(failure);
    if (wasActive)
        fire(events.afterClose);
}

void Table::databaseClosing()
{
    // The lock is forgotten rather than released, and before the base class runs, so that a
    // releaseLock() reached from there finds nothing to do.
    m_lockedRow = -1;
    m_knownRow.reset();
    Cursor::databaseClosing();
    m_storage.reset();
    // Dropped even when it came from the constructor, since the pointer must not be used once the
    // database has closed.
    m_database = nullptr;
    m_databaseFromAlias = false;
}

void Table::requireActive() const
{
    if (!active())
        throw DbError(ErrorCode::General,
                      QStringLiteral("No se puede realizar esta operación en una tabla cerrada (%1)").arg(m_tableName));
}

// Settles a pending edit before the cursor moves or its view changes. A row with a field set by
// setFieldValue() is posted, which may throw and so stop the caller. An untouched one is
// cancelled, and that includes a new row holding nothing but the values append() took from the
// master.
void Table::checkBrowseMode()
{
    requireActive();
    if (isEditing()) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

// Turns field names into the key that sorts the view and that link, range and key searches refer
// to by position. The new key is built aside, so an unknown name throws with the old order intact.
void Table::applyOrder(const QStringList& fields, const IndexDef* index, bool primary)
{
    QVector<KeyPart> key;
    for (const QString& name : fields) {
        const int i = m_def.fieldIndex(name);
        if (i < 0)
            throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(name));
        // Collation::Names applies just to a secondary index marked case-insensitive; the primary
        // key compares exactly. A descending index reverses all its parts.
        const bool names = !primary && index && index->caseInsensitive;
        key.push_back(KeyPart{i, names ? Collation::Names : Collation::Exact, index && index->descending});
    }
    m_key = key;
}

// An empty name goes back to the primary key. On a closed table the name is just kept for open(),
// and a pending range is dropped because its values were meant for another key.
void Table::setIndexName(const QString& name)
{
    if (!active()) {
        m_indexName = name;
        m_pendingIndexFields.clear();
        m_pendingRange.reset();
        return;
    }
    checkBrowseMode();
    if (name.isEmpty()) {
        m_indexName.clear();
        applyOrder(m_def.primaryKey, nullptr, true);
    } else {
        const IndexDef* index = m_def.findIndex(name);
        if (!index)
            throw DbError(ErrorCode::General, QStringLiteral("Índice %1 no encontrado en %2").arg(name, m_tableName));
        // Keeps the spelling of the definition, not the caller's.
        m_indexName = index->name;
        applyOrder(index->fields, index, false);
    }
    // A range holds values for the fields of the old key, which would be compared with the wrong
    // fields under the new one.
    m_range.reset();
    invalidateView();
    notify(DataEvent::DataChanged);
}

// Orders by a list of fields, whether or not an index covers them. It follows the same rules as
// setIndexName() for a closed table, a pending edit and the range.
void Table::setIndexFieldNames(const QString& fields)
{
    if (!active()) {
        m_pendingIndexFields = fields;
        m_indexName.clear();
        m_pendingRange.reset();
        return;
    }
    checkBrowseMode();
    const QStringList list = splitFieldList(fields);
    m_indexName.clear();
    if (list.isEmpty() || sameFields(list, m_def.primaryKey)) {
        applyOrder(m_def.primaryKey, nullptr, true);
    } else {
        // A matching ascending index lends its collation; if several match, the last one counts.
        // With no match, the fields still sort the view, ascending and with exact comparison.
        const IndexDef* match = nullptr;
        for (const auto& index : m_def.indexes)
            if (sameFields(index.fields, list) && !index.descending)
                match = &index;
        applyOrder(list, match, false);
    }
    m_range.reset();
    invalidateView();
    notify(DataEvent::DataChanged);
}

// Read from the key in use, so it also tells the order when no index is named, as with the primary
// key.
QStringList Table::indexFields() const
{
    QStringList out;
    for (const KeyPart& part : m_key)
        out << m_def.fields[part.field].name;
    return out;
}

QStringList Table::indexNames() const
{
    QStringList out;
    for (const auto& index : m_def.indexes)
        out << index.name;
    return out;
}

// Undoes both halves of setMaster(): the observer, and the entry in the master's list that its
// destructor walks. m_link is left as it was, so an open table keeps its view until relink() runs.
void Table::detachFromMaster()
{
    if (!m_master)
        return;
    if (m_masterLink)
        m_master->removeObserver(m_masterLink.get());
    std::erase(m_master->m_details, this);
    m_master = nullptr;
}

// The master fields pair by position with the key of this table's current order, not by name. A
// null master removes the link, and relink() then shows all the rows again.
void Table::setMaster(Table* master, const QString& masterFields)
{
    detachFromMaster();
    m_master = master;
    m_masterFields = splitFieldList(masterFields);
    // One observer serves whatever master comes along, as it knows only the detail.
    if (!m_masterLink)
        m_masterLink = std::make_unique<MasterLink>(*this);
    if (m_master) {
        m_master->addObserver(m_masterLink.get());
        m_master->m_details.push_back(this);
    }
    if (active())
        relink(true);
}

// Climbs the chain of masters: if C follows B and B follows A, then C is linked to both B and A,
// while A is linked to neither.
bool Table::isLinkedTo(const Table* table) const
{
    for (const Table* m = m_master; m; m = m->m_master)
        if (m == table)
            return true;
    return false;
}

std::optional<QVariantList> Table::masterValues() const
{
    // An empty master still counts while a row is being inserted, because the new row's buffer
    // supplies the values.
    if (!m_master || !m_master->active() || (m_master->isEmpty() && m_master->state() != State::Insert))
        return std::nullopt;
    QVariantList values;
    for (const QString& name : m_masterFields)
        values << m_master->field(name).value();
    return values;
}

// Reloads the detail when the master's values changed, or at any rate when forced. If the master
// moves from order 7 to order 8 and both belong to customer 3, a detail linked by customer stays
// as it is, with its position.
void Table::relink(bool force)
{
    if (!active())
        return;
    const std::optional<QVariantList> values = masterValues();
    const bool empty = m_master && !values;
    if (!force && empty == m_linkEmpty && values == m_link)
        return;
    // A pending edit is settled while m_link still holds the old values, so that it ends under the
    // master row it was begun for. If posting throws, the link stays unchanged.
    checkBrowseMode();
    m_link = values;
    m_linkEmpty = empty;
    invalidateView();
    first();
    // Tables that have this one as their master reload in turn through this notification.
    notify(DataEvent::DataChanged);
}

ViewSpec Table::viewSpec() const
{
    ViewSpec spec;
    spec.key = m_key;
    // With no link values the view isn't restricted by master; the case of a master without a row
    // never gets this far, as loadView() and the searches test m_linkEmpty first.
    if (m_master && m_link)
        spec.link = *m_link;
    spec.range = m_range;
    return spec;
}

std::vector<RowId> Table::loadView()
{
    if (m_linkEmpty)
        return {};
    return m_storage->view(viewSpec());
}

void Table::loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out)
{
    m_storage->rows(ids, out, &recordPool());
}

// Returning false tells the caller that the column can't be read alone.
bool Table::loadColumn(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out)
{
    if (field < 0 || field >= dataFieldCount()) // lookups and calculations need the whole row
        return false;
    m_storage->fieldValues(ids, field, out);
    return true;
}

// The rows kept by the cursor hold their lookup and calculated fields: they are read again when
// the table is written, and when what those fields come from may have changed (a calculation may
// read anything; a lookup field, its dataset's field).
quint64 Table::sourceGeneration() const
{
    if (!m_storage)
        return 0;
    quint64 generation = m_storage->generation();
    // A handler may read any table, so the count of all writes joins in and a write anywhere makes
    // the rows stale.
    if (events.onCalcFields)
        return generation + Database::writeGeneration();
    if (m_readingGeneration) // lookups that lead back here: anything may have changed
        return generation + Database::writeGeneration();
    // Marks that this table is being read, for chains that come back: A looks up in B, B looks up
    // in A, and the second visit to A stops at the test above.
    m_readingGeneration = true;
    for (const Lookup& lookup : m_lookups)
        generation += lookupGeneration(lookup);
    m_readingGeneration = false;
    return generation;
}

quint64 Table::lookupGeneration(const Lookup& lookup) const
{
    Cursor* dataset = lookup.dataset;
    if (!dataset || !dataset->active())
        return 0;
    // The remembered index is checked by name before use, because the dataset may have been
    // reopened with other fields since. It saves a search by name for each record completed.
    if (lookup.resultIndex < 0 || lookup.resultIndex >= dataset->fieldCount() ||
        dataset->field(lookup.resultIndex).name() != lookup.resultField) {
        const Field* result = dataset->findField(lookup.resultField);
        if (!result)
            return 0;
        lookup.resultIndex = result->index();
    }
    return dataset->fieldGeneration(lookup.resultIndex);
}

// A stored field changes just with its own table, while a lookup or calculated field also follows
// its sources. viewChanges() is added so that showing other rows counts as a change too.
quint64 Table::fieldGeneration(int field) const
{
    if (!m_storage)
        return Cursor::fieldGeneration(field);
    return (field < dataFieldCount() ? m_storage->generation() : sourceGeneration()) + viewChanges();
}

// Fills the fields behind the stored ones. Lookups go first, in the order they were added, so a
// calculation can read their results and a later lookup can use an earlier one as its key.
void Table::completeRecord(Record& record)
{
    if (m_extraFields.isEmpty())
        return;
    record.resize(fieldCount());
    for (Lookup& lookup : m_lookups) {
        QVariantList keys;
        bool allNull = true;
        for (const QString& name : lookup.keyFields) {
            const int i = fieldIndexOf(name);
            // A key field that doesn't exist counts as null instead of failing.
            keys << (i >= 0 ? record.value(i) : QVariant());
            allNull = allNull && keys.last().isNull();
        }
        // A key that is null in all its parts gives null without a search, while one that is null
        // in part is still looked up. A closed dataset gives null as well.
        if (allNull || !lookup.dataset || !lookup.dataset->active()) {
            record[lookup.field] = QVariant();
            continue;
        }
        // The answers are kept until the dataset they come from is written or shows other rows.
        const quint64 generation = lookupGeneration(lookup);
        if (generation != lookup.answersGeneration) {
            lookup.answers.clear();
            lookup.answersGeneration = generation;
        }
        // Rows that share a key share one search: a hundred lines with the same article ask its
        // dataset once. An answer of "not found" is kept like any other.
        const QString cacheKey = lookupCacheKey(keys);
        auto cached = lookup.answers.constFind(cacheKey);
        if (cached == lookup.answers.constEnd())
            cached = lookup.answers.insert(cacheKey, lookup.dataset->lookup(lookup.lookupKeyFields, keys, lookup.resultField));
        record[lookup.field] = *cached;
    }
    if (events.onCalcFields) {
        CalcRow row(m_fields, m_fieldNames, record);
        events.onCalcFields(row);
    }
}

// Converts values to the types of the key fields, by position. Fewer values than key parts give a
// partial key, and surplus ones are ignored: under the key (Year, Number), {2020} gives one value
// and {2020, 5, 9} gives two. A value that doesn't convert returns false, and then the output may
// be half filled.
bool Table::keyValues(const QVariantList& values, QVariantList* converted) const
{
    converted->clear();
    const qsizetype n = std::min(values.size(), m_key.size());
    try {
        for (qsizetype i = 0; i < n; ++i)
            converted->append(toFieldValue(m_def.fields[m_key[i].field], values[i]));
    } catch (const DbError&) {
        return false;
    }
    return true;
}

// Returns the first matching row in view order, within the current link and range, or -1.
RowId Table::firstMatch(const RowTest& test)
{
    if (m_linkEmpty)
        return -1;
    // Without a filter the storage's first match is the answer, so one row is asked for. The
    // storage isn't told of the cursor's filter, so with one in force all the matches are fetched
    // and the first that is in the view is taken.
    if (!filtered()) {
        const std::vector<RowId> ids = m_storage->find(viewSpec(), test, 1);
        return ids.empty() ? -1 : ids.front();
    }
    ensureView();
    for (RowId id : m_storage->find(viewSpec(), test, 0))
        if (positionOf(id) >= 0)
            return id;
    return -1;
}


// A value that can't be converted, or no value at all, counts as not found.
bool Table::findKey(const QVariantList& values)
{
    checkBrowseMode();
    QVariantList key;
    if (!keyValues(values, &key) || key.isEmpty())
        return false;
    return moveToRow(firstMatch(RowTest{RowTest::Kind::KeyEquals, key, {}, {}}));
}

// With ascending keys 10, 20 and 30, searching for 15 lands on 20 and searching for 35 lands on
// 30, the last row. The result is false just when a value doesn't convert; an empty view still
// returns true.
bool Table::findNearest(const QVariantList& values)
{
    checkBrowseMode();
    QVariantList key;
    if (!keyValues(values, &key))
        return false;
    const RowId id = firstMatch(RowTest{RowTest::Kind::KeyAtOrAfter, key, {}, {}});
    if (id >= 0)
        return moveToRow(id);
    if (!isEmpty())
        last();
    return true;
}

// On a closed table the raw values wait for open(), since the types they convert to depend on the
// key in use then.
void Table::setRange(const QVariantList& low, const QVariantList& high)
{
    if (!active()) {
        m_pendingRange = std::make_pair(low, high);
        return;
    }
    checkBrowseMode();
    QVariantList lowKey, highKey;
    // Both ends are converted before m_range is touched, so a bad value leaves the current range
    // in force.
    if (!keyValues(low, &lowKey) || !keyValues(high, &highKey))
        throw DbError(ErrorCode::General, QStringLiteral("Valor de rango no válido para el índice de %1").arg(m_tableName));
    m_range = std::make_pair(lowKey, highKey);
    invalidateView();
    first();
    notify(DataEvent::DataChanged);
}

bool Table::rangeToKey(const QVariantList& key)
{
    // On a closed table this just leaves the range pending, and the open() that follows applies
    // it, so no unrestricted view is loaded in between.
    setRange(key, key);
    if (!active())
        open();
    return !isEmpty();
}

void Table::cancelRange()
{
    // Dropped before the early return, so that cancelling on a closed table also works. Unlike
    // setRange(), this doesn't go to the first row.
    m_pendingRange.reset();
    if (!m_range)
        return;
    checkBrowseMode();
    m_range.reset();
    invalidateView();
    notify(DataEvent::DataChanged);
}

// Searches stored fields through the storage; as soon as one of the fields is a lookup or a
// calculation, the whole search falls back to the base class.
RowId Table::findFirst(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    checkBrowseMode();
    RowTest test{RowTest::Kind::FieldsMatch, {}, {}, options};
    for (int k = 0; k < fields.size(); ++k) {
        const int i = fieldIndexOf(fields[k]);
        if (i < 0)
            throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(fields[k]));
        if (i >= dataFieldCount())
            return Cursor::findFirst(fields, values, options); // a lookup or calculated field: scan the view
        try {
            test.values << toFieldValue(m_def.fields[i], values.value(k));
        } catch (const DbError&) {
            // A value that doesn't fit the field's type can't be in any row, so this is "not
            // found" and not an error. An unknown field name does throw.
            return -1;
        }
        test.fields << i;
    }
    return firstMatch(test);
}

QVariant Table::lookupValue(const QStringList& fields, const QVariantList& values, int resultField)
{
    // A stored field of a row found by stored fields, in a view without a filter: one statement
    // finds the row and reads the field.
    if (filtered() || resultField >= dataFieldCount())
        return Cursor::lookupValue(fields, values, resultField);
    // The storage reads what is written, so a pending edit is settled first. The search itself
    // doesn't move the cursor.
    checkBrowseMode();
    RowTest test{RowTest::Kind::FieldsMatch, {}, {}, {}};
    for (int k = 0; k < fields.size(); ++k) {
        const int i = fieldIndexOf(fields[k]);
        if (i < 0)
            throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(fields[k]));
        if (i >= dataFieldCount())
            return Cursor::lookupValue(fields, values, resultField);
        try {
            test.values << toFieldValue(m_def.fields[i], values.value(k));
        } catch (const DbError&) {
            return {};
        }
        test.fields << i;
    }
    if (m_linkEmpty)
        return {};
    const std::optional<FoundValue> found = m_storage->findValue(viewSpec(), test, resultField);
    // No row found and a row whose field is null both come out as a null value.
    return found ? found->value : QVariant();
}

void Table::refresh()
{
    checkBrowseMode();
    fire(events.beforeRefresh);
    // What this table shows may feed other datasets' lookups and calculations: they read again.
    Database::noteWrite(m_def.name);
    // Dropped outright, without waiting for a generation to differ, so that the reread rows look
    // everything up again.
    for (Lookup& lookup : m_lookups)
        lookup.answers.clear();
    Cursor::refresh();
    fire(events.afterRefresh);
}

// Repeats an operation for as long as its handler answers Retry. The whole operation runs again,
// so it has to leave its state fit for another try, as doPost() does by clearing the numbers it
// gave out. Exceptions other than DbError pass straight through.
template <typename Operation>
void Table::withErrorEvent(const TableErrorEvent& handler, Operation operation)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (const DbError& error) {
            if (!handler)
                throw;
            switch (handler(*this, error)) {
            case ErrorAction::Fail:
                throw;
            case ErrorAction::Abort:
                throw Abort();
            case ErrorAction::Retry:
                break;
            }
        }
    }
}

void Table::runWithErrorEvent(const TableErrorEvent& handler, const std::function<void()>& check)
{
    withErrorEvent(handler, check);
}

// Starts a new row in the buffer; nothing reaches the storage until post(). The current id is
// saved so that cancel() can go back to it.
void Table::append()
{
    checkBrowseMode();
    fire(events.beforeInsert);
    m_idBeforeInsert = currentId();
    m_buffer = Record(fieldCount());
    m_original.clear();
    forgetSetFields();
    if (m_master && m_link) {
        // The new row takes the master's values, so that it belongs to the detail's view. With
        // link (7) and key (Order, Line), Order becomes 7 and Line stays null. The fields are
        // marked as set to be written by doPost(), yet m_modified stays false.
        for (int i = 0; i < m_link->size() && i < m_key.size(); ++i) {
            const int field = m_key[i].field;
            m_buffer[field] = toFieldValue(m_def.fields[field], m_link->at(i));
            markSet(field);
        }
    }
    completeRecord(m_buffer);
    m_modified = false;
    setState(State::Insert);
    fire(events.afterInsert);
}

// The key order decides where a new row appears, so inserting at the cursor and appending are the
// same.
void Table::insert() { append(); }

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    // With no row to edit, a new one is begun: the insert events fire, not the edit ones.
    if (isEmpty()) {
        append();
        return;
    }
    fire(events.beforeEdit);
    withErrorEvent(events.onEditError, [this] { doEdit(); });
    fire(events.afterEdit);
}

// Takes the lock, makes sure the buffer holds the row as it is now stored, and enters Edit. It
// runs inside withErrorEvent(), so a busy lock can be retried by the handler.
void Table::doEdit()
{
    const RowId id = currentId();
    if (m_storage->supportsLocks()) {
        if (m_database->inTransaction()) {
            // The row is taken for writing first (waiting while another desktop's transaction
            // has it), then its record lock is held to the transaction's end: what is read below
            // is the last committed row, and nobody changes it before this transaction ends.
            if (!knowsHeldRow(id))
                m_database->lockRowForWrite(m_def.name, id);
            // m_lockedRow isn't set here, so releaseLock() after post or cancel leaves this lock
            // alone and it lasts as long as the transaction.
            m_database->holdRecordLock(m_def.name, id);
        } else {
            m_database->locks().acquire(m_def.name, id);
            m_lockedRow = id;
        }
    }
    // Another desktop may have changed the row since the view was read: it is read again, unless
    // nobody has written to the table since this cursor last read or wrote the row (a row edited
    // over and over, as a counter, spares reading it whole each time).
    const bool held = knowsHeldRow(id);
    // The sequence is read before the row. If another session writes between the two reads, the
    // number kept is older than the row, which costs one more reading later; the other way round,
    // an old row would pass for current.
    const qint64 sequence = held ? -1 : m_storage->changeSequence();
    if (held || knowsRow(id, sequence)) {
        // Only stored fields are remembered, so the row is widened again and its lookups and
        // calculations are worked out afresh.
        m_buffer = m_knownRow->stored;
        m_buffer.resize(fieldCount());
        completeRecord(m_buffer);
    } else {
        // Without this, currentRecord() could return the copy read with the view, which may be
        // older than the lock.
        dropCachedRows();
        m_buffer = currentRecord();
        rememberRow(id, sequence, m_buffer.mid(0, dataFieldCount()));
    }
    // doPost() compares against this copy to write just the fields that differ.
    m_original = m_buffer;
    forgetSetFields();
    m_modified = false;
    setState(State::Edit);
}

// A negative sequence means there is no number to check the row against later, so nothing is
// remembered. The value of rewinds() is kept along with it, and once that has moved on the row no
// longer counts as known.
void Table::rememberRow(RowId id, qint64 sequence, const Record& stored)
{
    if (sequence < 0)
        m_knownRow.reset();
    else
        m_knownRow = KnownRow{id, sequence, m_database->rewinds(), stored};
}

std::optional<quint64> Table::tableHold() const
{
    if (!m_storage || !m_storage->holdsTable())
        return std::nullopt;
    return m_storage->holdStart();
}

// True while the table is still held and nothing has been written through this storage's
// generation since doPost() noted the row. Neither test needs the change sequence.
bool Table::knowsHeldRow(RowId id) const
{
    return m_knownRow && m_knownRow->heldGeneration && m_knownRow->id == id &&
           m_knownRow->rewinds == m_database->rewinds() && m_storage->holdsTable() &&
           *m_knownRow->heldGeneration == m_storage->generation();
}

bool Table::knowsRow(RowId id, qint64 sequence) const
{
    return m_knownRow && sequence >= 0 && m_knownRow->id == id && m_knownRow->sequence == sequence &&
           m_knownRow->rewinds == m_database->rewinds();
}

void Table::releaseLock()
{
    if (m_lockedRow < 0)
        return;
    const RowId id = m_lockedRow;
    // Cleared before the release, so that a release that throws isn't tried a second time by
    // close().
    m_lockedRow = -1;
    if (m_database && m_storage && m_storage->supportsLocks())
        m_database->locks().release(m_def.name, id);
}

// Changes the buffer only. Text length isn't tested here but in validateBuffer(), when the row is
// posted.
void Table::setFieldValue(int index, const QVariant& value)
{
    if (!isEditing())
        throw DbError(ErrorCode::NotEditing,
                      QStringLiteral("La tabla %1 no está en modo de edición").arg(tableNameFromFile(m_tableName)));
    if (index >= dataFieldCount())
        throw DbError(ErrorCode::General,
                      QStringLiteral("El campo %1 no se puede modificar").arg(field(index).name()));
    m_buffer[index] = toFieldValue(m_def.fields[index], value);
    markSet(index);
    m_modified = true;
    // Lookups and calculations are redone before observers are told, so that they read values
    // matching the new one. MasterLink is among them: typing in a master's key field relinks its
    // details.
    completeRecord(m_buffer);
    notify(DataEvent::FieldChanged, index);
}

// The flags answer "already set?" at once, and the list tells which fields to write. Both must
// agree, with each field listed once.
void Table::markSet(int field)
{
    if (m_isSet[static_cast<size_t>(field)])
        return;
    m_isSet[static_cast<size_t>(field)] = true;
    m_setFields << field;
}

// Resets just the flags that are listed. append() and doEdit() call it before an edit begins, so
// marks left by a cancelled one don't count.
void Table::forgetSetFields()
{
    for (int field : m_setFields)
        m_isSet[static_cast<size_t>(field)] = false;
    m_setFields.clear();
}

// Looks just at fields set in this edit, so a stored text that is already too long doesn't block a
// change to another field.
void Table::validateBuffer() const
{
    for (int i : m_setFields)
        checkSize(m_def.fields[i], m_buffer[i]);
}

// Tells whether a change may move a row or take it out of the view. Range and link apply to key
// fields, so testing the key covers them; a filter may read any field, so it always counts.
bool Table::viewDependsOn(const QVector<int>& changedFields) const
{
    if (filtered())
        return true;
    for (const KeyPart& part : m_key)
        if (changedFields.contains(part.field))
            return true;
    return false;
}

// beforePost fires once, however often the handler retries the write.
void Table::post()
{
    requireActive();
    if (!isEditing())
        return;
    fire(events.beforePost);
    withErrorEvent(events.onPostError, [this] {
        try {
            doPost();
        } catch (const DbError& error) {
            if (!error.is(ErrorCode::KeyViolation))
                throw;
            // The message is rewritten inside the operation, so that onPostError already receives
            // the readable one. m_buffer still holds the rejected values, as doPost() clears it
            // only on success.
            throw DbError(keyViolation(error.error()));
        }
    });
    fire(events.afterPost);
}

Error Table::keyViolation(const Error& error) const
{
    // The key of a unique index when the database's text names it (SQLite names its fields as
    // table.field, PostgreSQL the index), else the primary key.
    const QString table = tableKey(m_def.name);
    QStringList fields = m_def.primaryKey;
    for (const IndexDef& index : m_def.indexes) {
        if (!index.unique)
            continue;
        bool named = error.detail.contains(QLatin1Char('"') + table + QStringLiteral("__") + index.name.toLower() +
                                               QLatin1Char('"'),
                                           Qt::CaseInsensitive);
        // All the fields of the index must appear as table.field; for an index on Code and Year,
        // finding customers.code alone isn't enough.
        if (!named) {
            named = !index.fields.isEmpty();
            for (const QString& field : index.fields)
                named = named && error.detail.contains(table + QLatin1Char('.') + field, Qt::CaseInsensitive);
        }
        if (named) {
            fields = index.fields;
            break;
        }
    }
    QStringList parts;
    for (const QString& name : fields) {
        const int i = m_def.fieldIndex(name);
        if (i < 0)
            return error;
        const QString value = i < m_buffer.size() ? variantToText(m_buffer[i]) : QString();
        parts << m_def.fields[i].name + QLatin1Char(' ') + (value.isEmpty() ? QStringLiteral("(vacío)") : value);
    }
    if (parts.isEmpty())
        return error;
    // The last part is joined with "y" and the others with commas: three fields read "A 1, B 2 y C
    // 3", and a single one stands alone.
    const QString last = parts.takeLast();
    Error told = error;
    told.message = QStringLiteral("Ya existe un registro con %1 en la tabla %2")
                       .arg(parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" y ") + last,
                            tableNameFromFile(m_tableName).toUpper());
    return told;
}

// Writes the buffer, then brings lock, buffer, view and state back to browsing. A failure in the
// write leaves the edit as it was, so the user can correct it or the handler can retry.
void Table::doPost()
{
    validateBuffer();
    RowId id = currentId();
    bool reorder = false;
    if (m_state == State::Insert) {
        // An autoincrement field left empty takes the next number, given again should this fail.
        // The number and the row that takes it go together: outside a transaction, in one of
        // their own.
        std::optional<TransactionGuard> numbering;
        if (!m_database->inTransaction() && m_storage->numbersInTransaction() &&
            std::any_of(m_autoIncFields.begin(), m_autoIncFields.end(), [this](int i) { return m_buffer[i].isNull(); }))
            numbering.emplace(*m_database);
        QVector<int> fields = m_setFields;
        QVector<int> numbered;
        for (int i : m_autoIncFields) {
            if (!m_buffer[i].isNull())
                continue;
            m_buffer[i] = m_storage->nextAutoIncrement(i);
            numbered << i;
            // A field set explicitly to null is already in the list, and adding it again would
            // write the column twice.
            if (!m_isSet[static_cast<size_t>(i)])
                fields << i;
        }
        std::sort(fields.begin(), fields.end());
        try {
            id = m_storage->insert(m_buffer, fields);
            if (numbering)
                numbering->commit();
        } catch (...) {
            // Back to null, so that a retry asks for fresh numbers and doesn't keep ones given out
            // by the failed try.
            for (int i : numbered)
                m_buffer[i] = QVariant();
            throw;
        }
        reorder = true;
    } else {
        QVector<int> changed;
        // A field set and then put back to its old value isn't written. Nulls are compared
        // separately because a null text and an empty one can be equal as QVariant.
        for (int i : m_setFields)
            if (m_buffer[i] != m_original[i] || m_buffer[i].isNull() != m_original[i].isNull())
                changed << i;
        std::sort(changed.begin(), changed.end());
        m_storage->update(id, m_buffer, changed);
        reorder = viewDependsOn(changed);
        // Inside a transaction, once this session has written to the table, no other session can
        // write to it until the transaction ends (one writer on SQLite; on PostgreSQL the first
        // write locks the table's row of change numbers): the row is what was written here, under
        // the hold that lasts (its sequence is not read) or else under the sequence it now has.
        if (m_database->inTransaction()) {
            Record stored = m_buffer.mid(0, dataFieldCount());
            // Written values are replaced by what the storage would return on reading them, so the
            // remembered row matches a real reading.
            for (int i : changed)
                stored[i] = m_storage->readBack(i, stored[i]);
            if (m_storage->holdsTable()) {
                // The sequence of -1 makes knowsRow() reject this entry; just knowsHeldRow(),
                // which goes by the generation taken after the write, accepts it.
                m_knownRow = KnownRow{id, -1, m_database->rewinds(), std::move(stored), m_storage->generation()};
            } else {
                rememberRow(id, m_storage->changeSequence(), stored);
            }
        } else {
            // With no transaction another session may write the row at any moment, so the next
            // edit reads it again.
            m_knownRow.reset();
        }
    }
    // The lock goes back only after the row is written, or another session could start from the
    // old values.
    releaseLock();
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    forgetSetFields();
    // Done before moveToId(), which must find the row at its new place. When neither order nor
    // filter is affected, the list of ids still holds.
    if (reorder)
        invalidateView();
    moveToId(id);
    setState(State::Browse);
    notify(DataEvent::DataChanged);
}

void Table::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    releaseLock();
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    // Set directly, without setState(), so that observers are told only after the cursor is back
    // on its row.
    m_state = State::Browse;
    // A cancelled insert returns to the row the cursor stood on before append(), if there was one.
    if (wasInsert && m_idBeforeInsert >= 0)
        moveToId(m_idBeforeInsert);
    setFlags(isEmpty(), isEmpty());
    notify(DataEvent::StateChanged);
    announceMove();
    fire(events.afterCancel);
}

// On a row being inserted there is nothing stored to delete, so it is just cancelled, with no
// delete events. An edit is dropped first, and then the stored row is deleted.
void Table::deleteRecord()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    ensureView();
    if (isEmpty())
        throw DbError(ErrorCode::EmptyTable, QStringLiteral("No se puede borrar: la tabla %1 está vacía").arg(m_tableName));
    fire(events.beforeDelete);
    withErrorEvent(events.onDeleteError, [this] { doDelete(); });
    fire(events.afterDelete);
}

// Deletes the rows in the view, not the whole table: link, range and filter all limit it. It
// returns how many went.
int Table::deleteAll()
{
    requireActive();
    if (isEditing())
        cancel();
    if (!writesViewAtOnce(false)) {
        int deleted = 0;
        // One by one from the end, so that handlers and locks work for each row. A failure stops
        // the loop with the earlier rows already deleted.
        for (last(); !isEmpty(); last()) {
            deleteRecord();
            ++deleted;
        }
        return deleted;
    }
    // A copy, since the view is emptied below and the count is still needed for the result.
    const std::vector<RowId> ids = view();
    if (ids.empty())
        return 0;
    checkLocksOfOthers(ids);
    m_storage->remove(ids);
    removeAllFromView();
    notify(DataEvent::DataChanged);
    return static_cast<int>(ids.size());
}

// Keeps the given order and drops repeats and rows outside the view: with 9 not shown, {5, 9, 5,
// 3} gives {5, 3}. The ids kept are also left in seen for the caller.
std::vector<RowId> Table::idsInView(const std::vector<RowId>& ids, QSet<RowId>& seen)
{
    std::vector<RowId> inView;
    inView.reserve(ids.size());
    ensureView();
    for (RowId id : ids)
        if (positionOf(id) >= 0 && !seen.contains(id)) {
            seen.insert(id);
            inView.push_back(id);
        }
    return inView;
}

int Table::deleteRows(const std::vector<RowId>& ids)
{
    requireActive();
    if (isEditing())
        cancel();
    QSet<RowId> seen;
    const std::vector<RowId> inView = idsInView(ids, seen);
    if (inView.empty())
        return 0;
    if (!writesViewAtOnce(false)) {
        // Back on the row the cursor stood on, or the next one left, as below.
        const std::vector<RowId>& rows = view();
        // The row to return to is chosen before anything is deleted. In a view 1 to 5 with the
        // cursor on 2, deleting 2 and 3 leaves it on 4; with the cursor on 4, deleting 4 and 5
        // finds none, and last() then gives 3.
        RowId stay = -1;
        for (size_t i = static_cast<size_t>(std::max(positionOf(currentId()), 0)); i < rows.size() && stay < 0; ++i)
            if (!seen.contains(rows[i]))
                stay = rows[i];
        int deleted = 0;
        for (RowId id : inView) {
            if (!moveToRow(id))
                continue;
            deleteRecord();
            ++deleted;
        }
        if (!moveToRow(stay))
            last();
        return deleted;
    }
    checkLocksOfOthers(inView);
    m_storage->remove(inView);
    removeFromView(inView);
    notify(DataEvent::DataChanged);
    return static_cast<int>(inView.size());
}

int Table::updateAll(const QList<std::pair<QString, QVariant>>& values)
{
    requireActive();
    if (isEditing())
        cancel();
    const std::vector<RowId> ids = view();
    return updateRows(ids, values);
}

// The ids are fixed before the first write, so a change to a key field can't make a row come up
// twice or be skipped.
int Table::updateRows(const std::vector<RowId>& ids, const QList<std::pair<QString, QVariant>>& values)
{
    requireActive();
    if (isEditing())
        cancel();
    QSet<RowId> seen;
    const std::vector<RowId> inView = idsInView(ids, seen);
    if (!writesViewAtOnce(true)) {
        int updated = 0;
        for (RowId id : inView) {
            if (!moveToRow(id))
                continue;
            edit();
            try {
                for (const auto& [name, value] : values)
                    field(name).setValue(value);
                post();
            } catch (...) {
                // Drops the edit of the failing row before passing the error on; rows posted
                // earlier in the loop are not undone here.
                cancel();
                throw;
            }
            ++updated;
        }
        first();
        return updated;
    }
    // All names, types and sizes are checked before the storage is called, so a bad value changes
    // no row. The record carries the new values, and changed tells which of its fields count.
    Record record(dataFieldCount());
    QVector<int> changed;
    for (const auto& [name, value] : values) {
        const int i = field(name).index();
        if (i >= dataFieldCount())
            throw DbError(ErrorCode::General, QStringLiteral("El campo %1 no se puede modificar").arg(name));
        record[i] = toFieldValue(m_def.fields[i], value);
        checkSize(m_def.fields[i], record[i]);
        changed << i;
    }
    if (!inView.empty()) {
        checkLocksOfOthers(inView);
        m_storage->update(inView, record, changed);
        // The remembered row may be one of those just updated.
        m_knownRow.reset();
        // If order and membership can't have changed, the list of ids stays and just the row
        // contents are read again.
        if (viewDependsOn(changed))
            invalidateView();
        else
            dropCachedRows();
    }
    first();
    notify(DataEvent::DataChanged);
    return static_cast<int>(inView.size());
}

// The short way handles all the rows in one call, so it is allowed only when no handler expects to
// be called for each of them. It also needs a transaction and a storage with locks; otherwise the
// row-by-row way is taken.
bool Table::writesViewAtOnce(bool editing) const
{
    if (!m_storage->supportsLocks() || !m_database->inTransaction())
        return false;
    if (editing)
        return !events.beforeEdit && !events.afterEdit && !events.onEditError && !events.beforePost &&
               !events.afterPost && !events.onPostError;
    return !events.beforeDelete && !events.afterDelete && !events.onDeleteError;
}

void Table::checkLocksOfOthers(const std::vector<RowId>& ids)
{
    // As doDelete does for one row: the lock of a session that is gone does not stop it.
    m_database->locks().requireNoneLockedByOthers(m_def.name, ids);
}

void Table::doDelete()
{
    const RowId id = currentId();
    // From here on, locks means "a lock must be taken and given back around this delete", not just
    // that the storage has them.
    bool locks = m_storage->supportsLocks();
    // Inside a transaction the deleted row is held against the other sessions' writes until the
    // end anyway (one writer on SQLite, the row's own lock on a server): a lock taken and dropped
    // around the delete adds nothing to the check that nobody else is editing the row, and costs
    // two writes to the lock table for every row of a long run. When another session holds the
    // lock, taking it fails (or clears the lock of a session that is gone) as it always did.
    if (locks && m_database->inTransaction())
        locks = m_database->locks().lockedByOther(m_def.name, id);
    if (locks)
        m_database->locks().acquire(m_def.name, id);
    try {
        m_storage->remove(id);
    } catch (...) {
        // Given back on failure too, so that a refused delete doesn't leave the row locked and a
        // retry can take it again.
        if (locks)
            m_database->locks().release(m_def.name, id);
        throw;
    }
    if (locks)
        m_database->locks().release(m_def.name, id);
    // Taken out of the list of ids directly, as a deletion doesn't change the order of the rest.
    removeCurrentFromView();
    notify(DataEvent::DataChanged);
}

} // namespace engine
