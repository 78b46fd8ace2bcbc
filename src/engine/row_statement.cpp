/*
 * Runs one prepared statement many times through QSqlQuery, turning values to their stored form in
 * bind() and back in valueAt(). A failed prepare or run becomes a DbError in the backend's
 * translation.
 */
#include "engine/row_statement.h"

#include "engine/database.h"
#include "engine/values.h"

#include <QSqlError>

namespace engine {

// The empty clause is tested apart because every text ends with an empty one.
DriverRowStatement::DriverRowStatement(Database& db, const QString& sql)
    : m_db(db), m_sql(sql), m_query(db.connection()),
      m_returnsId(!db.backend().returningRowId().isEmpty() && sql.endsWith(db.backend().returningRowId()))
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(m_db.backend().translate(m_query.lastError(), sql));
}

void DriverRowStatement::bind(int position, FieldKind kind, const QVariant& value)
{
    m_query.bindValue(position, toStorage(kind, value));
}

void DriverRowStatement::bindId(int position, RowId id) { m_query.bindValue(position, id); }

void DriverRowStatement::exec()
{
    if (m_query.exec())
        return;
    // Read before finish(), which can clear the query's last error.
    const Error error = m_db.backend().translate(m_query.lastError(), m_sql);
    m_query.finish();
    throw DbError(error);
}

QVariant DriverRowStatement::valueAt(int column, FieldKind kind) { return fromStorage(kind, m_query.value(column)); }

RowId DriverRowStatement::insertedId()
{
    // The returned id is a result row, so next() must fetch it; -1 when none comes.
    const RowId id = m_returnsId ? (m_query.next() ? m_query.value(0).toLongLong() : -1)
                                 : m_query.lastInsertId().toLongLong();
    m_query.finish();
    return id;
}

} // namespace engine
