#pragma once

#include "engine/cursor.h"
#include "engine/schema.h"
#include "viewer/field_types.h"
#include "viewer/viewer_database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace viewer {

// A file table as its format declares it: the engine table that holds it in the shadow, and the
// original structure the side catalogue keeps.
struct ForeignTable {
    engine::TableDef def; // the fields in file order, the engine kinds; the primary key
    TableStructure structure;
    QString readOnlyReason; // not empty: the table is only read
};

// A new file written beside the original, to be renamed over it.
struct PendingFile {
    QString temporary;
    QString final;
};

// One table file of a foreign format (the object is made for a file and keeps what its header
// says, to write the file again in the same form).
class ForeignFormat {
public:
    virtual ~ForeignFormat() = default;

    // Reads the header: fields, types, indexes. Throws ViewerError(ForeignFile) or a DbError.
    virtual ForeignTable describe() = 0;
    // Every row of the file in file order, values in the engine kinds of describe()'s fields.
    virtual void readRows(const std::function<void(engine::Record&)>& row) = 0;
    // Writes the whole table (and its companion files) as new files beside the originals; nothing
    // is renamed. Throws ViewerError (CodePage, WriteBack) after removing what it wrote.
    virtual std::vector<PendingFile> writeTemporary(const std::vector<engine::Record>& rows) = 0;
    // The files whose size and time must stay as they were at load (the table and its companions).
    virtual QStringList files() const = 0;
    // The code page of the file's text (after describe()).
    virtual int codePage() const = 0;
};

// The format of a table file by its extension (.db, .dbf, .txt; compared without case), or
// nullptr.
std::unique_ptr<ForeignFormat> foreignFormatFor(const QString& path, const OpenOptions& options);

// ViewerError(ForeignFile): the file cannot be read, and why.
[[noreturn]] void throwUnreadable(const QString& path, const QString& why);
// ViewerError(WriteBack): the file cannot be written, and why.
[[noreturn]] void throwUnwritable(const QString& path, const QString& why);

// The name of a new file written beside `path` before it replaces it.
QString temporaryBeside(const QString& path);
// The file a temporary one written beside it is to replace (any other path as it is).
QString replacedBy(const QString& temporary);
// The name an original file takes while its new file replaces it.
QString backupBeside(const QString& path);
// Removes the temporary files of a write that did not finish.
void discardPending(const std::vector<PendingFile>& files);

// What a file looked like when it was loaded: its size and time of change (a missing file has
// size -1).
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    static FileStamp of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};

} // namespace viewer
