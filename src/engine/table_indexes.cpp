// Adding and removing a table's indexes and giving it a primary key.

#include "engine/database.h"
#include "engine/errors.h"

namespace engine {

namespace {

void checkFields(const TableDef& def, const QStringList& fields)
{
    if (fields.isEmpty())
        throw DbError(ErrorCode::General, QStringLiteral("Un índice necesita al menos un campo"));
    for (const QString& field : fields)
        if (def.fieldIndex(field) < 0)
            throw DbError(ErrorCode::UnknownField,
                          QStringLiteral("La tabla %1 no tiene el campo %2").arg(def.name, field));
}

// The stored names of the fields (as the definition spells them).
QStringList storedNames(const TableDef& def, const QStringList& fields)
{
    QStringList names;
    for (const QString& field : fields)
        names << def.fields[def.fieldIndex(field)].name;
    return names;
}

} // namespace

void Database::requireKeyValues(const TableDef& def, const QStringList& fields)
{
    QStringList empty;
    for (const QString& field : fields)
        empty << m_backend->columnName(field) + QStringLiteral(" IS NULL");
    QSqlQuery found = run(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(sqlTable(def.name), empty.join(QStringLiteral(" OR "))));
    if (found.next())
        throw DbError(ErrorCode::RequiredField,
                      QStringLiteral("La tabla %1 tiene filas sin valor en los campos de la clave primaria (%2)")
                          .arg(def.name, fields.join(QStringLiteral(", "))));
}

void Database::changeIndexes(const QString& table, const std::function<void()>& change)
{
    forgetStatements();
    try {
        TransactionGuard guard(*this);
        m_backend->settleBeforeTableChange(*this);
        change();
        guard.commit();
    } catch (...) {
        // storeDefinition kept the new definition in memory before the rollback.
        m_definitions.clear();
        m_definitionsLoaded = false;
        throw;
    }
    noteWrite(table);
    invalidateCursors();
}

void Database::addIndex(const QString& table, const IndexDef& index)
{
    const TableDef existing = tableDef(table);
    const QString name = index.name.trimmed();
    if (name.isEmpty())
        throw DbError(ErrorCode::General, QStringLiteral("El índice necesita un nombre"));
    checkFields(existing, index.fields);
    TableDef wanted = existing;
    IndexDef added = index;
    added.name = name;
    added.fields = storedNames(existing, index.fields);
    // The engine's own name for the primary index stays its own.
    const QString sqlName = indexSqlName(existing, added);
    if (existing.findIndex(name) || sqlName == primaryIndexName(existing))
        throw DbError(ErrorCode::General, QStringLiteral("La tabla %1 ya tiene un índice %2").arg(existing.name, name));
    wanted.indexes << added;
    changeIndexes(table, [&] {
        run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(added.unique ? QStringLiteral("UNIQUE ") : QString(), sqlName, sqlTable(existing.name),
                     indexColumns(existing, added.fields, added.caseInsensitive, added.descending)));
        storeDefinition(wanted);
    });
}

void Database::dropIndex(const QString& table, const QString& indexName)
{
    const TableDef existing = tableDef(table);
    const IndexDef* index = indexName.trimmed().isEmpty() ? nullptr : existing.findIndex(indexName.trimmed());
    if (!index)
        throw DbError(ErrorCode::General,
                      QStringLiteral("La tabla %1 no tiene ningún índice %2").arg(existing.name, indexName));
    TableDef wanted = existing;
    const QString sqlName = indexSqlName(existing, *index);
    wanted.indexes.removeIf([&](const IndexDef& other) { return other.name == index->name; });
    changeIndexes(table, [&] {
        run(QStringLiteral("DROP INDEX %1").arg(sqlName));
        storeDefinition(wanted);
    });
}

void Database::addPrimaryKey(const QString& table, const QStringList& fields)
{
    const TableDef existing = tableDef(table);
    if (!existing.primaryKey.isEmpty())
        throw DbError(ErrorCode::General, QStringLiteral("La tabla %1 ya tiene clave primaria").arg(existing.name));
    checkFields(existing, fields);
    TableDef keyed = existing;
    keyed.primaryKey = storedNames(existing, fields);
    changeIndexes(table, [&] {
        // SQLite would give empty keys values of its own (an integer key becomes the row id).
        requireKeyValues(existing, keyed.primaryKey);
        if (m_backend->primaryKeyAsIndex()) {
            createPrimaryIndex(keyed);
        } else {
            // The key is part of the table's own declaration: the table is made again with it.
            remakeWithRows(existing, keyed);
            createIndexes(keyed);
        }
        createTriggers(keyed);
        storeDefinition(keyed);
    });
}

} // namespace engine
