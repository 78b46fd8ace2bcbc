/*
 * Keeps copies of foreign tables in a temporary engine database and carries changes back to their
 * files. An entry is added first; load then fills its shadow table inside a transaction and
 * remembers the files' stamps, which later calls compare to notice outside changes. At commit,
 * writeChanged reads the changed shadow tables, writes temporary files, commits the shadow and
 * then swaps the files in. The dirty and unsaved flags choose the entries to write, and a stack of
 * savepoints restores the dirty flags after a partial rollback.
 */
#include "viewer/shadow_store.h"

#include "engine/backend.h"
#include "engine/row_statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace viewer {

namespace {

// One stamp per file, in the given order. Callers compare whole lists, so a file more or less also
// counts as a change.
QList<FileStamp> stampsOf(const QStringList& files)
{
    QList<FileStamp> stamps;
    for (const QString& file : files)
        stamps << FileStamp::of(file);
    return stamps;
}

} // namespace

ShadowStore::ShadowStore() : m_folder(QDir::tempPath() + QStringLiteral("/quillon-XXXXXX"))
{
    if (!m_folder.isValid())
        throwUnwritable(QDir::tempPath(), m_folder.errorString());
    m_database = engine::Database::openFolder(m_folder.path());
}

ShadowStore::~ShadowStore()
{
    // Pending files lie beside the originals, outside the temporary folder, so removing that
    // folder would not take them away.
    for (auto& [key, entry] : m_entries)
        discardPending(entry->pending);
    // Closes the database while its folder still exists; m_folder is destroyed after this body has
    // run.
    m_database.reset();
}

