#pragma once

#include <QString>

namespace engine {

// What tells one run of a process from another on this machine, beyond its number: the number of
// a process that ended is given again, above all after the machine restarts.

// When the process started, as the system counts it (clock ticks after boot on Linux); "" when
// the process is gone or the system does not tell.
QString processStartTime(qint64 processId);

// The id of this machine's current boot, new at every start of the system; "" when unknown.
QString currentBootId();

} // namespace engine
