#pragma once

#include "engine/errors.h"
#include "engine/field.h"
#include "engine/field_names.h"
#include "engine/record_pool.h"
#include "engine/row_positions.h"
#include "engine/values.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace engine {

class Database;

// A token for a row, valid across refresh while the row exists.
struct Bookmark {
    RowId id = -1;
    bool isValid() const { return id >= 0; }
    bool operator==(const Bookmark&) const = default;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// Field values of one row by name, handed to filters and calculated fields.
class RowView {
public:
    RowView(const FieldNames& names, const Record& values) : m_names(names), m_values(values) {}
    QVariant value(const QString& field) const;
    QString asString(const QString& field) const { return variantToText(value(field)); }
    double asFloat(const QString& field) const { return variantToDouble(value(field)); }
    qlonglong asInteger(const QString& field) const { return variantToInteger(value(field)); }
    bool asBoolean(const QString& field) const { return variantToBool(value(field)); }
    QDate asDate(const QString& field) const { return variantToDate(value(field)); }

private:
    const FieldNames& m_names;
    const Record& m_values;
};

using RowFilter = std::function<bool(const RowView&)>;

// The row handed to a calculation: read any field, write the calculated ones.
class CalcRow : public RowView {
public:
    CalcRow(const std::deque<Field>& fields, const FieldNames& names, Record& values)
        : RowView(names, values), m_fields(fields), m_names(names), m_values(values)
    {
    }
    void setValue(const QString& field, const QVariant& value);

private:
    const std::deque<Field>& m_fields;
    const FieldNames& m_names;
    Record& m_values;
};

using CalcFieldsEvent = std::function<void(CalcRow&)>;

// What a cursor tells the controls, data sources and detail links that watch it.
enum class DataEvent {
    Opened,
    Closed,
    Scrolled,     // the current row is another one
    DataChanged,  // the view was read again (refresh, order, range, filter, link)
    StateChanged, // browse / edit / insert
    FieldChanged, // a field of the row being edited was written (field index given)
};

class DataObserver {
public:
    virtual ~DataObserver() = default;
    virtual void dataEvent(Cursor& cursor, DataEvent event, int field) = 0;
    // Controls (grids, edits) stay quiet while the cursor's controls are disabled; links do not.
    virtual bool isControl() const { return true; }
    // The data source this watcher is linked to is going away: forget it.
    virtual void sourceDestroyed(class DataSource& source) { Q_UNUSED(source); }
};

// A navigational cursor: an ordered view of rows, a current row, Bof/Eof, fields by name and
// rows read lazily in small pages. Tables and query results share it.
class Cursor {
public:
    friend class Field;

    enum class State { Inactive, Browse, Edit, Insert };

    virtual ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    State state() const { return m_state; }
    bool active() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    virtual void close();

    // Navigation. Leaving an edited row posts it when modified and cancels it otherwise.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // the distance actually moved
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty();
    int recordCount();
    int recNo(); // 1-based position of the current row; 0 when there is none
    void setRecNo(int recNo);

    // Fields.
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int index) { return m_fields.at(static_cast<size_t>(index)); }
    Field& field(const QString& name); // throws UnknownField
    Field* findField(const QString& name);
    Field& operator[](const QString& name) { return field(name); }
    QStringList fieldNames() const;

    // Any row of the view without moving the cursor (grids, reports).
    QVariant valueAt(int position, int fieldIndex);
    // One field of every row of the view, in view order, as valueAt gives it: read without the rows'
    // other fields where the source can, for a run that picks a few rows of many by one field.
    QVector<QVariant> columnValues(int fieldIndex);
    // The rows of the view whose value of one field `wanted` takes, in view order, with their ids,
    // without moving: that field read alone for every row (as columnValues), then only the rows
    // taken read whole, as currentValues gives them.
    std::vector<std::pair<RowId, Record>> rowsWhere(int fieldIndex, const std::function<bool(const QVariant&)>& wanted);

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& bookmark);

    // First row in the current order whose fields match the values; moves to it.
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {})
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }
    // The value of resultField in the first matching row, without moving; null when none matches.
    QVariant lookup(const QStringList& fields, const QVariantList& values, const QString& resultField);
    // Moves whenever the value of the field that lookup() or valueAt() gives for some row may have
    // changed: the rows were written, or the view (order, range, filter, link) changed.
    virtual quint64 fieldGeneration(int field) const;

    // Re-reads the view, staying on the same row, or the next one when it was deleted.
    virtual void refresh();
    // Filters: a predicate on the row; the view follows it while filtered.
    void setFilter(RowFilter filter);
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }

    // Edit state (tables only; a query result refuses).
    bool modified() const { return m_modified; }
    virtual void setFieldValue(int index, const QVariant& value);
    QVariant currentValue(int index);
    // Every field of the current row, in field order, as currentValue gives each: one copy of the
    // row, its values shared with the cursor's until either changes.
    Record currentValues();

    // Called by the database: its rows changed under the view (rollback, schema change).
    void invalidateView();
    virtual void databaseClosing();

    // Watchers. Disabling controls nests; the last enable tells the controls the data changed.
    void addObserver(DataObserver* observer);
    void removeObserver(DataObserver* observer);
    void disableControls() { ++m_disabledControls; }
    void enableControls();
    bool controlsDisabled() const { return m_disabledControls > 0; }

