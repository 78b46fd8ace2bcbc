/*
 * Turns listing, searching, reading and writing of one table into SQL. A view or search gathers
 * conditions and their binds in a Statement, from which a SELECT of row ids is built; rows() and
 * fieldValues() then read the contents by id, in batches, through statements cached by kept().
 * Placeholders are positional, so conditions and binds must be appended in the same order. A write
 * asks holdsTable() first, then executes, raises the generation and calls wrote();
 * nextAutoIncrement() depends on that order to follow the highest numbers without asking the
 * database again.
 */
#include "engine/sql_table_storage.h"

#include "engine/database.h"
#include "engine/row_statement.h"

#include <QSqlQuery>

#include <algorithm>

namespace engine {

namespace {

// The widest id list of a statement. Reads are cut into batches of at most this many ids, and
// forRowsAtOnce() uses exactly this width.
constexpr int kRowsPerStatement = 200;

// The row ids a statement reading rows takes: a few sizes, the last id repeated to fill one up, so
// that a table keeps few statements whatever the number of rows asked for.
int idsPerStatement(int rows)
{
    // 1 row takes the statement of 1, 7 rows that of 10, 11 rows that of 50 and 51 rows the full
    // 200. Callers must not pass more than kRowsPerStatement, or the ids past it would get no
    // placeholder.
    for (int size : {1, 10, 50})
        if (rows <= size)
            return size;
    return kRowsPerStatement;
}

// placeholders(3) gives "?, ?, ?". Three characters are reserved for each mark, slightly more than
// needed because the first has no separator.
QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return out;
}

} // namespace

