// Adding and removing a table's indexes and giving it a primary key.

#include "engine/database.h"
#include "engine/errors.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Callers run this before they use fieldIndex as a subscript: storedNames and numberRepeatedKeys
// index def.fields with the result and do not test it for -1 themselves.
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

// A null in a single key field is enough to refuse, hence the OR between the conditions; one such
// row settles it, so the query stops at the first.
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

// Makes the keys of an index distinct by changing its last field, taken as a number, within the
// group formed by the fields before it. The row with the lowest id keeps its number and later
// repeats go above the group's highest. For example (A,1), (A,1), (A,3) has a highest of 3, so the
// second row becomes (A,4) and the others stay.
void Database::numberRepeatedKeys(const TableDef& def, const IndexDef& index)
{
    checkFields(def, index.fields);
    // The row id takes position 0, so index field i is read at position i + 1 and the last field
    // at position fields.size().
    QStringList columns{m_backend->rowIdColumn()};
    for (const QString& field : index.fields)
        columns << m_backend->columnName(def.fields[def.fieldIndex(field)].name);
    struct Row {
        RowId id;
        QString group;
        QString key;
        double number;
    };
    std::vector<Row> rows;
    QHash<QString, double> highest; // by group
    {
        // Every row is read before one is updated, because the group's highest number may stand in
        // a later row: numbering the second of (A,1), (A,1), (A,2) too early would give it the 2
        // already in use.
        QSqlQuery q = run(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(columns.join(QStringLiteral(", ")), sqlTable(def.name), m_backend->rowIdColumn()));
        const int last = static_cast<int>(index.fields.size());
        while (q.next()) {
            QStringList group;
            // A null gets a mark of its own, so that it does not fall into the same group as an
            // empty text.
            for (int i = 1; i < last; ++i)
                group << (q.value(i).isNull() ? QStringLiteral("\\N") : q.value(i).toString());
            // A null last field reads as 0 here, so it counts as a repeat of a 0 in the same
            // group.
            Row row{q.value(0).toLongLong(), group.join(QChar(0x1F)), {}, q.value(last).toDouble()};
            // Seventeen significant digits tell any two different doubles apart, so only equal
            // numbers give equal keys.
            row.key = row.group + QChar(0x1E) + QString::number(row.number, 'g', 17);
            auto top = highest.find(row.group);
            if (top == highest.end())
                highest.insert(row.group, row.number);
            else
                *top = std::max(*top, row.number);
            rows.push_back(std::move(row));
        }
    }
    QSet<QString> seen;
    bool renumbered = false;
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                               .arg(sqlTable(def.name), columns.last(), m_backend->rowIdColumn());
    for (const Row& row : rows) {
        if (!seen.contains(row.key)) {
            seen.insert(row.key);
            continue;
        }
        // A reference, so that each new number raises the group's highest for the next repeat:
        // three rows numbered 1 end as 1, 2 and 3. The new numbers lie above those read, which is
        // why they need not be added to seen.
        double& top = highest[row.group];
        top += 1;
        run(update, {top, row.id}).finish();
        renumbered = true;
    }
    // The index is made in the same transaction: what the triggers left for the commit runs first.
    if (renumbered)
        m_backend->settleBeforeTableChange(*this);
}

// Runs a change of structure and its stored definition as one transaction. If anything throws, the
// guard is left without its commit, the cached definitions are dropped to be read again, and the
// error goes on to the caller. Cursors are invalidated and the write is counted only after the
// commit, so a failed change does not disturb them.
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
    // Checks the SQL name as well as the index name, since a different index name could still
    // produce the one the primary index uses.
    if (existing.findIndex(name) || sqlName == primaryIndexName(existing))
        throw DbError(ErrorCode::General, QStringLiteral("La tabla %1 ya tiene un índice %2").arg(existing.name, name));
    wanted.indexes << added;
    changeIndexes(table, [&] {
        // With a unique index the database refuses this statement when existing rows share a key;
        // numberRepeatedKeys is what can separate such rows beforehand.
        run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(added.unique ? QStringLiteral("UNIQUE ") : QString(), sqlName, sqlTable(existing.name),
                     indexColumns(existing, added.fields, added.caseInsensitive, added.descending)));
        storeDefinition(wanted);
    });
}

void Database::dropIndex(const QString& table, const QString& indexName)
{
    const TableDef existing = tableDef(table);
    // A blank name is refused without a search. The pointer found leads into existing, which
    // therefore has to stay unchanged while it is in use.
    const IndexDef* index = indexName.trimmed().isEmpty() ? nullptr : existing.findIndex(indexName.trimmed());
    if (!index)
        throw DbError(ErrorCode::General,
                      QStringLiteral("La tabla %1 no tiene ningún índice %2").arg(existing.name, indexName));
    TableDef wanted = existing;
    const QString sqlName = indexSqlName(existing, *index);
    // Compares with the name as the definition stores it, not as the caller wrote it, and removes
    // from the copy, so index stays valid.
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
        // Where the backend keeps the key as an index, the rows stay where they are. Otherwise the
        // remade table needs its secondary indexes built again.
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
