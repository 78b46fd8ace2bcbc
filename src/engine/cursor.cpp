/*
 * Presents a set of rows as an ordered list of row ids with a current position, and reads the
 * records themselves only when asked. A change marks the view invalid; the next call that needs it
 * goes through ensureView(), which reads the ids again and finds the current row's place. Moves
 * set the position and the bof/eof flags and then announce themselves to the observers. Records
 * are read in pages into a cache that is dropped when the source generation changes, while in Edit
 * and Insert the current values come from a separate buffer.
 */
#include "engine/cursor.h"

#include "engine/collation.h"

#include <QSet>

#include <algorithm>

namespace engine {

namespace {
// The most rows recordOf reads at once; the cache limit is also never below four such pages.
constexpr int kPageSize = 50;
} // namespace

QVariant RowView::value(const QString& field) const
{
    const int i = m_names.indexOf(field);
    // A known field beyond the end of a short record reads as null; only an unknown name is an
    // error.
    if (i >= 0)
        return i < m_values.size() ? m_values[i] : QVariant();
    throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(field));
}

void CalcRow::setValue(const QString& field, const QVariant& value)
{
    const int i = m_names.indexOf(field);
    if (i < 0)
        throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(field));
    const Field& f = m_fields[static_cast<size_t>(i)];
    // Only calculated fields may be written here, so a calculation cannot change stored data. The
    // value is converted to the field's type first.
    if (f.role() != FieldRole::Calculated)
        throw DbError(ErrorCode::General, QStringLiteral("El campo %1 no es calculado").arg(field));
    m_values[i] = toFieldValue(f.def(), value);
}

Cursor::~Cursor() = default;

// A field's index is also its place in every Record, so the name index, the field list and the
// empty record are made again together.
void Cursor::setFieldDefs(const QVector<FieldDef>& defs)
{
    m_fields.clear();
    m_fieldNames.clear();
    for (int i = 0; i < defs.size(); ++i) {
        m_fields.emplace_back(this, i, defs[i], FieldRole::Data);
        m_fieldNames.add(defs[i].name, i);
    }
    m_emptyRecord = Record(defs.size());
}

void Cursor::addField(const FieldDef& def, FieldRole role)
{
    // The size before the insertion is the index of the new field, so the name is registered
    // first.
    m_fieldNames.add(def.name, static_cast<int>(m_fields.size()));
    m_fields.emplace_back(this, static_cast<int>(m_fields.size()), def, role);
    m_emptyRecord = Record(static_cast<qsizetype>(m_fields.size()));
}

int Cursor::fieldIndexOf(const QString& name) const { return m_fieldNames.indexOf(name); }

int Cursor::cacheLimit() const
{
    // Wide rows are cached in smaller numbers, but at least 200 are allowed. The inner max avoids
    // dividing by zero while there are no fields.
    return std::max(4 * kPageSize, kCachedValues / std::max(1, static_cast<int>(m_fields.size())));
}

Field* Cursor::findField(const QString& name)
{
    const int i = fieldIndexOf(name);
    return i < 0 ? nullptr : &m_fields[static_cast<size_t>(i)];
}

Field& Cursor::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(name));
}

QStringList Cursor::fieldNames() const
{
    QStringList names;
    for (const Field& f : m_fields)
        names << f.name();
    return names;
}

// The state must be Browse before first(), which refuses a closed cursor. With rows present,
// observers get Scrolled for the first one and then Opened; an empty view gives Opened alone.
void Cursor::activate()
{
    m_state = State::Browse;
    m_viewValid = false;
    m_currentId = -1;
    m_pos = -1;
    m_announcedId = -1;
    dropCachedRows();
    ++m_viewChanges;
    first();
    notify(DataEvent::Opened);
}