protected:
    Cursor() = default;

    // The ordered row ids of the view (without the filter), and rows by id.
    virtual std::vector<RowId> loadView() = 0;
    virtual void loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out) = 0;
    // One field of rows by id; false where the source reads whole rows anyway (columnValues then
    // reads them as valueAt does).
    virtual bool loadColumn(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out)
    {
        Q_UNUSED(ids);
        Q_UNUSED(field);
        Q_UNUSED(out);
        return false;
    }
    // Write generation of the source: cached rows are dropped when it moves.
    virtual quint64 sourceGeneration() const { return 0; }
    // Finds the first matching row id in view order, or -1. The default scans the view.
    virtual RowId findFirst(const QStringList& fields, const QVariantList& values, LocateOptions options);
    // What lookup() answers; the default finds the row, then reads it.
    virtual QVariant lookupValue(const QStringList& fields, const QVariantList& values, int resultField);
    virtual void checkBrowseMode();
    // Fills the fields that are not stored (lookups, calculations) of a row just read or edited.
    virtual void completeRecord(Record& record) { Q_UNUSED(record); }
    // Tells the watchers; a move is announced once, whatever moved the cursor.
    void notify(DataEvent event, int field = -1);
    void announceMove();
    // After the current row became another one (a move, or the view read again).
    virtual void scrolled() {}
    void setState(State state);

    void setFieldDefs(const QVector<FieldDef>& defs);
    void addField(const FieldDef& def, FieldRole role);
    void activate();      // state Browse, view built, first row
    void deactivate();
    void ensureView();
    const Record& currentRecord();
    const Record& recordOf(RowId id, int positionHint);
    void moveToId(RowId id); // the cursor stands on the row (view rebuilt lazily)
    // Moves to a row of the view and announces the move; false when the row is not in view.
    bool moveToRow(RowId id);
    void setFlags(bool bof, bool eof) { m_bof = bof; m_eof = eof; }
    int positionOf(RowId id);
    quint64 viewChanges() const { return m_viewChanges; } // moves whenever the view is read anew
    RowId currentId() const { return m_currentId; }
    const std::vector<RowId>& view() { ensureView(); return m_rows; }
    bool rowPassesFilter(const Record& record);
    void dropCachedRows();
    // Records let go of, for loadRows() to read rows into.
    RecordPool& recordPool() { return m_pool; }
    void removeCurrentFromView(); // after the current row was deleted
    void removeAllFromView();     // after every row of the view was deleted
    // After those rows of the view were deleted: the cursor stands on its row, or on the next one
    // left, as after deleting the current row alone.
    void removeFromView(const std::vector<RowId>& ids);
    int fieldIndexOf(const QString& name) const;

    State m_state = State::Inactive;
    Record m_buffer; // the row being edited or inserted
    bool m_modified = false;
    std::deque<Field> m_fields;
    FieldNames m_fieldNames; // positions in m_fields by name

private:
    // The values kept read: beyond them the cache starts again. Counted in values, not rows, so that
    // a wide table's cache stays as small in memory, and as quick to recycle, as a narrow one's.
    static constexpr int kCachedValues = 25000;
    int cacheLimit() const; // in rows

    void setPosition(int position);
    const Record& remember(RowId id, const Record& record);

    std::vector<RowId> m_rows;
    RowPositions m_positions; // of m_rows
    quint64 m_viewChanges = 0;
    bool m_viewValid = false;
    int m_pos = -1;
    RowId m_currentId = -1;
    bool m_bof = true;
    bool m_eof = true;
    QHash<RowId, Record> m_cache;
    RecordPool m_pool;
    RowId m_lastId = -1;
    const Record* m_lastRecord = nullptr; // the cached record of m_lastId, while the cache keeps it
    quint64 m_cacheGeneration = 0;
    Record m_emptyRecord;
    RowFilter m_filter;
    bool m_filtered = false;
    std::vector<DataObserver*> m_observers;
    int m_disabledControls = 0;
    bool m_controlsMissedChange = false;
    RowId m_announcedId = -1;
};

} // namespace engine
