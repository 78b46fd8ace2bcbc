#pragma once

#include "engine/cursor.h"
#include "engine/table_storage.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Database;
class Table;

// What an error event answers: show the error, stop silently, or run the operation again.
enum class ErrorAction { Fail, Abort, Retry };

using TableEvent = std::function<void(Table&)>;
using TableErrorEvent = std::function<ErrorAction(Table&, const DbError&)>;

// The dataset events, as the data modules bind them.
struct TableEvents {
    TableEvent beforeOpen, afterOpen, beforeClose, afterClose;
    TableEvent beforePost, afterPost, beforeDelete, afterDelete;
    TableEvent beforeEdit, afterEdit, beforeInsert, afterInsert, afterCancel;
    TableEvent afterScroll, beforeRefresh, afterRefresh;
    TableErrorEvent onPostError, onEditError, onDeleteError;
    CalcFieldsEvent onCalcFields;
};

// A dataset over one table: an index gives the order; ranges, filters, exact and nearest key
// searches; append, insert, edit, post, cancel and delete with record locks; lookup and
// calculated fields; a master link that makes it follow another dataset's current row.
class Table : public Cursor {
public:
    Table();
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

    // Declared before open: fields that are not stored.
    void addCalculatedField(const QString& name, FieldKind kind, int size = 0);
    void addLookupField(const QString& name, FieldKind kind, int size, const QString& keyFields, Cursor* dataset,
                        const QString& lookupKeyFields, const QString& resultField);

    TableEvents events;

    void open();
    void close() override;
    bool isOpen() const { return active(); }

    // Order: "" or the primary index; a named index; or a field list "Cliente;Fecha".
    void setIndexName(const QString& name);
    const QString& indexName() const { return m_indexName; }
    void setIndexFieldNames(const QString& fields);
    QStringList indexFields() const; // fields of the current order
    QStringList indexNames() const;  // the named secondary indexes

    // Master link: this table shows the rows whose leading index fields equal the master's
    // fields ("Codigo", "Serie;Factura") on the master's current row, and follows it.
    void setMaster(Table* master, const QString& masterFields);
    Table* master() const { return m_master; }
    // True when `table` is this table's master, or its master's master, and so on.
    bool isLinkedTo(const Table* table) const;

    // Exact key on the leading fields of the current order; false leaves the cursor in place.
    bool findKey(const QVariantList& values);
    // First row whose key is >= the values (text keys as prefixes); past the end, the last row.
    // False (and no move) when a value does not fit its key field.
    bool findNearest(const QVariantList& values);

    // Range on the leading fields of the current order, both ends included, partial keys allowed.
    // Asked before open, it holds from the opening on, on the order asked for (a later order drops
    // it), so that a large table's view is read within it from the start.
    void setRange(const QVariantList& low, const QVariantList& high);
    void cancelRange();
    bool hasRange() const { return m_range.has_value(); }
    // The rows of one key of the current order alone, opening the table when closed: ranged before
    // the opening, a closed table reads no other row. False when the key has none.
    bool rangeToKey(const QVariantList& key);

    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Deletes every row of the view (range, filter and master link together); how many. Inside a
    // transaction the rows are checked against the other sessions' record locks all at once and
    // removed in a few statements: when another session edits one of them, 10241 and this call
    // deletes nothing. Outside a transaction, or with delete events bound, row by row as
    // deleteRecord does.
    int deleteAll();
    // Deletes those rows of the view (ids not in it are passed over) as deleteAll deletes the view;
    // how many. The cursor then stands where deleting them one by one would leave it.
    int deleteRows(const std::vector<RowId>& ids);
    // Writes the same values into those fields of every row of the view; how many rows. Inside a
    // transaction, checked against the other sessions' record locks all at once and written in a
    // few statements: when another session edits one of the rows, 10241 and this call writes
    // nothing. Outside a transaction, or with edit or post events bound, row by row through edit
    // and post. The cursor then stands on the first row of the view.
    int updateAll(const QList<std::pair<QString, QVariant>>& values);
    // The same for those rows of the view (ids not in it are passed over); how many.
    int updateRows(const std::vector<RowId>& ids, const QList<std::pair<QString, QVariant>>& values);
    // Inside a transaction, once this cursor has written a row of its table: no other session can
    // write to the table until the transaction ends, and nothing else in the process wrote to it
    // since this cursor's last write. Which hold it is: the same number as long as it lasts;
    // nullopt while it holds none.
    std::optional<quint64> tableHold() const;
    void setFieldValue(int index, const QVariant& value) override;
    void refresh() override;
    void databaseClosing() override;
    quint64 fieldGeneration(int field) const override;

protected:
    // Called once the cursor is open, before the afterOpen event; and before it closes.
    virtual void opened() {}
    virtual void closing() {}