// Different list names can come down to the same base, as each character outside a-z, 0-9 and _
// becomes _. A number from 2 up is then added until the name is free: orders_db, orders_db_2,
// orders_db_3. The entries are searched besides the database because one not loaded yet has no
// table there.
QString ShadowStore::uniqueShadowName(const QString& listName) const
{
    const QString base = engine::tableKey(listName).replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    QString name = base.isEmpty() ? QStringLiteral("t") : base;
    for (int n = 2; m_database->hasTable(name) ||
                    std::any_of(m_entries.begin(), m_entries.end(),
                                [&](const auto& e) { return e.second->shadowName.compare(name, Qt::CaseInsensitive) == 0; });
         ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

// The map holds entries by pointer, so the returned reference stays valid while others are added,
// until this entry is removed.
ShadowStore::Entry& ShadowStore::add(const QString& listName)
{
    auto entry = std::make_unique<Entry>();
    entry->listName = listName;
    entry->shadowName = uniqueShadowName(listName);
    Entry& added = *entry;
    m_entries[listName.toLower()] = std::move(entry);
    m_order << listName;
    return added;
}

ShadowStore::Entry* ShadowStore::find(const QString& listName)
{
    const auto it = m_entries.find(listName.toLower());
    return it == m_entries.end() ? nullptr : it->second.get();
}

ShadowStore::Entry& ShadowStore::entry(const QString& listName)
{
    if (Entry* found = find(listName))
        return *found;
    throw engine::DbError(engine::ErrorCode::UnknownTable,
                          QCoreApplication::translate("Viewer", "Table %1 does not exist.").arg(listName));
}

// The structure is read once and kept until described is cleared. Its name is replaced by the
// shadow name, since load creates the table from this very definition.
const ForeignTable& ShadowStore::describe(Entry& entry)
{
    if (!entry.described) {
        entry.table = entry.format ? entry.format->describe() : entry.describeAccess();
        entry.table.def.name = entry.shadowName;
        entry.described = true;
    }
    return entry.table;
}

void ShadowStore::load(Entry& entry)
{
    if (entry.loaded) {
        // A reload drops the shadow table, so changes the file lacks and rows under an open cursor
        // are kept even when the file has changed. checkUnchanged then reports the change before a
        // write.
        if (!entry.format || entry.dirty || entry.unsaved || entry.openCursors > 0 ||
            stampsOf(entry.format->files()) == entry.stamps)
            return;
        m_database->dropTable(entry.shadowName);
        entry.loaded = false;
        entry.described = false;
    }
    // Taken before the rows are read: if a file changes during the read, the older stamps no
    // longer match and the next load sees it.
    const QList<FileStamp> stamps = entry.format ? stampsOf(entry.format->files()) : QList<FileStamp>();
    const ForeignTable& table = describe(entry);
    engine::TransactionGuard guard(*m_database);
    m_database->createTable(table.def);
    QStringList columns;
    QStringList marks;
    QVector<engine::FieldKind> kinds;
    // The three lists grow together, so mark k, column k and kind k belong to the same field.
    // Three fields give VALUES (?,?,?).
    for (const engine::FieldDef& field : table.def.fields) {
        columns << m_database->backend().columnName(field.name);
        marks << QStringLiteral("?");
        kinds << field.kind;
    }
    std::unique_ptr<engine::RowStatement> insert = m_database->prepareRowStatement(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(engine::quoteName(engine::tableKey(entry.shadowName)), columns.join(QLatin1Char(',')),
                 marks.join(QLatin1Char(','))));
    // Called by the reader once for each row; the statement is prepared once and only its values
    // change.
    const auto row = [&](engine::Record& values) {
        for (int k = 0; k < kinds.size(); ++k)
            insert->bind(k, kinds[k], values.value(k));
        insert->exec();
    };
    if (entry.format)
        entry.format->readRows(row);
    else
        entry.readAccess(row);
    insert.reset();
    guard.commit();
    engine::Database::noteWrite(entry.shadowName);
    entry.stamps = stamps;
    // Set only after the commit, so a read or insert that throws leaves the entry marked as not
    // loaded.
    entry.loaded = true;
}

// Clears dirty and unsaved without writing anything, so changes held only in the shadow are lost.
// requireSettled is the check to make beforehand. The table may already be gone through a
// rollback, hence the hasTable test.
void ShadowStore::unload(Entry& entry)
{
    discardWrite(entry);
    if (entry.loaded && m_database->hasTable(entry.shadowName))
        m_database->dropTable(entry.shadowName);
    entry.loaded = false;
    entry.described = false;
    entry.dirty = false;
    entry.unsaved = false;
}

// An unknown name is ignored. The entry is erased last because unload still works on it;
// references to it are invalid afterwards.
void ShadowStore::remove(const QString& listName)
{
    Entry* found = find(listName);
    if (!found)
        return;
    unload(*found);
    m_order.removeIf([&](const QString& name) { return name.compare(listName, Qt::CaseInsensitive) == 0; });
    m_entries.erase(listName.toLower());
}

void ShadowStore::requireSettled(const Entry& entry)
{
    if (entry.openCursors > 0 || entry.dirty || entry.unsaved)
        throw ViewerError(ViewerErrorCode::ReadOnlyTable,
                          QCoreApplication::translate("Viewer", "The table is in use: close it and save its changes first."));
}

void ShadowStore::checkUnchanged(const Entry& entry) const
{
    // An entry without a format has no files to compare and passes.
    if (entry.format && stampsOf(entry.format->files()) != entry.stamps)
        throw ViewerError(ViewerErrorCode::FileChanged, viewerMessage(ViewerErrorCode::FileChanged));
}

// Works from the definition cached in the entry, so the table must have been loaded.
std::vector<std::pair<engine::RowId, engine::Record>> ShadowStore::rows(const Entry& entry)
{
    const engine::TableDef& def = entry.table.def;
    QStringList columns{m_database->backend().rowIdColumn()};
    for (const engine::FieldDef& field : def.fields)
        columns << m_database->backend().columnName(field.name);
    std::unique_ptr<engine::RowStatement> select = m_database->prepareRowStatement(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(columns.join(QLatin1Char(',')), engine::quoteName(engine::tableKey(entry.shadowName)),
                 m_database->backend().rowIdColumn()));
    std::vector<std::pair<engine::RowId, engine::Record>> out;
    engine::RowStatement::Reading reading(*select);
    while (select->next()) {
        engine::Record values(def.fields.size());
        // The row id is result column 0, so field k is read from column k + 1.
        for (int k = 0; k < def.fields.size(); ++k)
            values[k] = select->valueAt(k + 1, def.fields[k].kind);
        out.emplace_back(select->idAt(0), std::move(values));
    }
    return out;
}

// The entry must have a format. Pending files of an earlier attempt are discarded first, so they
// are not left behind when the list is replaced.
void ShadowStore::prepareWrite(Entry& entry, const std::vector<engine::Record>& rows)
{
    discardWrite(entry);
    checkUnchanged(entry);
    entry.pending = entry.format->writeTemporary(rows);
}

QString ShadowStore::renameFile(const QString& from, const QString& to) const
{
    if (m_renameFile)
        return m_renameFile(from, to);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

// Three passes: move the originals to backups, move the temporary files into place, delete the
// backups. A failed rename in the first two goes to undo; dirty and unsaved are cleared only after
// the third.
void ShadowStore::finishWrite(Entry& entry)
{
    // The originals step aside first and come back if any file fails to take its place, so the
    // table and its companions are always all old or all new.
    struct Step {
        const PendingFile* file;
        QString backup; // empty: there was no original
        bool placed = false;
    };
    std::vector<Step> steps;
    // Takes the steps back in reverse order. A file that had no original is deleted if it was
    // placed; otherwise the backup is renamed over whatever stands there. The passes rely on
    // throwUnwritable not returning.
    const auto undo = [&](const QString& failedFile, const QString& why) {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (step->backup.isEmpty()) {
                if (step->placed)
                    QFile::remove(step->file->final);
            } else {
                renameFile(step->backup, step->file->final);
            }
        }
        // The steps point into entry.pending, so it may be cleared only after the loop.
        discardWrite(entry);
        entry.unsaved = true; // the shadow holds what the file does not
        throwUnwritable(failedFile, why);
    };
    for (const PendingFile& file : entry.pending) {
        Step step{&file, {}};
        if (QFileInfo::exists(file.final)) {
            step.backup = backupBeside(file.final);
            QFile::remove(step.backup);
            if (const QString why = renameFile(file.final, step.backup); !why.isEmpty())
                undo(file.final, why);
        }
        // Recorded only once the original is aside: when that rename fails, the original is still
        // in its place and undo has nothing to restore for it.
        steps.push_back(step);
    }
    for (Step& step : steps) {
        if (const QString why = renameFile(step.file->temporary, step.file->final); !why.isEmpty())
            undo(step.file->final, why);
        step.placed = true;
    }
    for (const Step& step : steps)
        if (!step.backup.isEmpty())
            QFile::remove(step.backup);
    entry.pending.clear();
    // Without new stamps the table's own write would look like an outside change at the next
    // check.
    entry.stamps = stampsOf(entry.format->files());
    entry.dirty = false;
    entry.unsaved = false;
}

void ShadowStore::discardWrite(Entry& entry)
{
    discardPending(entry.pending);
    entry.pending.clear();
}

void ShadowStore::writeChanged(const std::function<void()>& commitShadow)
{
    std::vector<Entry*> changed;
    for (auto& [key, entry] : m_entries)
        if (entry->dirty || entry->unsaved)
            changed.push_back(entry.get());
    // All tables are checked before the first is written, so one changed file stops the commit
    // before this call has created temporary files.
    for (Entry* entry : changed)
        checkUnchanged(*entry);
    try {
        for (Entry* entry : changed) {
            std::vector<engine::Record> values;
            for (auto& [id, record] : rows(*entry))
                values.push_back(std::move(record));
            prepareWrite(*entry, values);
        }
        // Runs once all temporary files are written. If it or an earlier step throws, the dirty
        // flags are still set and no original has been touched.
        commitShadow();
    } catch (...) {
        for (Entry* entry : changed)
            discardWrite(*entry);
        throw;
    }
    // The shadow holds the transaction now: what fails to reach a file stays to be written.
    for (Entry* entry : changed) {
        entry->dirty = false;
        entry->unsaved = true;
    }
    // Files are swapped table by table. If the second of three tables fails, the first stays
    // written, and the second and third stay unsaved with their temporary files discarded, so the
    // next writeChanged takes them up again.
    try {
        for (Entry* entry : changed)
            finishWrite(*entry);
    } catch (...) {
        for (Entry* entry : changed)
            discardWrite(*entry);
        throw;
    }
}

void ShadowStore::forgetChanges()
{
    for (auto& [key, entry] : m_entries)
        entry->dirty = false;
    // Savepoints belong to the transaction that has ended, so none may outlive it.
    m_savepoints.clear();
    forgetVanishedTables();
}

void ShadowStore::forgetVanishedTables()
{
    // A table created by a load inside the transaction goes with the rollback. Left marked as
    // loaded, it would make load return early with no table there.
    for (auto& [key, entry] : m_entries)
        if (entry->loaded && !m_database->hasTable(entry->shadowName)) {
            entry->loaded = false;
            entry->described = false;
        }
}

// Remembers the keys of the tables already dirty, which is all rollbackSavepoint needs to put the
// flags back.
void ShadowStore::startSavepoint()
{
    QStringList changed;
    for (auto& [key, entry] : m_entries)
        if (entry->dirty)
            changed << key;
    m_savepoints.push_back(changed);
}

// The dirty flags stay, so the changes now count towards the enclosing savepoint or the
// transaction.
void ShadowStore::releaseSavepoint()
{
    if (!m_savepoints.empty())
        m_savepoints.pop_back();
}

void ShadowStore::rollbackSavepoint()
{
    if (m_savepoints.empty())
        return;
    const QStringList changedBefore = m_savepoints.back();
    m_savepoints.pop_back();
    // With A changed before the savepoint and B after it, A stays dirty and B does not. A table
    // changed both before and after stays dirty.
    for (auto& [key, entry] : m_entries)
        entry->dirty = changedBefore.contains(key);
    forgetVanishedTables();
}

} // namespace viewer
