// Emptying, deleting and renaming a table of the database shown.

#include "engine/table.h"
#include "engine/table_maintenance.h"
#include "viewer/foreign_format.h"
#include "viewer/paradox_format.h"
#include "viewer/shadow_store.h"
#include "viewer/table_maintenance.h"
#include "viewer/viewer_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace viewer {

namespace {

// Goes by the extension alone: "CLIENTS.DBF" is a dBase file, "clients" an engine table.
bool isDbaseName(const QString& name) { return name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive); }

[[noreturn]] void throwInUse(const QString& table)
{
    throw engine::DbError(engine::ErrorCode::General,
                          QCoreApplication::translate("TableMaintenance", "Table %1 is open in another window.").arg(table));
}

[[noreturn]] void throwExists(const QString& table)
{
    throw engine::DbError(engine::ErrorCode::General, QCoreApplication::translate("TableMaintenance", "Table %1 already exists.").arg(table));
}

// Access files are only read; pumbrel's shared database asks ADMIN's password first.
void requireWritable(ViewerDatabase& database)
{
    // The Access test comes first, so the password is not asked for a database that stays
    // read-only whatever the answer.
    if (database.kind() == DatabaseKind::Access)
        throw ViewerError(ViewerErrorCode::AccessReadOnly, viewerMessage(ViewerErrorCode::AccessReadOnly));
    if (!database.allowWrite())
        throw ViewerError(ViewerErrorCode::AdminRefused, viewerMessage(ViewerErrorCode::AdminRefused));
}

// A file table no cursor has open (the separate window may hold one).
ShadowStore::Entry& closedEntry(ShadowStore& shadow, const QString& table)
{
    ShadowStore::Entry& entry = shadow.entry(table);
    // The entry's listName goes in the message, so the user sees the name as the list shows it.
    if (entry.openCursors > 0)
        throwInUse(entry.listName);
    return entry;
}

void removeFiles(const QStringList& files)
{
    // The table's own file first: when it cannot go, nothing went.
    QStringList ordered = files;
    // Only the two groups are ordered, and the stable sort keeps the given order inside each:
    // "t.px", "t.db", "t.mb" becomes "t.db", "t.px", "t.mb".
    std::stable_sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
        const auto own = [](const QString& f) {
            const QString extension = QFileInfo(f).suffix().toLower();
            return extension == QLatin1String("db") || extension == QLatin1String("dbf") || extension == QLatin1String("txt");
        };
        return own(a) && !own(b);
    });
    for (const QString& file : ordered) {
        QFile handle(file);
        if (!handle.remove())
            throw ViewerError(ViewerErrorCode::WriteBack,
                              viewerMessage(ViewerErrorCode::WriteBack, QDir::toNativeSeparators(file), handle.errorString()));
    }
}

} // namespace

// Three routes: a file table is loaded, prepared and written back through the shadow, a dBase
// table of an engine folder is emptied through a cursor of its own, and an engine table is left to
// the engine once no other desktop locks its rows.
void ViewerDatabase::emptyTable(const QString& table)
{
    requireWritable(*this);
    if (m_shadow) {
        ShadowStore::Entry& entry = closedEntry(*m_shadow, table);
        // The reason isReadOnly() fills in becomes the whole message, since ReadOnlyTable shows
        // its detail unchanged.
        if (QString why; isReadOnly(table, &why))
            throw ViewerError(ViewerErrorCode::ReadOnlyTable, why);
        m_shadow->load(entry);
        m_shadow->prepareWrite(entry, {});
        m_shadow->finishWrite(entry);
        // Read from the file again when it opens.
        m_shadow->unload(entry);
        return;
    }
    if (isDbaseName(table)) {
        engine::Table file(*ownDatabase(), table);
        file.open();
        file.deleteAll();
        return;
    }
    engine::Database& database = *ownDatabase();
    engine::requireNoRowLockedByOthers(database, table);
    database.emptyTable(table);
}

void ViewerDatabase::deleteTable(const QString& table)
{
    // The write right is settled before the table is looked up, so a refusal touches neither the
    // shadow nor the disk.
    requireWritable(*this);
    if (m_shadow) {
        ShadowStore::Entry& entry = closedEntry(*m_shadow, table);
        const QString listName = entry.listName; // the entry goes with the table
        // The files go before the shadow's entry: if a removal throws, the table is still listed.
        removeFiles(tableFiles(m_folder, listName));
        m_shadow->remove(listName);
        return;
    }
    if (isDbaseName(table)) {
        // With no shadow there is no entry to drop, so removing the files is all there is to do.
        removeFiles(tableFiles(m_folder, table));
        return;
    }
    engine::Database& database = *ownDatabase();
    engine::requireNoRowLockedByOthers(database, table);
    database.dropTable(table);
}

// For file tables, all that can be checked is checked before the first file moves: no open cursor,
// nothing unsettled, the new name free and its format known. Then the files are renamed, the name
// inside a Paradox file is set, and the shadow's entry is replaced last.
QString ViewerDatabase::renameTable(const QString& table, const QString& newName)
{
    requireWritable(*this);
    const QString renamed = renamedTableName(table, newName);
    if (m_shadow || isDbaseName(table)) {
        // Null for a dBase table in an engine folder, which has files but no shadow entry. The
        // steps below test for it.
        ShadowStore::Entry* entry = m_shadow ? &closedEntry(*m_shadow, table) : nullptr;
        if (entry)
            ShadowStore::requireSettled(*entry);
        // Both places are asked: the shadow for tables already listed, and the folder for files of
        // that name which the list does not know.
        if ((m_shadow && m_shadow->find(renamed)) || !tableFiles(m_folder, renamed).isEmpty())
            throwExists(renamed);
        // A copy, because the entry it comes from is removed further down while the name is still
        // needed, also for undoing the rename.
        const QString listName = entry ? entry->listName : table;
        const QString path = QDir(m_folder).filePath(renamed);
        // Known before any file moves: a name no format reads would lose the table from the list.
        std::unique_ptr<ForeignFormat> format = m_shadow ? foreignFormatFor(path, m_options) : nullptr;
        if (m_shadow && !format)
            throw ViewerError(ViewerErrorCode::ForeignFile, viewerMessage(ViewerErrorCode::ForeignFile, renamed));
        // renameTableFiles() returns the reason of a failure, and an empty text means success.
        if (const QString why = renameTableFiles(m_folder, listName, renamed); !why.isEmpty())
            throw ViewerError(ViewerErrorCode::WriteBack, viewerMessage(ViewerErrorCode::WriteBack, renamed, why));
        // A Paradox file also carries its table name inside, so moving the file is not enough.
        if (renamed.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) {
            try {
                setParadoxTableName(path, renamed);
            } catch (...) {
                // The files get their old names back before the error goes on. If that fails too,
                // its own error replaces the first one, because the table is then left under the
                // new name.
                if (const QString why = renameTableFiles(m_folder, renamed, listName); !why.isEmpty())
                    throw ViewerError(ViewerErrorCode::WriteBack, viewerMessage(ViewerErrorCode::WriteBack, listName, why));
                throw;
            }
        }
        if (m_shadow) {
            // The old entry goes first, then the new one takes the format object already made for
            // the new path.
            m_shadow->remove(listName);
            m_shadow->add(renamed).format = std::move(format);
        }
        return renamed;
    }
    engine::Database& database = *ownDatabase();
    engine::requireNoRowLockedByOthers(database, table);
    engine::renameTable(database, table, renamed.section(QLatin1Char('.'), 0, 0));
    return renamed;
}

} // namespace viewer