    std::vector<RowId> loadView() override;
    void loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out) override;
    bool loadColumn(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out) override;
    quint64 sourceGeneration() const override;
    RowId findFirst(const QStringList& fields, const QVariantList& values, LocateOptions options) override;
    QVariant lookupValue(const QStringList& fields, const QVariantList& values, int resultField) override;
    void checkBrowseMode() override;
    void completeRecord(Record& record) override;
    void scrolled() override { fire(events.afterScroll); }
    // For a check of a derived table that belongs to an operation (a refusal before an edit): its
    // failure goes through the operation's error event, as a failure of the operation would.
    void runWithErrorEvent(const TableErrorEvent& handler, const std::function<void()>& check);

private:
    struct Lookup {
        int field;
        QStringList keyFields;
        Cursor* dataset;
        QStringList lookupKeyFields;
        QString resultField;
        QHash<QString, QVariant> answers; // by key values
        quint64 answersGeneration = 0;    // of the dataset's field when the answers were kept
        mutable int resultIndex = -1;     // of resultField in the dataset, once found
    };
    class MasterLink;

    void resolveStorage();
    quint64 lookupGeneration(const Lookup& lookup) const;
    void applyOrder(const QStringList& fields, const IndexDef* index, bool primary);
    ViewSpec viewSpec() const;
    bool keyValues(const QVariantList& values, QVariantList* converted) const;
    RowId firstMatch(const RowTest& test);
    void requireActive() const;
    // Sizes of the text fields written since append or edit (the others hold what was read).
    void validateBuffer() const;
    void markSet(int field);
    void forgetSetFields();
    bool viewDependsOn(const QVector<int>& changedFields) const;
    void relink(bool force);
    void detachFromMaster();
    std::optional<QVariantList> masterValues() const;
    void fire(const TableEvent& event);
    template <typename Operation>
    void withErrorEvent(const TableErrorEvent& handler, Operation operation);
    void doPost();
    // A key violation of the row being posted, told with the key the database names and its values.
    Error keyViolation(const Error& error) const;
    void doEdit();
    void doDelete();
    // Inside a transaction, in place of a record lock for each of the rows: fails as taking the
    // lock would (10241) when another session that still runs holds one of them.
    void checkLocksOfOthers(const std::vector<RowId>& ids);
    // Whether deleteAll and updateAll may write the view at once (see there).
    bool writesViewAtOnce(bool editing) const;
    // The ids given that the view holds, each once, in the order given; `seen` gathers them.
    std::vector<RowId> idsInView(const std::vector<RowId>& ids, QSet<RowId>& seen);
    void releaseLock();
    void rememberRow(RowId id, qint64 sequence, const Record& stored);
    bool knowsRow(RowId id, qint64 sequence) const;
    // Whether the row is known as written under the storage's hold, which has lasted since.
    bool knowsHeldRow(RowId id) const;
    int dataFieldCount() const { return m_def.fields.size(); }

    QString m_alias;
    QString m_tableName;
    Database* m_database = nullptr;
    bool m_databaseFromAlias = false;
    std::unique_ptr<TableStorage> m_storage;
    TableDef m_def;
    QVector<FieldDef> m_extraFields;
    QVector<FieldRole> m_extraRoles;
    QVector<Lookup> m_lookups;
    mutable bool m_readingGeneration = false;
    QString m_indexName;
    QString m_pendingIndexFields; // a field-list order asked for before open
    // A range asked for before open, on the order asked for: the view is first read within it.
    std::optional<std::pair<QVariantList, QVariantList>> m_pendingRange;
    QVector<KeyPart> m_key;
    std::optional<std::pair<QVariantList, QVariantList>> m_range;
    Table* m_master = nullptr;
    std::vector<Table*> m_details; // the tables whose master this is: they let go of it when it goes
    QStringList m_masterFields;
    std::unique_ptr<MasterLink> m_masterLink;
    std::optional<QVariantList> m_link; // the master's values the view shows; nullopt: no master
    bool m_linkEmpty = false;           // the master has no current row: nothing to show
    Record m_original; // the row as read, while editing
    // The stored fields written since append or edit, in the order first written, and by field.
    QVector<int> m_setFields;
    std::vector<bool> m_isSet;
    QVector<int> m_autoIncFields;
    RowId m_idBeforeInsert = -1;
    RowId m_lockedRow = -1;
    // The stored fields of the row this cursor last read for an edit or wrote, with the table's
    // change sequence then: while the sequence and the database's rewinds stay, nobody changed it.
    // Written while the storage held the table, it is known without the sequence: while the
    // storage still holds it and the table's write generation has not moved, nobody wrote to it.
    struct KnownRow {
        RowId id = -1;
        qint64 sequence = -1;
        quint64 rewinds = 0;
        Record stored;
        std::optional<quint64> heldGeneration;
    };
    std::optional<KnownRow> m_knownRow;
};

} // namespace engine
