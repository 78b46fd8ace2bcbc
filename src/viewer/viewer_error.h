#pragma once

#include "engine/errors.h"

#include <QString>

namespace viewer {

// The viewer's own failures, beside the engine's codes (engine::ErrorCode). A ViewerError is an
// engine::DbError, so the grid and the dataset's error events handle it like any other; code()
// tells which it was and message() is the text (English source, translated through the
// "Viewer" context when a translator is installed).
enum class ViewerErrorCode : int {
    FileChanged = 0x3A01,       // "The file was changed by another program."
    AccessReadOnly = 0x3A02,    // "Microsoft Access databases are read-only."
    ReadOnlyTable = 0x3A03,     // the table opened read-only; the message says why
    CodePage = 0x3A04,          // a character the file's code page cannot hold
    BadFilter = 0x3A05,         // a filter expression our parser rejects; the message says where
    UnknownDatabase = 0x3A06,   // no alias, folder or file of that name
    ForeignFile = 0x3A07,       // a foreign file that cannot be read (damaged, unknown format)
    AdminRefused = 0x3A08,      // ADMIN's password refused: the database stays read-only
    WriteBack = 0x3A09,         // the file could not be written (disk full, rights); file untouched
    IndexNotWritable = 0x3A0A,  // no library here writes that format's index files
    KeyNotLeading = 0x3A0B,     // a Paradox primary key that is not the table's first fields
};

class ViewerError : public engine::DbError {
public:
    ViewerError(ViewerErrorCode code, const QString& message);
    ViewerErrorCode viewerCode() const { return static_cast<ViewerErrorCode>(code()); }
};

// The message of a code, translated ("Viewer" context); `detail` (and `detail2`) fill the codes
// that need them: CodePage (field, character), UnknownDatabase and ForeignFile (name), WriteBack
// (file, reason), ReadOnlyTable and BadFilter (the whole text).
QString viewerMessage(ViewerErrorCode code, const QString& detail = {}, const QString& detail2 = {});

} // namespace viewer
