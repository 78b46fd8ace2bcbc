#include "engine/sql_table_storage.h"

#include "engine/database.h"

#include <QSqlQuery>

namespace engine {

namespace {

constexpr int kRowsPerStatement = 200;

QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return out;
}

} // namespace

SqlTableStorage::SqlTableStorage(Database& database, const QString& tableName)
    : m_db(database), m_def(database.tableDef(tableName)), m_sqlName(quoteName(tableKey(tableName)))
{
}

QString SqlTableStorage::column(int field) const { return quoteName(m_def.fields[field].name); }

QString SqlTableStorage::keySql(const KeyPart& part) const
{
    QString sql = column(part.field);
    if (isTextKind(m_def.fields[part.field].kind))
        sql += m_db.backend().collate(part.collation);
    return sql;
}

QVariant SqlTableStorage::bindable(int field, const QVariant& value) const
{
    return toStorage(m_def.fields[field].kind, value);
}

// Rows at or after (or at or before) the key values in index order, compared lexicographically on
// the leading fields given. Nulls come first in ascending order.
void SqlTableStorage::keyComparison(const QVector<KeyPart>& key, const QVariantList& values, bool atOrAfter,
                                   Statement& st) const
{
    const qsizetype n = std::min(values.size(), key.size());
    if (n == 0)
        return;
    QString expr;
    QVariantList exprBinds;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const KeyPart& part = key[i];
        const QString plain = column(part.field);
        const QString sql = keySql(part);
        const QVariant v = bindable(part.field, values[i]);
        const bool greaterSide = atOrAfter != part.descending;
        QString strictSql, equalSql;
        QVariantList partBinds;
        if (v.isNull()) {
            strictSql = greaterSide ? plain + QStringLiteral(" IS NOT NULL") : QStringLiteral("0 = 1");
            equalSql = plain + QStringLiteral(" IS NULL");
        } else {
            strictSql = greaterSide ? sql + QStringLiteral(" > ?")
                                    : QStringLiteral("(%1 < ? OR %2 IS NULL)").arg(sql, plain);
            equalSql = sql + QStringLiteral(" = ?");
            partBinds << v << v;
        }
        if (expr.isEmpty()) {
            expr = QStringLiteral("(%1 OR %2)").arg(strictSql, equalSql); // the last field given: inclusive
            exprBinds = partBinds;
        } else {
            expr = QStringLiteral("(%1 OR (%2 AND %3))").arg(strictSql, equalSql, expr);
            exprBinds = partBinds + exprBinds;
        }
    }
    st.conditions << expr;
    st.binds << exprBinds;
}

void SqlTableStorage::keyEquality(const QVector<KeyPart>& key, const QVariantList& values, Statement& st) const
{
    const qsizetype n = std::min(values.size(), key.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant v = bindable(key[i].field, values[i]);
        if (v.isNull()) {
            st.conditions << column(key[i].field) + QStringLiteral(" IS NULL");
        } else {
            st.conditions << keySql(key[i]) + QStringLiteral(" = ?");
            st.binds << v;
        }
    }
}

SqlTableStorage::Statement SqlTableStorage::viewStatement(const ViewSpec& spec) const
{
    Statement st;
    if (spec.link)
        keyEquality(spec.key, *spec.link, st);
    if (spec.range) {
        keyComparison(spec.key, spec.range->first, true, st);
        keyComparison(spec.key, spec.range->second, false, st);
    }
    return st;
}

