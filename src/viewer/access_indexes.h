#pragma once

#include "viewer/field_types.h"

#include <QStringList>

#include <optional>

#include <mdbtools.h>

namespace viewer {

// An index of an Access table as libmdb reads it, for the Indexes page: its name, its key columns
// (by the table's column names, in key order), primary and unique. Descending when every key
// column sorts down. A relationship's foreign-key entry is no index (nullopt), nor is an entry
// whose key names no column of the table.
std::optional<ViewerIndex> accessIndex(const MdbIndex& index, const QStringList& columnNames);

} // namespace viewer
