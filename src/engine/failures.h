#pragma once

#include "engine/errors.h"

#include <QString>

namespace engine {

// What went wrong in the database below the engine, in the kinds the office can act on. Each
// backend sorts its own result codes into them.
enum class Failure {
    Other,             // none of these: the database's own text is shown
    Busy,              // another program or desktop is writing (SQLite's busy and locked)
    Deadlock,          // two desktops waited for each other; the server cancelled one
    Conflict,          // another desktop changed the same rows at the same time
    Damaged,           // not a database, or a damaged one
    ReadOnly,          // the data may be read but not written
    CannotOpen,        // the folder or the data is missing or out of reach
    DiskFull,          // no room left on the disk
    InputOutput,       // the disk or the network failed reading or writing
    ConnectionLost,    // the connection to the server broke
    ServerUnavailable, // the server takes no more connections now
};

// The text the office reads: what went wrong in `place` ("el fichero /datos/db2014/datos.sqlite",
// "el esquema db2014 del servidor servidor.local") and what to do. Empty for Failure::Other.
QString failureText(Failure failure, const QString& place);

// The engine error of a failure: the office's text with the database's own text as its detail
// line; for Failure::Other, the database's text alone.
Error failureError(Failure failure, const QString& place, const QString& databaseText, const QString& sql = {});

} // namespace engine
