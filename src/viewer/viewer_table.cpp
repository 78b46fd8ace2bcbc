/*
 * Gives a cursor on one table of a viewer database that hides masked fields and carries changes
 * through to the table's file. Rows come from engine::Table and get their masked values replaced
 * on the way out, while searches on such a field find nothing and filters on it are refused.
 * Writing runs through the event handlers: the before handlers check permission and prepare the
 * file, the engine changes its own table, and the after handlers finish the file. m_writePending
 * and m_lastWriteBack carry the state from one half to the other. During a user's transaction the
 * entry is only marked dirty.
 */
#include "viewer/viewer_table.h"

#include "core/code_page.h"
#include "engine/values.h"
#include "viewer/viewer_database.h"

#include <QCoreApplication>

#include <algorithm>

namespace viewer {

ViewerTable::ViewerTable(ViewerDatabase& database, engine::Database& engineDb, const QString& listName,
                         const QString& engineName)
    : engine::Table(engineDb, engineName), m_viewerDb(&database), m_listName(listName)
{
    bindEvents();
}

ViewerTable::~ViewerTable()
{
    // After databaseGone the pointer is null, and there is no store, count or list left to tidy.
    if (m_viewerDb) {
        if (m_entry) {
            // Drops a write that was prepared but not finished. Lowering the count then lets DROP
            // TABLE through again, which is refused while cursors are open.
            m_store->discardWrite(*m_entry);
            --m_entry->openCursors;
        }
        m_viewerDb->m_tables.removeAll(this);
    }
}

// For a database that goes before its tables: errors from closing are swallowed and every pointer
// is cleared, so that the destructor does not reach into freed objects.
void ViewerTable::databaseGone()
{
    try {
        close();
    } catch (...) {
    }
    setDatabase(nullptr);
    m_viewerDb = nullptr;
    m_store = nullptr;
    m_entry = nullptr;
}

TableStructure ViewerTable::structure() const
{
    return m_viewerDb->structure(m_listName);
}

bool ViewerTable::isMasked(int field) const
{
    return m_masked.contains(field);
}

void ViewerTable::setFilterText(const QString& text, const FilterOptions& options)
{
    // Parsed first, so a malformed filter throws while the old filter and its text are still in
    // force.
    engine::RowFilter filter = FilterExpression::parse(text, definition(), options);
    if (!m_masked.isEmpty()) {
        // Which rows remain would tell something of the hidden value. The name is looked for
        // anywhere in the text, so with Clave masked even a quoted 'clave' is refused.
        for (int field : m_masked)
            if (text.contains(definition().fields.value(field).name, Qt::CaseInsensitive))
                throw ViewerError(ViewerErrorCode::BadFilter,
                                  QCoreApplication::translate("Viewer", "Field %1 cannot be searched.")
                                      .arg(definition().fields.value(field).name));
    }
    setFilter(std::move(filter));
    m_filterText = text;
}

void ViewerTable::setFieldValue(int index, const QVariant& value)
{
    if (isMasked(index))
        throw ViewerError(ViewerErrorCode::ReadOnlyTable,
                          QCoreApplication::translate("Viewer", "Field %1 cannot be edited here.").arg(field(index).name()));
    engine::Table::setFieldValue(index, value);
}

void ViewerTable::maskRecord(engine::Record& record) const
{
    // Null stays null, so an empty value still shows as empty; the size check allows for records
    // shorter than the table.
    for (int field : m_masked)
        if (field < record.size() && !record[field].isNull())
            record[field] = maskText();
}

bool ViewerTable::namesMaskedField(const QStringList& fields) const
{
    for (int field : m_masked)
        if (fields.contains(definition().fields.value(field).name, Qt::CaseInsensitive))
            return true;
    return false;
}

void ViewerTable::loadRows(const std::vector<engine::RowId>& ids, QHash<engine::RowId, engine::Record>& out)
{
    engine::Table::loadRows(ids, out);
    if (!m_masked.isEmpty())
        for (engine::Record& record : out)
            maskRecord(record);
}

bool ViewerTable::loadColumn(const std::vector<engine::RowId>& ids, int field, QHash<engine::RowId, QVariant>& out)
{
    if (!engine::Table::loadColumn(ids, field, out))
        return false;
    if (isMasked(field))
        for (QVariant& value : out)
            if (!value.isNull())
                value = maskText();
    return true;
}

void ViewerTable::completeRecord(engine::Record& record)
{
    engine::Table::completeRecord(record);
    maskRecord(record);
}

engine::RowId ViewerTable::findFirst(const QStringList& fields, const QVariantList& values, engine::LocateOptions options)
{
    // A hit would confirm a guess at the hidden value, so the search answers -1, as if no row
    // matched.
    if (namesMaskedField(fields))
        return -1;
    return engine::Table::findFirst(fields, values, options);
}

QVariant ViewerTable::lookupValue(const QStringList& fields, const QVariantList& values, int resultField)
{
    if (namesMaskedField(fields))
        return {};
    const QVariant value = engine::Table::lookupValue(fields, values, resultField);
    return isMasked(resultField) && !value.isNull() ? QVariant(maskText()) : value;
}

void ViewerTable::checkWritable()
{
    if (!m_viewerDb)
        return;
    if (!m_viewerDb->allowWrite()) {
        m_readOnlyReason = viewerMessage(ViewerErrorCode::AdminRefused);
        throw ViewerError(ViewerErrorCode::AdminRefused, m_readOnlyReason);
    }
    if (!m_readOnlyReason.isEmpty())
        throw ViewerError(m_viewerDb->kind() == DatabaseKind::Access ? ViewerErrorCode::AccessReadOnly
                                                                     : ViewerErrorCode::ReadOnlyTable,
                          m_readOnlyReason);
}

// Tries every non-null text in the file's code page before any file is touched, and names the
// field and the characters that do not fit.
void ViewerTable::checkCodePage()
{
    const int codePage = m_entry->format->codePage();
    const engine::Record values = currentValues();
    for (int i = 0; i < definition().fields.size() && i < values.size(); ++i) {
        const engine::FieldDef& def = definition().fields[i];
        if ((def.kind != engine::FieldKind::Alpha && def.kind != engine::FieldKind::Memo) || values[i].isNull())
            continue;
        QString bad;
        if (!encodeCodePage(engine::variantToText(values[i]), codePage, &bad))
            throw ViewerError(ViewerErrorCode::CodePage, viewerMessage(ViewerErrorCode::CodePage, def.name, bad));
    }
}

// Builds the file's complete new content from the stored rows and the pending change, and has the
// store prepare it. With rows 1, 2, 3 and the cursor on 2, an edit gives 1, edited, 3, a delete
// gives 1, 3, and an insert gives 1, 2, 3, new.
void ViewerTable::prepareFileWrite(bool deleting)
{
    // Cleared first, so that if anything below throws, finishFileWrite finds nothing to finish.
    m_writePending = false;
    const engine::RowId current = bookmark().id;
    const bool inserting = state() == State::Insert;
    std::vector<engine::Record> rows;
    const engine::Record edited = deleting ? engine::Record() : currentValues().mid(0, definition().fields.size());
    for (auto& [id, record] : m_store->rows(*m_entry)) {
        if (!inserting && id == current) {
            if (!deleting)
                rows.push_back(edited);
        } else {
            rows.push_back(std::move(record));
        }
    }
    if (inserting) {
        // An autoincrement field left empty takes its number now, so that the file and the shadow
        // get the same one.
        engine::Record numbered = edited;
        for (int i = 0; i < definition().fields.size(); ++i) {
            if (definition().fields[i].kind != engine::FieldKind::AutoInc || !numbered[i].isNull())
                continue;
            // Stored values 3 and 7 give 8; a table without rows gives 1.
            qlonglong highest = 0;
            for (const engine::Record& row : rows)
                highest = std::max(highest, engine::variantToInteger(row.value(i)));
            numbered[i] = highest + 1;
            // Puts the number into the row being posted as well, through the base class and so
            // past the masked-field check.
            engine::Table::setFieldValue(i, numbered[i]);
        }
        rows.push_back(numbered);
    }
    m_store->prepareWrite(*m_entry, rows);
    m_writePending = true;
}

void ViewerTable::finishFileWrite()
{
    // A post without changes prepares nothing, and m_lastWriteBack then stays None.
    if (!m_writePending)
        return;
    m_writePending = false;
    m_store->finishWrite(*m_entry);
    m_lastWriteBack = WriteBack::Written;
}

void ViewerTable::bindEvents()
{
    // A refused write is told as the operation's own failure, whether the grid, the navigator or
    // code started it; a new row is an edit.
    events.beforeInsert = [this](engine::Table&) { runWithErrorEvent(events.onEditError, [this] { checkWritable(); }); };
    events.beforeEdit = [this](engine::Table&) { runWithErrorEvent(events.onEditError, [this] { checkWritable(); }); };
    events.beforeDelete = [this](engine::Table&) {
        runWithErrorEvent(events.onDeleteError, [this] { checkWritable(); });
        m_lastWriteBack = WriteBack::None;
        if (!m_entry)
            return;
        if (m_viewerDb->inTransaction())
            m_lastWriteBack = WriteBack::Deferred;
        else
            prepareFileWrite(true);
    };
    events.beforePost = [this](engine::Table&) {
        m_lastWriteBack = WriteBack::None;
        if (!m_entry)
            return;
        checkCodePage();
        if (m_viewerDb->inTransaction()) {
            m_lastWriteBack = WriteBack::Deferred;
            return;
        }
        // Posting an unchanged row does not rewrite the file; a new row is written even if nothing
        // was entered.
        if (modified() || state() == State::Insert)
            prepareFileWrite(false);
    };
    // Runs once the engine's own change has succeeded, so neither the dirty mark nor the finished
    // file can belong to a change that failed.
    const auto after = [this](engine::Table&) {
        if (!m_entry)
            return;
        if (m_lastWriteBack == WriteBack::Deferred)
            m_entry->dirty = true;
        else
            finishFileWrite();
    };
    events.afterPost = after;
    events.afterDelete = after;
}

} // namespace viewer