void Cursor::deactivate()
{
    // Remembered so that closing a closed cursor sends no second Closed event.
    const bool wasActive = m_state != State::Inactive;
    m_state = State::Inactive;
    m_rows.clear();
    m_positions.reset();
    ++m_viewChanges;
    // Dropping the cache hands its records to the pool, so the pool is emptied after it.
    dropCachedRows();
    m_pool.clear();
    m_viewValid = false;
    m_currentId = -1;
    m_pos = -1;
    m_bof = m_eof = true;
    m_buffer.clear();
    m_modified = false;
    m_announcedId = -1;
    if (wasActive)
        notify(DataEvent::Closed);
}

void Cursor::close() { deactivate(); }

void Cursor::addObserver(DataObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Cursor::removeObserver(DataObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Cursor::enableControls()
{
    // Disabling is counted: at 2 this call only brings the count to 1, and the next one wakes the
    // controls. A call with the count at 0 does nothing.
    if (m_disabledControls == 0 || --m_disabledControls > 0)
        return;
    // However many events the controls missed, they get a single DataChanged.
    if (m_controlsMissedChange) {
        m_controlsMissedChange = false;
        for (DataObserver* observer : std::vector<DataObserver*>(m_observers))
            if (observer->isControl())
                observer->dataEvent(*this, DataEvent::DataChanged, -1);
    }
}

void Cursor::notify(DataEvent event, int field)
{
    if (event == DataEvent::Scrolled || event == DataEvent::DataChanged || event == DataEvent::Opened) {
        const bool moved = m_announcedId != m_currentId;
        // Recorded before scrolled() runs, so that a move made from inside it is compared with
        // this row and not announced against the old one.
        m_announcedId = m_currentId;
        if (moved || event == DataEvent::Scrolled)
            scrolled();
    }
    // The loop runs over a copy, because an observer may add or remove observers while it handles
    // the event.
    for (DataObserver* observer : std::vector<DataObserver*>(m_observers)) {
        if (observer->isControl() && m_disabledControls > 0) {
            m_controlsMissedChange = true;
            continue;
        }
        observer->dataEvent(*this, event, field);
    }
}

void Cursor::announceMove()
{
    // Rows are compared by id, not by position: first() on the first row sends nothing, and
    // neither does a row that only changed place.
    if (m_state != State::Inactive && m_currentId != m_announcedId)
        notify(DataEvent::Scrolled);
}

void Cursor::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    notify(DataEvent::StateChanged);
}

void Cursor::databaseClosing() { deactivate(); }

// Nothing is read here. The current id and position are kept, so that ensureView() can find the
// same row, or one near it, in the new view.
void Cursor::invalidateView()
{
    m_viewValid = false;
    ++m_viewChanges;
    dropCachedRows();
}

quint64 Cursor::fieldGeneration(int field) const
{
    Q_UNUSED(field);
    // m_viewChanges only goes up, so a new view moves the number even when the source generation
    // is unchanged.
    return sourceGeneration() + m_viewChanges;
}

void Cursor::checkBrowseMode()
{
    // Only a closed cursor is refused; Edit and Insert pass this check.
    if (m_state == State::Inactive)
        throw DbError(ErrorCode::General, QStringLiteral("No se puede realizar esta operación en un conjunto de datos cerrado"));
}

bool Cursor::rowPassesFilter(const Record& record)
{
    return !m_filtered || !m_filter || m_filter(RowView(m_fieldNames, record));
}

void Cursor::ensureView()
{
    if (m_viewValid)
        return;
    // The rows that followed the current one, in case it is gone from the new view.
    std::vector<RowId> followers;
    // Position and id must still agree; otherwise the rows after m_pos are not the ones that
    // followed the current row.
    if (m_pos >= 0 && m_pos < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(m_pos)] == m_currentId)
        followers.assign(m_rows.begin() + m_pos + 1, m_rows.end());
    std::vector<RowId> rows = loadView();
    // The filter sees completed records, so it can test calculated fields too. The price is that
    // every row of the view is loaded to decide which ids stay.
    if (m_filtered && m_filter) {
        QHash<RowId, Record> all;
        loadRows(rows, all);
        std::vector<RowId> kept;
        kept.reserve(rows.size());
        for (RowId id : rows) {
            auto it = all.find(id);
            // The row went away between reading the ids and reading the records.
            if (it == all.end())
                continue;
            completeRecord(*it);
            if (m_filter(RowView(m_fieldNames, *it)))
                kept.push_back(id);
        }
        rows.swap(kept);
    }
    m_rows.swap(rows);
    m_positions.reset();
    m_viewValid = true;
    const int n = static_cast<int>(m_rows.size());
    if (n == 0) {
        m_pos = -1;
        m_currentId = -1;
        return;
    }
    const int found = m_currentId >= 0 ? positionOf(m_currentId) : -1;
    if (found >= 0) {
        m_pos = found;
        return;
    }
    // The current row is gone: stand on the next row of the old order that is still there.
    if (!followers.empty()) {
        // With the old order 10, 20, 30, 40 and the cursor on 20, a new view of 10, 40 puts it on
        // 40. If none of the followers is left, the last row is taken.
        for (RowId id : followers) {
            const int position = positionOf(id);
            if (position >= 0) {
                setPosition(position);
                return;
            }
        }
        setPosition(n - 1);
        return;
    }
    // Nothing followed the old row or there was none: the old position is kept as far as the new
    // size allows, so position 3 in a view of 3 rows becomes 2, and -1 becomes 0.
    setPosition(std::clamp(m_pos, 0, n - 1));
}