// Column names, kinds and the start of the row SELECT are worked out once here, all in the field
// order of m_def, so that a field number indexes each of them.
SqlTableStorage::SqlTableStorage(Database& database, const QString& tableName)
    : m_db(database), m_def(database.tableDef(tableName)), m_sqlName(quoteName(tableKey(tableName))),
      m_generation(tableName)
{
    for (const FieldDef& field : m_def.fields) {
        m_columns << m_db.backend().columnName(field.name);
        m_kinds << field.kind;
    }
    // The row id is column 0 and field i is column i + 1, which rows() counts on. The text stops
    // after the opening parenthesis; readStatement() adds the marks and closes it.
    m_selectRows = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (")
                       .arg(m_db.backend().rowIdColumn(), m_columns.join(QStringLiteral(", ")), m_sqlName);
    // Needs m_def filled in, and must run before the first search, since matchConditions() indexes
    // m_indexedCollation by field.
    learnIndexes();
}

// Text columns carry the collation of their key part, in comparisons and in ORDER BY alike, so
// that a range or a search cuts the rows where the ordering puts them. Null tests use the plain
// column instead.
QString SqlTableStorage::keySql(const KeyPart& part) const
{
    QString sql = column(part.field);
    if (isTextKind(m_def.fields[part.field].kind))
        sql += m_db.backend().collate(part.collation);
    return sql;
}

// Gives the form in which the value is stored. Callers test this result for null, not the value
// they were given, so a value whose stored form is null is searched with IS NULL.
QVariant SqlTableStorage::bindable(int field, const QVariant& value) const
{
    return toStorage(m_def.fields[field].kind, value);
}

// Rows at or after (or at or before) the key values in index order, compared lexicographically on
// the leading fields given. Nulls come first in ascending order. The last field compares
// inclusively and, with several fields, the first field's inclusive bound is repeated outside the
// nesting, so that the database seeks on its index instead of sorting every row after the key.
void SqlTableStorage::keyComparison(const QVector<KeyPart>& key, const QVariantList& values, bool atOrAfter,
                                   Statement& st) const
{
    // Fewer values than key fields compare on the leading fields alone. With no values no
    // condition is added, and the bound lets all rows through.
    const qsizetype n = std::min(values.size(), key.size());
    if (n == 0)
        return;
    struct Part {
        QString sql;
        QVariantList binds;
    };
    // Builds the test of one field, inclusive or strict. A descending field swaps the sides: rows
    // after 5 in descending order are those below 5.
    const auto compare = [&](qsizetype i, bool inclusive) {
        const KeyPart& part = key[i];
        const QString plain = column(part.field);
        const QString sql = keySql(part);
        const QVariant v = bindable(part.field, values[i]);
        const bool greaterSide = atOrAfter != part.descending;
        Part out;
        // Nulls sort lowest, so each null bound has a fixed answer: everything is at or above it,
        // non-null values are above it, nulls alone are at or below it, and nothing is below it.
        // No value is bound in these cases.
        if (v.isNull()) {
            if (greaterSide)
                out.sql = inclusive ? QStringLiteral("1 = 1") : plain + QStringLiteral(" IS NOT NULL");
            else
                out.sql = inclusive ? plain + QStringLiteral(" IS NULL") : QStringLiteral("0 = 1");
            return out;
        }
        const QString op = greaterSide ? (inclusive ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"))
                                       : (inclusive ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
        // In SQL a comparison with a null column is not true, so the lower side has to let nulls
        // in explicitly. On the greater side their being left out is right.
        out.sql = greaterSide ? sql + op : QStringLiteral("(%1%2 OR %3 IS NULL)").arg(sql, op, plain);
        out.binds << v;
        return out;
    };
    // The equality that lets the next field decide. "= ?" with a null bound would match no row,
    // hence IS NULL without a bind.
    const auto equal = [&](qsizetype i) {
        const QVariant v = bindable(key[i].field, values[i]);
        if (v.isNull())
            return Part{column(key[i].field) + QStringLiteral(" IS NULL"), {}};
        return Part{keySql(key[i]) + QStringLiteral(" = ?"), {v}};
    };
    // Built from the last field outwards. For ascending fields A, B with values 3, 7 and
    // atOrAfter, it starts as "B >= ?" and becomes "(A > ? OR (A = ? AND B >= ?))".
    Part expr = compare(n - 1, true);
    for (qsizetype i = n - 2; i >= 0; --i) {
        const Part strict = compare(i, false);
        const Part same = equal(i);
        // The binds are joined in the order in which their placeholders stand in the text: strict,
        // equal, then the nested rest.
        expr = Part{QStringLiteral("(%1 OR (%2 AND %3))").arg(strict.sql, same.sql, expr.sql),
                    strict.binds + same.binds + expr.binds};
    }
    // The example ends as "A >= ? AND (A > ? OR (A = ? AND B >= ?))" with binds 3, 3, 3, 7. The
    // added bound is implied by the nesting, so it changes no result.
    if (n > 1) {
        const Part first = compare(0, true);
        expr = Part{first.sql + QStringLiteral(" AND ") + expr.sql, first.binds + expr.binds};
    }
    st.conditions << expr.sql;
    st.binds << expr.binds;
}

// Equality on the leading key fields for which there are values; extra values are ignored and an
// empty list adds no condition.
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

// The link and the range both apply when both are given, since the conditions are later joined
// with AND. A view with neither gives an empty Statement, and so the whole table.
SqlTableStorage::Statement SqlTableStorage::viewStatement(const ViewSpec& spec) const
{
    Statement st;
    if (spec.link)
        keyEquality(spec.key, *spec.link, st);
    if (spec.range && spec.range->first == spec.range->second) {
        // A range on one key: equalities, on which the database seeks by every field of its index
        // (the comparisons would seek by the first field only and read every row sharing it).
        keyEquality(spec.key, spec.range->first, st);
    } else if (spec.range) {
        keyComparison(spec.key, spec.range->first, true, st);
        keyComparison(spec.key, spec.range->second, false, st);
    }
    return st;
}

// The row id comes last so that rows with equal keys keep a definite order. It follows the
// direction of the first key field: a key on A descending gives A DESC and then the row id DESC.
// Without a key the rows come in ascending row id.
QString SqlTableStorage::orderBy(const ViewSpec& spec) const
{
    QStringList parts;
    for (const KeyPart& part : spec.key)
        parts << keySql(part) + (part.descending ? QStringLiteral(" DESC") : QString()) +
                     m_db.backend().nullsOrder(part.descending);
    const bool descending = !spec.key.isEmpty() && spec.key.first().descending;
    parts << m_db.backend().rowIdColumn() + (descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

// A limit of 0 or less means no limit. With `ordered` false the ids come in whatever order the
// database finds them, which suits a search that can match one row at most.
std::vector<RowId> SqlTableStorage::selectIds(const ViewSpec& spec, const Statement& st, int limit, bool ordered)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_db.backend().rowIdColumn(), m_sqlName);
    if (!st.conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + st.conditions.join(QStringLiteral(" AND "));
    if (ordered)
        sql += QStringLiteral(" ORDER BY ") + orderBy(spec);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery q = m_db.runCached(sql, st.binds);
    std::vector<RowId> ids;
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    q.finish();
    return ids;
}

std::vector<RowId> SqlTableStorage::view(const ViewSpec& spec)
{
    return selectIds(spec, viewStatement(spec), 0);
}

// sql() is called on a miss alone, so the key must tell apart everything its text depends on. The
// reference lasts until the cache is emptied, which a later call may do: use it up before calling
// kept() again.
RowStatement& SqlTableStorage::kept(const QByteArray& key, const std::function<QString()>& sql)
{
    constexpr int kMaxStatements = 64;
    // Statements prepared before a schema change are dropped, and prepared again when next asked
    // for.
    if (m_schemaChanges != m_db.schemaChanges()) {
        m_kept.clear();
        m_schemaChanges = m_db.schemaChanges();
    }
    auto it = m_kept.find(key);
    if (it == m_kept.end()) {
        // A full cache is emptied whole instead of tracking which entries were used last; the
        // statements in use soon come back.
        if (m_kept.size() >= kMaxStatements)
            m_kept.clear();
        it = m_kept.insert(key, m_db.prepareRowStatement(sql()));
    }
    return **it;
}

// A letter for the purpose, then one bit per field: fields 1 and 9 give three bytes, the letter, 2
// and 2. An empty set gives the letter alone. The order of the fields is not in the key, yet
// callers bind by position, so a given set must come in the same order each time.
QByteArray SqlTableStorage::fieldSetKey(char purpose, const QVector<int>& fields)
{
    int highest = -1;
    for (int field : fields)
        highest = std::max(highest, field);
    QByteArray key(highest < 0 ? 1 : 2 + highest / 8, '\0');
    key[0] = purpose;
    for (int field : fields)
        key[1 + field / 8] = static_cast<char>(key[1 + field / 8] | (1 << (field % 8)));
    return key;
}

RowStatement& SqlTableStorage::readStatement(int ids)
{
    return kept(QByteArray("r") + QByteArray::number(ids), [&] {
        return m_selectRows + placeholders(ids) + QLatin1Char(')');
    });
}

// Rows are added to `out` by id, in no order; an id that no longer has a row is simply missing
// there, and callers have to allow for it.
void SqlTableStorage::rows(const std::vector<RowId>& ids, QHash<RowId, Record>& out, RecordPool* pool)
{
    const int n = m_def.fields.size();
    // Records may be wider than the stored fields. The statement fills the first n places; the
    // width covers the rest.
    const int width = std::max(n, m_recordWidth);
    // 450 ids are read as 200, 200 and 50.
    for (size_t from = 0; from < ids.size(); from += kRowsPerStatement) {
        const int count = static_cast<int>(std::min(ids.size() - from, static_cast<size_t>(kRowsPerStatement)));
        const int marks = idsPerStatement(count);
        RowStatement& st = readStatement(marks);
        // Seven ids use the statement of ten, whose last three marks get the seventh id again. IN
        // ignores repeats, so that row still comes back once.
        for (int i = 0; i < marks; ++i)
            st.bindId(i, ids[from + static_cast<size_t>(std::min(i, count - 1))]);
        const RowStatement::Reading reading(st);
        while (st.next()) {
            // Every stored field is read into its place, so a recycled record may keep them until then.
            Record r = pool ? pool->take(width, n) : Record(width);
            QVariant* values = r.data();
            for (int i = 0; i < n; ++i)
                st.readValue(i + 1, m_kinds[i], values[i]);
            out.insert(st.idAt(0), std::move(r));
        }
    }
}

// Reads one column where rows() would read them all, with the same batches and filling up. What
// `out` already holds stays, except for ids read again.
void SqlTableStorage::fieldValues(const std::vector<RowId>& ids, int field, QHash<RowId, QVariant>& out)
{
    out.reserve(out.size() + static_cast<qsizetype>(ids.size()));
    for (size_t from = 0; from < ids.size(); from += kRowsPerStatement) {
        const int count = static_cast<int>(std::min(ids.size() - from, static_cast<size_t>(kRowsPerStatement)));
        const int marks = idsPerStatement(count);
        // The key holds both field and width, such as "c3/50", because the text depends on both.
        RowStatement& st = kept(QByteArray("c") + QByteArray::number(field) + '/' + QByteArray::number(marks), [&] {
            return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (")
                       .arg(m_db.backend().rowIdColumn(), column(field), m_sqlName) +
                   placeholders(marks) + QLatin1Char(')');
        });
        for (int i = 0; i < marks; ++i)
            st.bindId(i, ids[from + static_cast<size_t>(std::min(i, count - 1))]);
        const RowStatement::Reading reading(st);
        while (st.next()) {
            QVariant value;
            st.readValue(1, m_kinds[field], value);
            out.insert(st.idAt(0), std::move(value));
        }
    }
}

// For each field, the collation an index answers an equality on it with: the first index (primary
// key included) that leads with the field tells, an exact one before a names one; and the fields of
// the primary key and of each unique index.
void SqlTableStorage::learnIndexes()
{
    m_indexedCollation.assign(static_cast<size_t>(m_def.fields.size()), std::nullopt);
    const auto leads = [&](const QStringList& fields, Collation collation) {
        const int i = fields.isEmpty() ? -1 : m_def.fieldIndex(fields.first());
        // An exact collation, once set, stays; a names one gives way to a later exact one. A field
        // that leads no index keeps nullopt.
        if (i >= 0 && m_indexedCollation[static_cast<size_t>(i)] != Collation::Exact)
            m_indexedCollation[static_cast<size_t>(i)] = collation;
    };
    const auto fieldsOf = [&](const QStringList& names) {
        QVector<int> out;
        for (const QString& name : names)
            out << m_def.fieldIndex(name);
        // One unknown name empties the whole list. Keeping just the known fields would claim
        // uniqueness for part of a key, which may well repeat.
        return out.contains(-1) ? QVector<int>() : out;
    };
    leads(m_def.primaryKey, Collation::Exact);
    if (!m_def.primaryKey.isEmpty())
        m_uniqueKeys << fieldsOf(m_def.primaryKey);
    for (const IndexDef& index : m_def.indexes) {
        leads(index.fields, index.caseInsensitive ? Collation::Names : Collation::Exact);
        if (index.unique && !index.fields.isEmpty())
            m_uniqueKeys << fieldsOf(index.fields);
    }
}

// Whether the fields cover the primary key or a unique index, so that at most one row matches.
bool SqlTableStorage::coversUniqueKey(const QVector<int>& fields) const
{
    for (const QVector<int>& key : m_uniqueKeys) {
        // An empty key would otherwise count as covered by any fields and make each search look
        // like a single-row one.
        bool covered = !key.isEmpty();
        for (int field : key)
            covered = covered && fields.contains(field);
        if (covered)
            return true;
    }
    return false;
}

// The conditions of a Locate test. The text test itself is es_match (case and prefix as Locate
// has them, exact texts compared character by character); an equality in the collation of an
// index that leads with the field stands beside it, so that the index finds the few rows es_match
// then looks at. Returns whether at most one row can match.
bool SqlTableStorage::matchConditions(const RowTest& test, Statement& st) const
{
    // The fields tested by plain equality, on which uniqueness may be judged. Null tests stay out,
    // as a unique index may hold several nulls; so do prefix and case-insensitive tests, which can
    // match several different texts.
    QVector<int> equalFields;
    for (int k = 0; k < test.fields.size(); ++k) {
        const int field = test.fields[k];
        // A missing value reads as a null one, so a test with fewer values than fields looks for
        // nulls in the remaining fields.
        const QVariant v = bindable(field, test.values.value(k));
        if (v.isNull()) {
            st.conditions << column(field) + QStringLiteral(" IS NULL");
            continue;
        }
        if (!isTextKind(m_def.fields[field].kind)) {
            st.conditions << column(field) + QStringLiteral(" = ?");
            st.binds << v;
            equalFields << field;
            continue;
        }
        const bool exact = !test.options.caseInsensitive && !test.options.partialKey;
        if (!test.options.partialKey) {
            const std::optional<Collation> indexed = m_indexedCollation[static_cast<size_t>(field)];
            // A case-insensitive match is answered by a names index alone: equal without case
            // and accents includes equal without case.
            if (indexed && (exact || *indexed == Collation::Names)) {
                // The value is bound here and again for es_match below. For an exact search of
                // "Ana" over a names index, this equality may also let "ANA" through, and es_match
                // then rejects it.
                st.conditions << column(field) + m_db.backend().collate(*indexed) + QStringLiteral(" = ?");
                st.binds << v;
            }
        }
        st.conditions << QStringLiteral("es_match(%1, ?, %2, %3)")
                             .arg(column(field), test.options.caseInsensitive ? QStringLiteral("1") : QStringLiteral("0"),
                                  test.options.partialKey ? QStringLiteral("1") : QStringLiteral("0"));
        st.binds << v;
        if (exact)
            equalFields << field;
    }
    return test.kind == RowTest::Kind::FieldsMatch && coversUniqueKey(equalFields);
}

SqlTableStorage::Statement SqlTableStorage::searchStatement(const ViewSpec& spec, const RowTest& test, bool* single) const
{
    // The view's own conditions stay in force, so a search never finds a row outside the link or
    // range.
    Statement st = viewStatement(spec);
    *single = false;
    switch (test.kind) {
    case RowTest::Kind::KeyEquals:
        keyEquality(spec.key, test.values, st);
        break;
    case RowTest::Kind::KeyAtOrAfter:
        keyComparison(spec.key, test.values, true, st);
        break;
    case RowTest::Kind::FieldsMatch:
        *single = matchConditions(test, st);
        break;
    }
    return st;
}

std::vector<RowId> SqlTableStorage::find(const ViewSpec& spec, const RowTest& test, int limit)
{
    // With KeyAtOrAfter and a limit of 1, this gives the first row in view order at or after the
    // key.
    bool single = false;
    const Statement st = searchStatement(spec, test, &single);
    // One row at most: no order to keep, so the database takes the key's index whatever the view's order.
    return selectIds(spec, st, limit, !single);
}

// Finds the first matching row and reads one of its fields in the same query. No match gives
// nullopt; a matching row whose field is null still gives a FoundValue.
std::optional<FoundValue> SqlTableStorage::findValue(const ViewSpec& spec, const RowTest& test, int field)
{
    bool single = false;
    const Statement st = searchStatement(spec, test, &single);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(m_db.backend().rowIdColumn(), column(field), m_sqlName);
    if (!st.conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + st.conditions.join(QStringLiteral(" AND "));
    if (!single)
        sql += QStringLiteral(" ORDER BY ") + orderBy(spec);
    sql += QStringLiteral(" LIMIT 1");
    QSqlQuery q = m_db.runCached(sql, st.binds);
    std::optional<FoundValue> found;
    if (q.next())
        found = FoundValue{q.value(0).toLongLong(), fromStorage(m_def.fields[field].kind, q.value(1))};
    // next() was called once at most, so the cached query may still be open on its row; finish()
    // ends it.
    q.finish();
    return found;
}

RowId SqlTableStorage::insert(const Record& record, const QVector<int>& fields)
{
    // The statement names just the given fields and leaves the others to their database defaults.
    // With no fields at all SQL needs the DEFAULT VALUES form.
    RowStatement& st = kept(fieldSetKey('i', fields), [&] {
        QStringList columns;
        for (int field : fields)
            columns << column(field);
        const QString sql = fields.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_sqlName)
                                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(m_sqlName, columns.join(QStringLiteral(", ")),
                                                        placeholders(fields.size()));
        return sql + m_db.backend().returningRowId();
    });
    for (int k = 0; k < fields.size(); ++k)
        st.bind(k, m_kinds[fields[k]], record.at(fields[k]));
    // Asked before the write, because raising the generation makes holdsTable() false until
    // wrote() has taken over the new value.
    const bool held = holdsTable();
    st.exec();
    const RowId id = st.insertedId();
    m_generation.raise();
    // wrote() comes before startHold(): without a hold it clears the old state, and in the other
    // order it would wipe the hold just started.
    wrote(held, &record, fields);
    startHold(held);
    return id;
}

QString SqlTableStorage::assignments(const QVector<int>& changedFields) const
{
    QStringList assignments;
    for (int field : changedFields)
        assignments << column(field) + QStringLiteral(" = ?");
    return assignments.join(QStringLiteral(", "));
}

void SqlTableStorage::update(RowId id, const Record& record, const QVector<int>& changedFields)
{
    if (changedFields.isEmpty())
        return;
    RowStatement& st = kept(fieldSetKey('u', changedFields), [&] {
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(m_sqlName, assignments(changedFields), m_db.backend().rowIdColumn());
    });
    const int count = static_cast<int>(changedFields.size());
    for (int k = 0; k < count; ++k)
        st.bind(k, m_kinds[changedFields[k]], record.at(changedFields[k]));
    // The id's mark follows those of the fields: with two changed fields they take positions 0 and
    // 1, and the id position 2.
    st.bindId(count, id);
    const bool held = holdsTable();
    st.exec();
    const int affected = st.rowsAffected();
    m_generation.raise();
    // No row affected means the row is gone, reported as deleted by another user. The generation
    // has been raised by then and wrote() is not reached, so a hold in force lapses.
    if (affected == 0)
        throw DbError(ErrorCode::General,
                      QStringLiteral("El registro de %1 ha sido borrado por otro usuario").arg(m_def.name));
    wrote(held, &record, changedFields);
    startHold(held);
}

void SqlTableStorage::remove(RowId id)
{
    RowStatement& st = kept(QByteArrayLiteral("d"), [&] {
        return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_sqlName, m_db.backend().rowIdColumn());
    });
    st.bindId(0, id);
    const bool held = holdsTable();
    st.exec();
    // The count is not tested: removing a row that is already gone is no error here, unlike in
    // update().
    st.rowsAffected();
    m_generation.raise();
    // No record is passed, since deleting a row does not lower the highest number. A removal keeps
    // a hold going but does not start one.
    wrote(held);
}

void SqlTableStorage::remove(const std::vector<RowId>& ids)
{
    const bool held = holdsTable();
    forRowsAtOnce(QStringLiteral("DELETE FROM %1 WHERE ").arg(m_sqlName), {}, ids);
    wrote(held);
}

// Gives all the rows the same values. Unlike the single-row update, it does not report rows that
// no longer exist, and it starts no hold.
void SqlTableStorage::update(const std::vector<RowId>& ids, const Record& record, const QVector<int>& changedFields)
{
    if (changedFields.isEmpty())
        return;
    QVariantList binds;
    // Converted here because runCached() is given bare values, whereas the single-row update
    // passes the field's kind to bind().
    for (int field : changedFields)
        binds << bindable(field, record.value(field));
    const bool held = holdsTable();
    forRowsAtOnce(QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(m_sqlName, assignments(changedFields)), binds, ids);
    wrote(held, &record, changedFields);
}

void SqlTableStorage::forRowsAtOnce(const QString& statement, const QVariantList& binds, const std::vector<RowId>& ids)
{
    // Statements of one width, prepared once: the last one is filled up with its own last row again.
    constexpr size_t kRowsAtOnce = kRowsPerStatement;
    if (ids.empty())
        return;
    // arg() applies to the added part alone, so the text of `statement` is not searched for
    // markers again.
    const QString sql = statement + QStringLiteral("%1 IN (%2)").arg(m_db.backend().rowIdColumn(), placeholders(kRowsAtOnce));
    for (size_t from = 0; from < ids.size(); from += kRowsAtOnce) {
        QVariantList values = binds;
        values.reserve(binds.size() + static_cast<qsizetype>(kRowsAtOnce));
        // For 450 ids the third run binds ids 400 to 449 and then the last one 150 times more; IN
        // makes the repeats harmless. The values of `binds` come first, as their marks do in the
        // text.
        for (size_t i = from; i < from + kRowsAtOnce; ++i)
            values << ids[std::min(i, ids.size() - 1)];
        m_db.runCached(sql, values).finish();
    }
    m_generation.raise();
}

qlonglong SqlTableStorage::nextAutoIncrement(int field)
{
    // Without the hold another session may add rows at any time, so the database is asked on each
    // call.
    if (!holdsTable())
        return static_cast<qlonglong>(m_db.nextKeyForInsert(m_def, field));
    auto highest = m_highest.find(field);
    // Kept as the highest number used, one below the next. If the database answers 101, 100 is
    // kept and 101 returned. Calling again without a write returns 101 again; it is wrote() that
    // moves the number on, once a row with 101 is stored.
    if (highest == m_highest.end())
        highest = m_highest.insert(field, m_db.nextKeyForInsert(m_def, field) - 1);
    return static_cast<qlonglong>(*highest) + 1;
}

void SqlTableStorage::startHold(bool held)
{
    // The numbers in m_highest were cleared by wrote() just before, so under the new hold they are
    // read afresh.
    if (!held && m_db.inTransaction())
        m_hold = Hold{m_db.transactionSerial(), m_db.rewinds(), m_generation.value(),
                      m_generation.value()}; // the row written starts it
}

bool SqlTableStorage::holdsTable() const
{
    // m_hold may still be set after its transaction has ended, as nothing here resets it at that
    // moment. Ask this method, not m_hold, whether the hold is in force.
    return m_hold && m_db.inTransaction() && m_hold->transaction == m_db.transactionSerial() &&
           m_hold->rewinds == m_db.rewinds() && m_hold->generation == m_generation.value();
}

void SqlTableStorage::wrote(bool held, const Record* record, const QVector<int>& fields)
{
    if (!held) {
        // What was read before stands for nothing now; an insert starts the hold (see insert).
        m_hold.reset();
        m_highest.clear();
        return;
    }
    // The database keeps the highest value any row had: a row written above it raises it.
    if (record) {
        for (int field : fields) {
            const auto highest = m_highest.find(field);
            const QVariant value = bindable(field, record->value(field));
            // Fields nobody has asked a number for are not followed. With 100 kept, a row written
            // with 500 makes the next number 501, while one with 40 or null changes nothing.
            if (highest != m_highest.end() && !value.isNull() && value.toDouble() > *highest)
                *highest = value.toDouble();
        }
    }
    // Takes over the generation raised by this very write, so that the storage's own writes do not
    // end its hold. The caller must have raised it already.
    m_hold->generation = m_generation.value();
}

quint64 SqlTableStorage::generation() const { return m_generation.value(); }

qint64 SqlTableStorage::changeSequence() const { return m_db.changeSequence(m_def.name); }

QVariant SqlTableStorage::readBack(int field, const QVariant& value) const
{
    // Converts to the stored form and back without touching the database, giving the value as it
    // would be read after being written.
    return fromStorage(m_kinds[field], bindable(field, value));
}

} // namespace engine
