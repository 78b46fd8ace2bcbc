// Adding and deleting a table's indexes.

#include "viewer/index_rules.h"
#include "viewer/paradox_format.h"
#include "viewer/shadow_store.h"
#include "viewer/viewer_database.h"

#include "engine/errors.h"
#include "engine/table_maintenance.h"

#include <QCoreApplication>

namespace viewer {

namespace {

[[noreturn]] void notWritable()
{
    throw ViewerError(ViewerErrorCode::IndexNotWritable, viewerMessage(ViewerErrorCode::IndexNotWritable));
}

// Splits on semicolons, drops empty pieces and trims the rest: "ID; NAME;" gives "ID" and "NAME".
// The order is kept, which matters because it becomes the order of the key.
QStringList fieldList(const QString& fields)
{
    QStringList names;
    for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << name.trimmed();
    return names;
}

// A key over empty values is refused in the viewer's words.
void addPrimaryKey(engine::Database& database, const QString& table, const QStringList& fields)
{
    try {
        database.addPrimaryKey(table, fields);
    } catch (const engine::DbError& error) {
        // Only the empty-value error gets a new text, under the same code, so callers that test
        // the code see no difference. Other errors pass through as they came.
        if (!error.is(engine::ErrorCode::RequiredField))
            throw;
        throw engine::DbError(engine::ErrorCode::RequiredField,
                              QCoreApplication::translate("Viewer", "Some rows have no value in the fields of the primary key."));
    }
}

} // namespace

// Requests that cannot be met are refused first, then the write right is asked, then the work
// splits: without a shadow the engine makes the index, with one the Paradox file is written again.
void ViewerDatabase::addIndex(const QString& table, const NewIndex& index)
{
    // This comes before allowWrite(), so nobody is asked for a password for an index that would be
    // refused anyway.
    if (m_kind == DatabaseKind::Access || (index.options & IndexExpression))
        notWritable();
    if (!allowWrite())
        throw ViewerError(ViewerErrorCode::AdminRefused, viewerMessage(ViewerErrorCode::AdminRefused));
    const QStringList fields = fieldList(index.fields);
    if (!m_shadow) {
        if (engine::isDbaseFileName(table))
            notWritable();
        engine::Database& database = *ownDatabase();
        engine::requireNoRowLockedByOthers(database, table);
        // A primary key takes only the fields: the name and the other options of the request are
        // not used for it.
        if (index.options & IndexPrimary) {
            addPrimaryKey(database, table, fields);
            return;
        }
        engine::IndexDef def;
        def.name = index.name;
        def.fields = fields;
        def.unique = index.options & IndexUnique;
        def.descending = index.options & IndexDescending;
        def.caseInsensitive = index.options & IndexCaseInsensitive;
        database.addIndex(table, def);
        return;
    }

    // A folder's file: only a Paradox primary key is written here (pxlib makes the .PX).
    ShadowStore::Entry& entry = m_shadow->entry(table);
    // The cast gives null for any format other than Paradox, and the next test turns that into the
    // refusal.
    auto* paradox = dynamic_cast<ParadoxFormat*>(entry.format.get());
    if (!paradox || !(index.options & IndexPrimary))
        notWritable();
    const ForeignTable& described = m_shadow->describe(entry);
    if (!described.readOnlyReason.isEmpty())
        notWritable();
    if (!described.def.primaryKey.isEmpty())
        throw engine::DbError(engine::ErrorCode::General,
                              QCoreApplication::translate("Viewer", "The table already has a primary key."));
    // Compares position by position, ignoring case. In a table of ID, NAME, DATE the key "id;name"
    // passes, while "NAME" fails at i = 0 because the first field is ID. A key longer than the
    // table fails on the size test.
    for (int i = 0; i < fields.size(); ++i)
        if (i >= described.def.fields.size() || described.def.fields[i].name.compare(fields[i], Qt::CaseInsensitive) != 0)
            throw ViewerError(ViewerErrorCode::KeyNotLeading, viewerMessage(ViewerErrorCode::KeyNotLeading));
    ShadowStore::requireSettled(entry);
    // Only a loaded table has an earlier reading of the file to compare with.
    if (entry.loaded)
        m_shadow->checkUnchanged(entry);
    // The rows are copied out of the file before it is written again. The key then goes to
    // writeKeyed() as a mere count, which is enough because the loop above proved that its fields
    // lead the table.
    std::vector<engine::Record> rows;
    paradox->readRows([&rows](engine::Record& row) { rows.push_back(row); });
    entry.pending = paradox->writeKeyed(int(fields.size()), rows);
    try {
        m_shadow->finishWrite(entry);
    } catch (...) {
        // The shadow's copy was made without the key, so it is dropped on failure as well as on
        // success, and the next open loads the file again.
        m_shadow->unload(entry);
        throw;
    }
    m_shadow->unload(entry);
}

void ViewerDatabase::deleteIndex(const QString& table, const QString& name)
{
    // Indexes of foreign files and dBase tables are never deleted here, so this refusal also comes
    // before any password question.
    if (m_shadow || engine::isDbaseFileName(table))
        notWritable();
    if (!allowWrite())
        throw ViewerError(ViewerErrorCode::AdminRefused, viewerMessage(ViewerErrorCode::AdminRefused));
    engine::Database& database = *ownDatabase();
    engine::requireNoRowLockedByOthers(database, table);
    database.dropIndex(table, name);
}

} // namespace viewer