int Cursor::positionOf(RowId id) { return m_positions.find(m_rows, id); }

void Cursor::setPosition(int position)
{
    m_pos = position;
    m_currentId = position >= 0 ? m_rows[static_cast<size_t>(position)] : -1;
}

void Cursor::moveToId(RowId id)
{
    m_currentId = id;
    if (m_viewValid) {
        const int pos = positionOf(id);
        if (pos >= 0)
            m_pos = pos;
        else
            m_viewValid = false;
    }
    m_bof = m_eof = false;
}

void Cursor::removeCurrentFromView()
{
    ensureView();
    const int n = static_cast<int>(m_rows.size());
    if (m_pos < 0 || m_pos >= n)
        return;
    const bool wasLast = m_pos == n - 1;
    // The id is taken out of the lookup and the cache while m_currentId still names the removed
    // row; setPosition changes it below.
    m_positions.removing(m_currentId);
    m_rows.erase(m_rows.begin() + m_pos);
    m_cache.remove(m_currentId);
    m_lastRecord = nullptr;
    if (m_rows.empty()) {
        setPosition(-1);
        m_bof = m_eof = true;
        return;
    }
    setPosition(std::min(m_pos, static_cast<int>(m_rows.size()) - 1));
    m_bof = false;
    // Removing the last row leaves the cursor on the new last one with eof set, so a loop that
    // deletes until eof ends.
    m_eof = wasLast;
}

void Cursor::removeAllFromView()
{
    for (RowId id : m_rows)
        m_cache.remove(id);
    m_rows.clear();
    m_positions.reset();
    // The empty list counts as a valid view and is not read again until something invalidates it.
    m_viewValid = true;
    setPosition(-1);
    m_bof = m_eof = true;
}

void Cursor::removeFromView(const std::vector<RowId>& ids)
{
    ensureView();
    const QSet<RowId> gone(ids.cbegin(), ids.cend());
    RowId stay = -1;
    // Looked for before the rows are erased, while m_pos still fits. From 20 in 10, 20, 30, 40,
    // removing 20 and 30 leads to 40; removing 20, 30 and 40 finds nothing, so the cursor ends on
    // 10 with eof set.
    for (size_t i = static_cast<size_t>(std::max(m_pos, 0)); i < m_rows.size() && stay < 0; ++i)
        if (!gone.contains(m_rows[i]))
            stay = m_rows[i];
    std::erase_if(m_rows, [&gone](RowId id) { return gone.contains(id); });
    for (RowId id : ids)
        m_cache.remove(id);
    m_lastRecord = nullptr;
    m_positions.reset();
    if (m_rows.empty()) {
        setPosition(-1);
        m_bof = m_eof = true;
        return;
    }
    setPosition(stay >= 0 ? positionOf(stay) : static_cast<int>(m_rows.size()) - 1);
    m_bof = false;
    m_eof = stay < 0;
}

