#pragma once

#include "engine/statement_shape.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace viewer {

// The table a Queries page result is edited in when Live Queries is on.
struct LiveResultSource {
    QString table;      // as the database names it
    QStringList fields; // the table's field each result column shows, in column order
};

// Which results are editable: a statement that reads one table alone and writes nothing, whose
// every column shows a stored column of that table and that keeps the table's whole primary key
// (so each row is one record, found again by its key); no DISTINCT, GROUP BY, HAVING, window or
// compound (UNION, INTERSECT, EXCEPT). `primaryKeyOf` gives a table's key fields (empty: none, and
// its results stay read-only). nullopt: the result is read-only.
std::optional<LiveResultSource> liveResultSource(const QString& sql, const engine::StatementShape& shape,
                                                 const std::function<QStringList(const QString& table)>& primaryKeyOf);

} // namespace viewer
