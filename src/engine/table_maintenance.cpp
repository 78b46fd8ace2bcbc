/*
 * Renames a table by creating a second one, copying rows and counters into it and dropping the
 * first, all in one transaction. The old table has to last until its rows are copied, so the drop
 * comes at the end. The check for other sessions' record locks is separate: renameTable does not
 * run it, so a caller that needs it calls it first.
 */
#include "engine/table_maintenance.h"

namespace engine {

void renameTable(Database& database, const QString& name, const QString& newName)
{
    const TableDef existing = database.tableDef(name);
    const QString oldKey = tableKey(name);
    const QString newKey = tableKey(newName);
    if (newKey.isEmpty() || newKey.contains(QLatin1Char('/')) || newKey.contains(QLatin1Char('\\')))
        throw DbError(ErrorCode::General, QStringLiteral("Nombre de tabla no válido: %1").arg(newName));
    // Has to come before the hasTable test, which would find the table itself and report the name
    // as taken.
    if (newKey == oldKey)
        return;
    if (database.hasTable(newName))
        throw DbError(ErrorCode::General, QStringLiteral("La tabla %1 ya existe").arg(newKey));
    TableDef renamed = existing;
    // Keeps what stands before the first dot: "Ventas.db" gives "Ventas".
    renamed.name = newName.section(QLatin1Char('.'), 0, 0);

    const Backend& backend = database.backend();
    TransactionGuard guard(database);
    database.createTable(renamed);
    // The rows keep their ids: record locks and bookmarks name rows by them.
    QStringList columns{backend.rowIdColumn()};
    for (const FieldDef& field : existing.fields)
        columns << backend.columnName(field.name);
    const QString list = columns.join(QStringLiteral(", "));
    const QString to = quoteName(newKey);
    database.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                     .arg(to, list, quoteName(oldKey), backend.rowIdColumn()))
        .finish();
    backend.afterRowsRestored(database, to);
    backend.settleBeforeTableChange(database);
    // The counters go with the table: a number it gave is never given again under the new name.
    for (const QString& system : {Backend::highestTable(), Backend::changesTable()}) {
        // Clears any counter already under the new name, so that the row moved next is the only
        // one there.
        database.run(QStringLiteral("DELETE FROM %1 WHERE tabla = ?").arg(quoteName(system)), {newKey}).finish();
        database.run(QStringLiteral("UPDATE %1 SET tabla = ? WHERE tabla = ?").arg(quoteName(system)), {newKey, oldKey})
            .finish();
    }
    database.run(QStringLiteral("UPDATE %1 SET secuencia = secuencia + 1 WHERE tabla = ?").arg(quoteName(Backend::changesTable())),
                 {newKey})
        .finish();
    database.dropTable(name);
    guard.commit();
    // Names no table, so the generations of both the old and the new name move.
    Database::noteWrite();
}

void requireNoRowLockedByOthers(Database& database, const QString& name)
{
    database.locks().requireNoneLockedByOthers(database.tableDef(name).name);
}

} // namespace engine
