/*
 * Decides whether a query result can be edited by ruling out one obstacle after another; the first
 * one met makes the result read-only.
 */
#include "viewer/live_result.h"

#include "viewer/sql_text.h"

#include <QRegularExpression>

namespace viewer {

std::optional<LiveResultSource> liveResultSource(const QString& sql, const engine::StatementShape& shape,
                                                 const std::function<QStringList(const QString& table)>& primaryKeyOf)
{
    if (!shape.returnsRows || !shape.readOnly || shape.accesses.isEmpty() || shape.columnOrigins.isEmpty())
        return std::nullopt;
    // The first access names the table, and the loop holds the others to it, so a join with a
    // second table ends here.
    const QString table = shape.accesses.first().table;
    for (const engine::SqlAccess& access : shape.accesses)
        if (access.kind != engine::SqlAccess::Kind::Read || access.table.compare(table, Qt::CaseInsensitive) != 0)
            return std::nullopt;
    // Rows that stand for several records, or for none.
    static const QRegularExpression grouping(QStringLiteral("\\b(DISTINCT|GROUP|HAVING|OVER|WINDOW|UNION|INTERSECT|EXCEPT)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Whole words are matched: a column named GROUPING or UNION_ID does not count.
    if (grouping.match(sqlCodeOnly(sql)).hasMatch())
        return std::nullopt;
    LiveResultSource source{table, {}};
    for (const auto& [originTable, column] : shape.columnOrigins) {
        if (column.isEmpty() || originTable.compare(table, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        source.fields << column;
    }
    const QStringList key = primaryKeyOf(table);
    if (key.isEmpty())
        return std::nullopt;
    // With the key Id and Line, a result showing just Id is refused: several records could share
    // that Id.
    for (const QString& field : key)
        if (!source.fields.contains(field, Qt::CaseInsensitive))
            return std::nullopt;
    return source;
}

} // namespace viewer
