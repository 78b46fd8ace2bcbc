#pragma once

#include "engine/database.h"

namespace engine {

// Renames a table in one transaction, keeping its definition, its rows (with their ids), its
// indexes and its counters (the highest key ever given, the change sequence). Fails, changing
// nothing, when the new name is taken or not a name.
void renameTable(Database& database, const QString& name, const QString& newName);

// Before a table is emptied, dropped or renamed: 10241 while another session that still runs holds
// a record lock on one of its rows (the locks of sessions that are gone do not count).
void requireNoRowLockedByOthers(Database& database, const QString& name);

} // namespace engine