void Cursor::first()
{
    checkBrowseMode();
    ensureView();
    setPosition(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
    announceMove();
}

void Cursor::last()
{
    checkBrowseMode();
    ensureView();
    // An empty view gives -1, which setPosition takes as no current row.
    setPosition(static_cast<int>(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
    announceMove();
}

void Cursor::next()
{
    moveBy(1);
}

void Cursor::prior()
{
    moveBy(-1);
}

// Returns the rows really moved, negative when going back. On position 3 of 5 rows, a distance of
// 4 is cut to position 4, returns 1 and sets eof.
int Cursor::moveBy(int distance)
{
    checkBrowseMode();
    ensureView();
    const int n = static_cast<int>(m_rows.size());
    if (n == 0) {
        m_bof = m_eof = true;
        return 0;
    }
    if (distance == 0)
        return 0;
    int target = m_pos + distance;
    bool bof = false, eof = false;
    if (target >= n) {
        target = n - 1;
        eof = true;
    } else if (target < 0) {
        target = 0;
        bof = true;
    }
    const int moved = target - m_pos;
    setPosition(target);
    // The flags tell that the move ran past an end, not that it stands on the end row: next() onto
    // the last row leaves eof false, and one more next() sets it.
    m_bof = bof;
    m_eof = eof;
    announceMove();
    return moved;
}

bool Cursor::isEmpty()
{
    return recordCount() == 0;
}

int Cursor::recordCount()
{
    if (m_state == State::Inactive)
        return 0;
    ensureView();
    return static_cast<int>(m_rows.size());
}

int Cursor::recNo()
{
    // Counts from 1. A row being inserted has no number and gives 0, as do a closed cursor and an
    // empty view.
    if (m_state != State::Browse && m_state != State::Edit)
        return 0;
    ensureView();
    return m_pos + 1;
}

void Cursor::setRecNo(int recNo)
{
    checkBrowseMode();
    ensureView();
    if (m_rows.empty())
        return;
    // Numbers out of range go to the nearest end: 0 means the first row, and a number past the end
    // the last.
    setPosition(std::clamp(recNo - 1, 0, static_cast<int>(m_rows.size()) - 1));
    m_bof = m_eof = false;
    announceMove();
}

// The reference points into the cache or to the empty record, so it is good only until the next
// call that may load or drop rows; copy the record to keep it.
const Record& Cursor::recordOf(RowId id, int positionHint)
{
    if (id < 0)
        return m_emptyRecord;
    if (m_cacheGeneration != sourceGeneration()) {
        dropCachedRows();
        m_cacheGeneration = sourceGeneration();
    }
    if (id == m_lastId && m_lastRecord)
        return *m_lastRecord; // a grid reads a row field by field
    auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd())
        return remember(id, *it);
    // Checked before loading, so the cache may pass the limit by up to one page. It is emptied
    // whole, without choosing among rows.
    if (m_cache.size() > cacheLimit())
        dropCachedRows();
    std::vector<RowId> ids;
    if (m_viewValid && positionHint >= 0 && positionHint < static_cast<int>(m_rows.size()) &&
        m_rows[static_cast<size_t>(positionHint)] == id) {
        // The rows from here on that are not read yet, as a grid shows them from its top row down;
        // when the rows after are read already (the grid scrolls up), the ones before.
        const int n = static_cast<int>(m_rows.size());
        const auto unread = [this](int position) { return !m_cache.contains(m_rows[static_cast<size_t>(position)]); };
        // From position 100 with nothing read after it, positions 100 to 149 are loaded; if 101 is
        // read already, as when scrolling up, 51 to 100 are, provided they are unread.
        int from = positionHint, to = positionHint + 1;
        while (to < n && to - from < kPageSize && unread(to))
            ++to;
        while (from > 0 && to - from < kPageSize && unread(from - 1))
            --from;
        ids.assign(m_rows.begin() + from, m_rows.begin() + to);
    } else {
        ids.push_back(id);
    }
    // Completed before they are cached: a lookup or calculation may read this cursor again.
    QHash<RowId, Record> loaded;
    loaded.reserve(static_cast<qsizetype>(ids.size()));
    loadRows(ids, loaded);
    for (Record& row : loaded)
        completeRecord(row);
    m_lastRecord = nullptr; // the cache may move its records
    m_cache.reserve(m_cache.size() + loaded.size());
    for (auto row = loaded.begin(); row != loaded.end(); ++row)
        m_cache.insert(row.key(), std::move(row.value()));
    it = m_cache.constFind(id);
    if (it == m_cache.constEnd())
        return m_emptyRecord; // deleted by someone else since the view was read
    return remember(id, *it);
}

// Keeps a pointer into m_cache, which holds only while the cache does not move or lose that
// record.
const Record& Cursor::remember(RowId id, const Record& record)
{
    m_lastId = id;
    m_lastRecord = &record;
    return record;
}

void Cursor::dropCachedRows()
{
    const size_t limit = static_cast<size_t>(cacheLimit());
    // The records are handed to the pool instead of being freed one by one, with the cache limit
    // passed along.
    for (Record& record : m_cache)
        m_pool.give(std::move(record), limit);
    m_cache.clear();
    m_lastRecord = nullptr;
}

const Record& Cursor::currentRecord()
{
    // m_pos is passed as a hint only while the view is valid; without it the row is read alone,
    // not with its page.
    return recordOf(m_currentId, m_viewValid ? m_pos : -1);
}

Record Cursor::currentValues()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer;
    // A closed cursor gives an empty record with a place for every field instead of an error.
    if (m_state == State::Inactive)
        return Record(fieldCount());
    return currentRecord();
}

QVariant Cursor::currentValue(int index)
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(index);
    if (m_state == State::Inactive)
        return {};
    return currentRecord().value(index);
}

