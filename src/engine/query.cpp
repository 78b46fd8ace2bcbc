/*
 * Runs one SQL text against a Database and keeps its whole result in memory as the rows of a
 * cursor. The text goes through rewriteTableNames() and boundParams(), runs by runNamed(), and
 * takeResult() copies the rows into m_rows before activating the cursor. From then on loadView()
 * and loadRows() answer from m_rows alone, so later changes to the tables do not show until the
 * statement runs again. Statements taken as writing call noteWrite() and invalidate the views of
 * the database's other cursors.
 */
#include "engine/query.h"

#include "engine/database.h"
#include "engine/session.h"
#include "engine/values.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace engine {

namespace {

// Used for columns that no table of m_fieldSources defines. Types not listed, dates among them,
// fall to Alpha.
FieldKind kindOf(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FieldKind::LongInt;
    case QMetaType::Double:
        return FieldKind::Number;
    case QMetaType::Bool:
        return FieldKind::Logical;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    default:
        return FieldKind::Alpha;
    }
}

// Looks at the first word only, in any case and after white space. A WITH passes even when its
// body writes, which is why open() still runs it under runReadOnly().
bool isSelect(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch();
}

} // namespace

// Alternates between quoted texts, copied whole, and the stretches between them, where names are
// replaced: FROM Alumnos.DB WHERE n = 'x.db' becomes FROM "alumnos" WHERE n = 'x.db'.
QString rewriteTableNames(const QString& sql)
{
    // Group 1 captures a name in double quotes and group 3 a bare one. Only one of them takes part
    // in a match and the other is empty, so joining both gives the name.
    static const QRegularExpression fileName(
        QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]*)\\.(db|dbf)\"|\\b([A-Za-z_][A-Za-z0-9_]*)\\.(db|dbf)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(sql.size());
    int i = 0;
    while (i < sql.size()) {
        if (sql[i] == QLatin1Char('\'')) {
            // Copy a quoted text as it stands ('' inside stays).
            int j = i + 1;
            // In 'O''Brien' the doubled quote is stepped over as a pair, so the text ends at the
            // last quote and not in the middle.
            while (j < sql.size()) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < sql.size() && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j stops at the end of the text: mid() copies what is left and
            // i passes the size, which ends the loop.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        int next = sql.indexOf(QLatin1Char('\''), i);
        if (next < 0)
            next = static_cast<int>(sql.size());
        QString chunk = sql.mid(i, next - i);
        // As table keys: lower case (SQLite ignores the case of names, PostgreSQL does not).
        QString named;
        qsizetype from = 0;
        for (auto it = fileName.globalMatch(chunk); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            named += chunk.mid(from, m.capturedStart() - from);
            named += QLatin1Char('"') + (m.captured(1) + m.captured(3)).toLower() + QLatin1Char('"');
            from = m.capturedEnd();
        }
        chunk = named + chunk.mid(from);
        out += chunk;
        i = next;
    }
    return out;
}

Query::Query(Database& database) : m_database(&database) {}

// The alias is only kept here; database() looks it up at the first use, so a session need not
// exist yet.
Query::Query(const QString& alias) : m_alias(alias) {}

Query::~Query()
{
    if (active())
        close();
}

// The database found through the session is kept, so the alias is resolved once per query.
Database& Query::database()
{
    if (!m_database)
        m_database = &Session::require().database(m_alias);
    return *m_database;
}

QString Query::preparedSql() const { return rewriteTableNames(m_sql); }

// Keeps the order of the takeFieldsFrom() calls, which decides which table wins when two have a
// column of the same name.
std::vector<TableDef> Query::fieldSources()
{
    std::vector<TableDef> sources;
    for (const QString& table : std::as_const(m_fieldSources))
        sources.push_back(database().tableDef(table));
    return sources;
}

// The result is keyed by the spelling in the statement: a value set as "curso" is bound as "Curso"
// for :Curso. A parameter set to null counts as given; one never set throws before the statement
// runs.
QVariantMap Query::boundParams(const QString& sql) const
{
    // Only the parameters the statement names are bound.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QVariantMap bound;
    auto it = param.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // The name as it was set, else in any case (a statement may name hundreds of parameters).
        if (const auto exact = m_params.constFind(name); exact != m_params.constEnd())
            bound.insert(name, exact.value());
        else
            for (auto p = m_params.constBegin(); p != m_params.constEnd(); ++p)
                if (p.key().compare(name, Qt::CaseInsensitive) == 0)
                    bound.insert(name, p.value());
        if (!bound.contains(name))
            throw DbError(ErrorCode::General, QStringLiteral("Falta el valor del parámetro %1").arg(name));
    }
    return bound;
}

// Takes effect at the next takeResult(), which adds these fields after the stored ones. They
// outlive close(), so reopening needs no new declaration.
void Query::addCalculatedField(const QString& name, FieldKind kind, int size)
{
    m_calculated << FieldDef{name, kind, size};
}

