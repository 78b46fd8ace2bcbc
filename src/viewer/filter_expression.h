#pragma once

#include "engine/cursor.h"
#include "engine/schema.h"

#include <QString>

#include <optional>

namespace viewer {

// The filter options of the Table page (Options > Table Filter).
struct FilterOptions {
    bool caseInsensitive = true; // Case Sensitive off
    bool noPartialCompare = false; // Partial Compare off: 'ab*' compares the whole text
};

// A filter expression read by our own parser into a predicate on the row (never into SQL):
//   field op value, with op = <> < > <= >=; values 'text' (a trailing * is a prefix match unless
//   noPartialCompare), numbers, TRUE / FALSE, NULL (Field = NULL, Field <> NULL); field names as
//   written or in double quotes, compared without case;
//   AND, OR, NOT and parentheses; NOT binds tighter than AND, AND than OR.
// A rejected expression throws ViewerError(BadFilter) with a message that names what was wrong.
struct FilterExpression {
    static engine::RowFilter parse(const QString& text, const engine::TableDef& table, const FilterOptions& options = {});
    // Whether the text names one of the fields (the filter button's rule): case-insensitive
    // substring of the text.
    static bool namesField(const QString& text, const QStringList& fieldNames);
};

} // namespace viewer