QString SqlTableStorage::orderBy(const ViewSpec& spec) const
{
    QStringList parts;
    for (const KeyPart& part : spec.key)
        parts << keySql(part) + (part.descending ? QStringLiteral(" DESC") : QString());
    const bool descending = !spec.key.isEmpty() && spec.key.first().descending;
    parts << m_db.backend().rowIdColumn() + (descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

std::vector<RowId> SqlTableStorage::selectIds(const ViewSpec& spec, const Statement& st, int limit)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_db.backend().rowIdColumn(), m_sqlName);
    if (!st.conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + st.conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy(spec);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery q = m_db.run(sql, st.binds);
    std::vector<RowId> ids;
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    return ids;
}

std::vector<RowId> SqlTableStorage::view(const ViewSpec& spec)
{
    return selectIds(spec, viewStatement(spec), 0);
}

void SqlTableStorage::rows(const std::vector<RowId>& ids, QHash<RowId, Record>& out)
{
    QStringList columns;
    for (int i = 0; i < m_def.fields.size(); ++i)
        columns << column(i);
    const QString rowId = m_db.backend().rowIdColumn();
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (")
                               .arg(rowId, columns.join(QStringLiteral(", ")), m_sqlName);
    const int n = m_def.fields.size();
    for (size_t from = 0; from < ids.size(); from += kRowsPerStatement) {
        const size_t to = std::min(ids.size(), from + kRowsPerStatement);
        QVariantList binds;
        binds.reserve(static_cast<qsizetype>(to - from));
        for (size_t i = from; i < to; ++i)
            binds << ids[i];
        QSqlQuery q = m_db.run(select + placeholders(binds.size()) + QLatin1Char(')'), binds);
        while (q.next()) {
            Record r(n);
            for (int i = 0; i < n; ++i)
                r[i] = fromStorage(m_def.fields[i].kind, q.value(i + 1));
            out.insert(q.value(0).toLongLong(), std::move(r));
        }
    }
}

std::vector<RowId> SqlTableStorage::find(const ViewSpec& spec, const RowTest& test, int limit)
{
    Statement st = viewStatement(spec);
    switch (test.kind) {
    case RowTest::Kind::KeyEquals:
        keyEquality(spec.key, test.values, st);
        break;
    case RowTest::Kind::KeyAtOrAfter:
        keyComparison(spec.key, test.values, true, st);
        break;
    case RowTest::Kind::FieldsMatch:
        for (int k = 0; k < test.fields.size(); ++k) {
            const int field = test.fields[k];
            const QVariant v = bindable(field, test.values.value(k));
            if (v.isNull()) {
                st.conditions << column(field) + QStringLiteral(" IS NULL");
            } else if (isTextKind(m_def.fields[field].kind)) {
                st.conditions << QStringLiteral("es_match(%1, ?, %2, %3)")
                                     .arg(column(field), test.options.caseInsensitive ? QStringLiteral("1") : QStringLiteral("0"),
                                          test.options.partialKey ? QStringLiteral("1") : QStringLiteral("0"));
                st.binds << v;
            } else {
                st.conditions << column(field) + QStringLiteral(" = ?");
                st.binds << v;
            }
        }
        break;
    }
    return selectIds(spec, st, limit);
}

RowId SqlTableStorage::insert(const Record& record)
{
    QStringList columns;
    QVariantList binds;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const QVariant stored = bindable(i, record.value(i));
        if (stored.isNull())
            continue;
        columns << column(i);
        binds << stored;
    }
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_sqlName)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(m_sqlName, columns.join(QStringLiteral(", ")), placeholders(binds.size()));
    QSqlQuery q = m_db.run(sql, binds);
    m_db.noteWrite();
    return q.lastInsertId().toLongLong();
}

void SqlTableStorage::update(RowId id, const Record& record, const QVector<int>& changedFields)
{
    if (changedFields.isEmpty())
        return;
    QStringList assignments;
    QVariantList binds;
    for (int field : changedFields) {
        assignments << column(field) + QStringLiteral(" = ?");
        binds << bindable(field, record.value(field));
    }
    binds << id;
    QSqlQuery q = m_db.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(m_sqlName, assignments.join(QStringLiteral(", ")), m_db.backend().rowIdColumn()),
                           binds);
    m_db.noteWrite();
    if (q.numRowsAffected() == 0)
        throw DbError(ErrorCode::General,
                      QStringLiteral("El registro de %1 ha sido borrado por otro usuario").arg(m_def.name));
}

void SqlTableStorage::remove(RowId id)
{
    m_db.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_sqlName, m_db.backend().rowIdColumn()), {id});
    m_db.noteWrite();
}

qlonglong SqlTableStorage::nextAutoIncrement(int field)
{
    return static_cast<qlonglong>(m_db.highestKeyEver(m_def.name, m_def.fields[field].name)) + 1;
}

quint64 SqlTableStorage::generation() const { return m_db.writeGeneration(); }

} // namespace engine
