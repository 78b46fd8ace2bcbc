#pragma once

#include "engine/database.h"
#include "viewer/foreign_format.h"

#include <QHash>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace viewer {

// The private engine database that holds the foreign tables of a viewer database while it is
// open, in a temporary folder of its own (removed at the end), with the side catalogue: each
// table's file, its original structure, what its files looked like when loaded, and whether the
// shadow holds changes not yet written back.
class ShadowStore {
public:
    // One table: a file of a folder database, or a table of an Access file (no format: read-only).
    struct Entry {
        QString listName;   // "orders.db"
        QString shadowName; // its table in the shadow
        std::unique_ptr<ForeignFormat> format;
        // Access: the rows and the structure come from here.
        std::function<ForeignTable()> describeAccess;
        std::function<void(const std::function<void(engine::Record&)>&)> readAccess;
        ForeignTable table;
        bool described = false;
        bool loaded = false;
        QList<FileStamp> stamps; // of format->files() at load or at the last write
        bool dirty = false;      // changed in a running transaction
        bool unsaved = false;    // the shadow holds changes a write to the file failed to keep
        int openCursors = 0;
        std::vector<PendingFile> pending; // written, not yet renamed
    };

    ShadowStore();
    ~ShadowStore();

    engine::Database& database() { return *m_database; }

    Entry& add(const QString& listName);
    QStringList listNames() const { return m_order; }
    Entry* find(const QString& listName);
    Entry& entry(const QString& listName); // throws UnknownTable

    const ForeignTable& describe(Entry& entry);
    // Loads the table into the shadow unless it is there; a table not open, not changed and whose
    // file changed since is loaded again.
    void load(Entry& entry);

    // Before the table's files are rewritten or renamed: ReadOnlyTable ("in use") while a cursor
    // has it open or the shadow holds changes its files lack (a running transaction, a failed
    // write), which the rewrite would lose.
    static void requireSettled(const Entry& entry);

    // The table leaves the shadow (its rows are read from its file again at the next load, which
    // describes them again).
    void unload(Entry& entry);
    // The table leaves the store (deleted or renamed); its entry is gone.
    void remove(const QString& listName);

    // FileChanged when a file of the table is no longer as it was at load.
    void checkUnchanged(const Entry& entry) const;
    // The shadow's rows of the table with their row ids, in row id order (the file's order).
    std::vector<std::pair<engine::RowId, engine::Record>> rows(const Entry& entry);
    // Writes the table with these rows as new files beside the originals (after checking the
    // originals are unchanged); finishWrite renames them over the originals.
    void prepareWrite(Entry& entry, const std::vector<engine::Record>& rows);
    // All the new files take the originals' places or none does (the originals are kept aside
    // until every rename is done); when one fails the originals are back, the temporary files
    // gone, and the entry stays unsaved.
    void finishWrite(Entry& entry);
    void discardWrite(Entry& entry);

    // Commit: every table changed in the transaction, checked first, then written from the shadow;
    // `commitShadow` runs between writing the new files and renaming them. Throws with nothing
    // renamed when a check, a write or the commit fails.
    void writeChanged(const std::function<void()>& commitShadow);
    // A rollback: the running transaction's changes are gone from the shadow (changes already
    // committed there and not yet in their files stay to be written).
    void forgetChanges();
    // Savepoints inside the running transaction: rolling one back forgets only the changes made
    // since it began; the earlier ones stay to be written at Commit.
    void startSavepoint();
    void releaseSavepoint();
    void rollbackSavepoint();

    // Renames a file over another, returning why it failed (empty: done).
    using FileRenamer = std::function<QString(const QString& from, const QString& to)>;
    // Replaces how files are renamed (tests make a rename fail).
    void setFileRenamer(FileRenamer renamer) { m_renameFile = std::move(renamer); }

private:
    QString uniqueShadowName(const QString& listName) const;
    QString renameFile(const QString& from, const QString& to) const;
    // A rollback took away tables loaded in it: they are loaded again when next named.
    void forgetVanishedTables();

    QTemporaryDir m_folder;
    std::unique_ptr<engine::Database> m_database;
    std::map<QString, std::unique_ptr<Entry>> m_entries; // by lower-case list name
    QStringList m_order;
    FileRenamer m_renameFile;
    std::vector<QStringList> m_savepoints; // the tables changed before each running savepoint
};

} // namespace viewer
