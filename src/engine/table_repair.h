#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace engine {

// What checking one table found: the table and its indexes sound, faults found (each described),
// or a check that could not finish (the damage stopped it; `problems` says why).
struct TableCheck {
    enum class Outcome { Sound = 0, Faults = 1, Unfinished = 2 };
    Outcome outcome = Outcome::Sound;
    QStringList problems;
};

// The tables a rebuild keeps its work in, beside the rebuilt one in the same database. They are
// not tables of the engine's catalogue: no cursor lists or opens them.
struct RebuildTables {
    QString backup;        // the rows as they were, replaced by every rebuild
    QString keyViolations; // rows a key already held, added to what earlier rebuilds left there
    QString problems;      // rows whose values the fields cannot hold, added the same way
};

struct RebuildCounts {
    qint64 rows = 0;          // rows put back
    qint64 keyViolations = 0; // rows moved to RebuildTables::keyViolations
    qint64 problems = 0;      // rows moved to RebuildTables::problems
};

// How far a rebuild got, 0 to 100.
using RebuildProgress = std::function<void(int percent)>;

// The storage data shown beside a table: the schema's change counter, the text encoding and the
// size of a storage page.
struct StorageProperties {
    qint64 structureVersion = 0;
    QString encoding;
    int pageSize = 0;
};

} // namespace engine