QVariant Cursor::valueAt(int position, int fieldIndex)
{
    ensureView();
    if (position < 0 || position >= static_cast<int>(m_rows.size()))
        return {};
    // The row being edited shows its unsaved values. In Insert the row at m_pos keeps showing its
    // stored ones.
    if (isEditing() && position == m_pos && m_state == State::Edit)
        return m_buffer.value(fieldIndex);
    return recordOf(m_rows[static_cast<size_t>(position)], position).value(fieldIndex);
}

QVector<QVariant> Cursor::columnValues(int fieldIndex)
{
    ensureView();
    const int n = static_cast<int>(m_rows.size());
    QVector<QVariant> values;
    values.reserve(n);
    QHash<RowId, QVariant> read;
    // One column may be read without loading whole records. Not while editing, since that would
    // miss the buffer's value for the current row; the loop below goes through valueAt, which
    // includes it.
    if (!isEditing() && loadColumn(m_rows, fieldIndex, read)) {
        for (RowId id : m_rows)
            values << read.value(id);
        return values;
    }
    for (int position = 0; position < n; ++position)
        values << valueAt(position, fieldIndex);
    return values;
}

std::vector<std::pair<RowId, Record>> Cursor::rowsWhere(int fieldIndex,
                                                       const std::function<bool(const QVariant&)>& wanted)
{
    // One column is tested first, and whole records are loaded only for the rows that match.
    // columnValues has made the view valid, so values[i] belongs to m_rows[i].
    const QVector<QVariant> values = columnValues(fieldIndex);
    std::vector<RowId> ids;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (wanted(values[static_cast<qsizetype>(i)]))
            ids.push_back(m_rows[i]);
    QHash<RowId, Record> loaded;
    loaded.reserve(static_cast<qsizetype>(ids.size()));
    loadRows(ids, loaded);
    std::vector<std::pair<RowId, Record>> rows;
    rows.reserve(ids.size());
    // Follows the ids and not the hash, which has no order, so that the result keeps the order of
    // the view.
    for (RowId id : ids) {
        auto row = loaded.find(id);
        if (row == loaded.end())
            continue; // deleted by someone else since the view was read
        completeRecord(*row);
        rows.emplace_back(id, std::move(*row));
    }
    return rows;
}