void Query::open()
{
    if (active())
        close();
    const QString sql = preparedSql();
    if (!isSelect(sql))
        throw DbError(ErrorCode::General, QStringLiteral("La consulta no devuelve filas"), sql);
    Database& db = database();
    const QVariantMap params = boundParams(sql);
    // A query only reads, whatever its text: "WITH ... DELETE" starts as a SELECT does.
    db.backend().runReadOnly(db, [&] {
        // The rows are fetched inside the callback as well, so the whole reading happens under
        // runReadOnly().
        QSqlQuery q = db.runNamed(sql, params);
        takeResult(db, q);
    });
}

bool Query::run(std::optional<bool> readOnly)
{
    if (active())
        close();
    const QString sql = preparedSql();
    Database& db = database();
    QSqlQuery q = db.runNamed(sql, boundParams(sql));
    const bool result = q.isSelect();
    if (result)
        takeResult(db, q);
    // A given `readOnly` decides alone. Without it, INSERT ... RETURNING opens its rows and still
    // counts as a write, since it has columns but does not start as a SELECT.
    if (!readOnly.value_or(result && isSelect(sql))) {
        db.noteWrite();
        for (Cursor* cursor : db.cursors())
            if (cursor != this)
                cursor->invalidateView();
    }
    return result;
}

// Reads every row before touching the cursor's fields, then installs the definitions, the rows and
// the activation in that order.
void Query::takeResult(Database& db, QSqlQuery& q)
{
    const std::vector<TableDef> sources = fieldSources();
    // The first source table that has the column wins; nullopt leaves the column with the kind the
    // driver reports.
    const auto sourceField = [&sources](const QString& column) -> std::optional<FieldDef> {
        for (const TableDef& table : sources)
            if (const int index = table.fieldIndex(column); index >= 0)
                return table.fields[index];
        return std::nullopt;
    };
    QVector<FieldDef> defs;
    std::vector<bool> stored; // columns read as the table fields they are
    std::vector<Record> rows;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const std::optional<FieldDef> field = sourceField(record.fieldName(i));
        defs << field.value_or(FieldDef{record.fieldName(i), kindOf(record.field(i)), 0});
        stored.push_back(field.has_value());
    }
    while (q.next()) {
        Record r(record.count());
        for (int i = 0; i < record.count(); ++i) {
            QVariant v = q.value(i);
            // An empty text becomes null, so readers of the result meet a single form of an empty
            // value.
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                v = QVariant();
            // Only columns matched to a table field are converted from their stored form; the rest
            // stay as the driver gave them.
            r[i] = stored[i] ? fromStorage(defs[i].kind, v) : v;
        }
        rows.push_back(std::move(r));
    }
    q.finish();
    setFieldDefs(defs);
    // Calculated fields go last, so the stored columns keep the positions they have in each row of
    // m_rows.
    for (const FieldDef& def : std::as_const(m_calculated))
        addField(def, FieldRole::Calculated);
    // The rows must be in place before activate(), because loadView() and loadRows() serve the
    // cursor from them.
    m_rows = std::move(rows);
    db.attachCursor(this);
    activate();
}

// Counts as a write whatever the text says, so the other cursors read again. Qt gives -1 when the
// number of rows cannot be known.
int Query::execSql()
{
    const QString sql = preparedSql();
    Database& db = database();
    QSqlQuery q = db.runNamed(sql, boundParams(sql));
    db.noteWrite();
    for (Cursor* cursor : db.cursors())
        if (cursor != this)
            cursor->invalidateView();
    return q.numRowsAffected();
}

// Tests m_database itself instead of calling database(), so closing never looks up a session. The
// SQL text and the parameters stay for another open().
void Query::close()
{
    if (m_database)
        m_database->detachCursor(this);
    m_rows.clear();
    deactivate();
}

// Ids are positions in the result, not row ids of a table: three rows give 0, 1 and 2, in the
// order the statement returned them.
std::vector<RowId> Query::loadView()
{
    std::vector<RowId> ids(m_rows.size());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<RowId>(i);
    return ids;
}

// Ids outside the result are skipped, so `out` simply lacks them.
void Query::loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out)
{
    for (RowId id : ids)
        if (id >= 0 && id < static_cast<RowId>(m_rows.size()))
            out.insert(id, m_rows[static_cast<size_t>(id)]);
}

void Query::completeRecord(Record& record)
{
    if (m_calculated.isEmpty())
        return;
    // Rows in m_rows hold only the stored columns: with 4 of them and 2 calculated fields the
    // record grows from 4 to 6 before onCalcFields fills the new ones.
    record.resize(fieldCount());
    if (onCalcFields) {
        CalcRow row(m_fields, m_fieldNames, record);
        onCalcFields(row);
    }
}

} // namespace engine
