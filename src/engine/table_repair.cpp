// Checking a table for damage and making it again keeping its rows.

#include "engine/database.h"

#include <QSqlRecord>

namespace engine {

namespace {

// The column of the backup that keeps each row's id.
const QString kRowIdCopy = QStringLiteral("_fila_original");

// Work tables are named in lower case, so that plain SQL finds them on every backend.
QString workTable(const QString& name) { return quoteName(name.toLower()); }

QSqlRecord columnsOf(Database& db, const QString& quotedTable)
{
    QSqlQuery q = db.run(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedTable));
    return q.record();
}

} // namespace

TableCheck Database::checkTable(const QString& name)
{
    return m_backend->checkTable(*this, tableDef(name));
}

StorageProperties Database::storageProperties() { return m_backend->storageProperties(*this); }

qint64 Database::appendWorkRows(const QString& from, const QString& to, const QString& condition)
{
    const QString quotedFrom = workTable(from);
    const QString quotedTo = workTable(to);
    QSqlQuery count = run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quotedFrom, condition));
    const qint64 rows = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    if (rows == 0)
        return 0;
    const QSqlRecord source = columnsOf(*this, quotedFrom);
    bool exists = false;
    QSqlQuery tables = run(m_backend->tablesSql());
    while (tables.next())
        exists = exists || tables.value(0).toString().compare(to, Qt::CaseInsensitive) == 0;
    tables.finish();
    if (!exists)
        run(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(quotedTo, quotedFrom));
    const QSqlRecord target = columnsOf(*this, quotedTo);
    QStringList columns;
    for (int i = 0; i < source.count(); ++i) {
        const QString column = source.fieldName(i);
        // What an earlier rebuild left there was made under an older definition.
        if (target.indexOf(column) < 0)
            run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(quotedTo, quoteName(column)));
        columns << quoteName(column);
    }
    const QString list = columns.join(QStringLiteral(", "));
    run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4").arg(quotedTo, list, quotedFrom, condition));
    return rows;
}

RebuildCounts Database::rebuildTable(const TableDef& def, const RebuildTables& work, const RebuildProgress& progress)
{
    const auto advance = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    const TableDef existing = tableDef(def.name);
    const QString table = sqlTable(def.name);
    const QString backup = workTable(work.backup);
    RebuildCounts counts;
    advance(0);
    forgetStatements();
    try {
        TransactionGuard guard(*this);
        m_backend->settleBeforeTableChange(*this);

        // The rows as they are, with their ids: record locks and bookmarks name rows by them.
        QStringList kept{m_backend->rowIdColumn() + QStringLiteral(" AS ") + quoteName(kRowIdCopy)};
        for (const FieldDef& field : existing.fields)
            kept << m_backend->columnName(field.name);
        run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(backup));
        run(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3")
                .arg(backup, kept.join(QStringLiteral(", ")), table));
        advance(20);

        run(QStringLiteral("DROP TABLE %1").arg(table));
        run(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columnsSql(def)));
        // The keys before the rows, to turn the duplicates away; the other indexes after them, each
        // built in one pass over the rows put back.
        TableDef keys = def;
        keys.indexes.removeIf([](const IndexDef& index) { return !index.unique; });
        createPrimaryIndex(keys);
        createIndexes(keys);
        advance(40);

        // The fields both definitions have come back; a value a field cannot hold makes its row a
        // problem.
        QStringList targets{m_backend->rowIdColumn()};
        QStringList sources{quoteName(kRowIdCopy)};
        QStringList unfit;
        for (const FieldDef& field : def.fields) {
            if (existing.fieldIndex(field.name) < 0)
                continue;
            const QString column = m_backend->columnName(field.name);
            targets << column;
            sources << column;
            if (const QString condition = m_backend->unfitValueCondition(column, field); !condition.isEmpty())
                unfit << condition;
        }
        const QString problem = unfit.isEmpty() ? QStringLiteral("1 = 0") : unfit.join(QStringLiteral(" OR "));
        run(m_backend->ignoringDuplicates(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE NOT (%5) ORDER BY %6")
                                              .arg(table, targets.join(QStringLiteral(", ")),
                                                   sources.join(QStringLiteral(", ")), backup, problem,
                                                   quoteName(kRowIdCopy))));
        m_backend->afterRowsRestored(*this, table);
        createIndexes(def);
        advance(70);

        counts.problems = appendWorkRows(work.backup, work.problems, problem);
        counts.keyViolations = appendWorkRows(
            work.backup, work.keyViolations,
            QStringLiteral("NOT (%1) AND NOT EXISTS (SELECT 1 FROM %2 WHERE %2.%3 = %4.%5)")
                .arg(problem, table, m_backend->rowIdColumn(), backup, quoteName(kRowIdCopy)));
        QSqlQuery count = run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        counts.rows = count.next() ? count.value(0).toLongLong() : 0;
        count.finish();
        advance(80);

        // Made after the rows came back, so that putting them back costs no trigger per row; the
        // table changed once for the other desktops.
        createTriggers(def);
        run(QStringLiteral("UPDATE %1 SET secuencia = secuencia + 1 WHERE tabla = ?").arg(quoteName(Backend::changesTable())),
            {tableKey(def.name)});
        storeDefinition(def);
        run(m_backend->reindexSql(table));
        // Checked again before it commits: a table still damaged keeps its old state. Its indexes
        // were just built from its rows, so the pages' structure is what is left to check.
        if (const TableCheck check = m_backend->checkTable(*this, def, true); check.outcome != TableCheck::Outcome::Sound)
            throw DbError(ErrorCode::General, QStringLiteral("La tabla %1 sigue teniendo errores después de reconstruirla: %2")
                                                  .arg(def.name, check.problems.join(QStringLiteral("; "))));
        guard.commit();
    } catch (...) {
        // The definition kept in memory may be the one rolled back.
        m_definitions.clear();
        m_definitionsLoaded = false;
        throw;
    }
    ++m_rewinds;
    noteWrite();
    invalidateCursors();
    advance(100);
    return counts;
}

} // namespace engine
