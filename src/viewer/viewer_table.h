#pragma once

#include "engine/table.h"
#include "viewer/field_types.h"
#include "viewer/filter_expression.h"
#include "viewer/shadow_store.h"
#include "viewer/viewer_error.h"

namespace viewer {

class ViewerDatabase;

// What the last post or delete did to the table's file.
enum class WriteBack {
    None,     // an engine table: nothing to write back
    Written,  // the file was written whole and renamed over the original
    Deferred, // inside a transaction: written at Commit
};

// A table the viewer opened: an engine Table (bind it to a DataSource and a TableModel as any
// dataset) over the engine's table or over the shadow copy of a file table.
//
// The window may bind the error events (onPostError, onEditError, onDeleteError) and afterOpen,
// afterClose, afterScroll; the other edit and post events belong to this class.
//
// Writing: a post or delete outside a transaction writes a file table back at once, whole, to a
// temporary file beside it that is renamed over the original, only while the file's size and time
// are those seen at load. Otherwise post() throws ViewerError: FileChanged ("The file was changed
// by another program."), CodePage (a character the file's code page cannot hold), WriteBack (the
// file could not be written), and the record stays in editing with the values entered, the file
// untouched. A read-only table refuses edit, insert and delete with ReadOnlyTable and its reason.
// Masked fields (pumbrel's users' Clave) read "********" everywhere and cannot be written.
class ViewerTable : public engine::Table {
public:
    ~ViewerTable() override;

    ViewerDatabase& viewerDatabase() const { return *m_viewerDb; }
    // The name as the table list shows it ("orders.db").
    const QString& listName() const { return m_listName; }
    TableStructure structure() const;

    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    const QString& readOnlyReason() const { return m_readOnlyReason; }
    bool isMasked(int field) const;
    static QString maskText() { return QStringLiteral("********"); }

    // The filter expression (our parser); throws ViewerError(BadFilter) and keeps the previous
    // one. Filtering is switched on and off with setFiltered(); recordCount() counts the view.
    void setFilterText(const QString& text, const FilterOptions& options = {});
    const QString& filterText() const { return m_filterText; }

    WriteBack lastWriteBack() const { return m_lastWriteBack; }

    void setFieldValue(int index, const QVariant& value) override;

protected:
    void loadRows(const std::vector<engine::RowId>& ids, QHash<engine::RowId, engine::Record>& out) override;
    bool loadColumn(const std::vector<engine::RowId>& ids, int field, QHash<engine::RowId, QVariant>& out) override;
    void completeRecord(engine::Record& record) override;
    engine::RowId findFirst(const QStringList& fields, const QVariantList& values, engine::LocateOptions options) override;
    QVariant lookupValue(const QStringList& fields, const QVariantList& values, int resultField) override;

private:
    friend class ViewerDatabase;
    ViewerTable(ViewerDatabase& database, engine::Database& engineDb, const QString& listName,
                const QString& engineName);
    void bindEvents();
    void maskRecord(engine::Record& record) const;
    bool namesMaskedField(const QStringList& fields) const;
    void checkWritable();
    void checkCodePage();
    // Before a post or delete outside a transaction: the file written beside the original with
    // the table as it will be; renamed over it after the shadow took the change.
    void prepareFileWrite(bool deleting);
    void finishFileWrite();
    // The database went away first: the table closes and forgets it.
    void databaseGone();

    ViewerDatabase* m_viewerDb;
    ShadowStore* m_store = nullptr;
    ShadowStore::Entry* m_entry = nullptr; // a file table's place in the shadow
    bool m_writePending = false;
    QString m_listName;
    QString m_readOnlyReason;
    QVector<int> m_masked;
    QString m_filterText;
    WriteBack m_lastWriteBack = WriteBack::None;
};

} // namespace viewer