void Cursor::setFieldValue(int, const QVariant&)
{
    throw DbError(ErrorCode::NotEditing, QStringLiteral("El conjunto de datos no está en modo de edición"));
}

Bookmark Cursor::bookmark() const
{
    // Holds the row id and not the position, so it still finds the row after the view is read in
    // another order. With no current row it holds -1, which moveToRow refuses.
    return Bookmark{m_currentId};
}

bool Cursor::moveToRow(RowId id)
{
    if (id < 0)
        return false;
    ensureView();
    const int pos = positionOf(id);
    // A row outside the view, for example one the filter hides, leaves the cursor where it was.
    if (pos < 0)
        return false;
    setPosition(pos);
    m_bof = m_eof = false;
    announceMove();
    return true;
}

bool Cursor::gotoBookmark(const Bookmark& bookmark)
{
    checkBrowseMode();
    return moveToRow(bookmark.id);
}

RowId Cursor::findFirst(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    QVector<int> indexes;
    // Names are resolved before the scan, so an unknown field throws even when there are no rows.
    for (const QString& name : fields)
        indexes << field(name).index();
    ensureView();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The position goes along as a hint, so a long scan loads its rows by pages and not one by
        // one.
        const Record& r = recordOf(m_rows[i], static_cast<int>(i));
        bool match = true;
        for (int k = 0; k < indexes.size() && match; ++k) {
            const Field& f = m_fields[static_cast<size_t>(indexes[k])];
            const QVariant& have = r.value(indexes[k]);
            // A value missing from a shorter list is taken as null.
            const QVariant want = values.value(k);
            if (isTextKind(f.kind()) || have.typeId() == QMetaType::QString) {
                const QString a = variantToText(have), b = variantToText(want);
                if (options.partialKey)
                    match = options.caseInsensitive ? startsWithIgnoringCase(a, b) : a.startsWith(b);
                else
                    match = options.caseInsensitive ? equalIgnoringCase(a, b) : a == b;
            } else {
                // The wanted value is brought to the field's type first, so a number given as text
                // can match a number field.
                match = compareValues(f.kind(), have, toFieldValue(f.def(), want), false) == 0;
            }
        }
        if (match)
            return m_rows[i];
    }
    return -1;
}

bool Cursor::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    checkBrowseMode();
    return moveToRow(findFirst(fields, values, options));
}

QVariant Cursor::lookup(const QStringList& fields, const QVariantList& values, const QString& resultField)
{
    return lookupValue(fields, values, field(resultField).index());
}

// Works on ids only: the current row stays and no event is sent. No match gives a null value.
QVariant Cursor::lookupValue(const QStringList& fields, const QVariantList& values, int resultField)
{
    const RowId id = findFirst(fields, values, {});
    if (id < 0)
        return {};
    return recordOf(id, -1).value(resultField);
}

void Cursor::refresh()
{
    checkBrowseMode();
    // The current id survives this, so the cursor returns to the same row if it is still there; if
    // not, the DataChanged below also reports the move.
    invalidateView();
    ensureView();
    if (m_rows.empty())
        m_bof = m_eof = true;
    notify(DataEvent::DataChanged);
}

void Cursor::setFilter(RowFilter filter)
{
    m_filter = std::move(filter);
    // With filtering off the function is only stored, and setFiltered(true) puts it to use.
    // Otherwise the view is read again and the cursor goes to its first row.
    if (m_filtered && active()) {
        invalidateView();
        first();
        notify(DataEvent::DataChanged);
    }
}

void Cursor::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    // On a closed cursor only the flag changes; the view read on opening applies it.
    if (active()) {
        invalidateView();
        first();
        notify(DataEvent::DataChanged);
    }
}

} // namespace engine
