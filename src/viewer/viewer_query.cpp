/*
 * Puts the mask over masked columns as each record is completed, and finds a result column's
 * stored kind and type name, falling back step by step when they are unknown.
 */
#include "viewer/viewer_query.h"

#include "viewer/viewer_table.h"

namespace viewer {

void ViewerQuery::completeRecord(engine::Record& record)
{
    engine::Query::completeRecord(record);
    for (int column : std::as_const(m_masked))
        if (column < record.size())
            record[column] = ViewerTable::maskText();
}

} // namespace viewer

namespace viewer {

engine::FieldKind ViewerQuery::storedKind(int column)
{
    if (column >= 0 && column < m_storedKinds.size() && m_storedKinds[column])
        return *m_storedKinds[column];
    return field(column).kind();
}

QString ViewerQuery::storedTypeName(int column)
{
    // value() gives an empty text for a column outside the list, so that case also falls back to
    // the kind's name.
    const QString declared = m_storedTypes.value(column);
    return declared.isEmpty() ? engineTypeName(storedKind(column)) : declared;
}

} // namespace viewer
