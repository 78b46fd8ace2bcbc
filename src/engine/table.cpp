#include "engine/table.h"

#include "engine/database.h"
#include "engine/session.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace engine {

namespace {

constexpr int kRowsPerStatement = 200;

QString placeholders(int count)
{
    QString out;
    out.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return out;
}

QStringList splitFieldList(const QString& fields)
{
    QStringList out;
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << part.trimmed();
    return out;
}

bool sameFields(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

Table::Table(const QString& alias, const QString& tableName) : m_alias(alias), m_tableName(tableName) {}

Table::Table(Database& database, const QString& tableName) : m_tableName(tableName), m_database(&database) {}

Table::~Table()
{
    if (active())
        close();
}

Database& Table::database() const
{
    if (!m_database)
        throw DbError(ErrorCode::NotInitialised, QStringLiteral("La tabla %1 no está abierta").arg(m_tableName));
    return *m_database;
}

void Table::resolveDatabase()
{
    if (m_database && !m_databaseFromAlias)
        return;
    m_database = &Session::require().database(m_alias);
    m_databaseFromAlias = true;
}

QString Table::sqlName() const { return quoteName(tableKey(m_tableName)); }

void Table::open()
{
    if (active())
        return;
    resolveDatabase();
    m_def = m_database->tableDef(m_tableName);
    setFieldDefs(m_def.fields);
    m_database->attachCursor(this);
    applyOrder(m_def.primaryKey, nullptr, true);
    const QString pendingIndex = m_indexName;
    const QString pendingFields = m_pendingIndexFields;
    m_indexName.clear();
    m_pendingIndexFields.clear();
    m_state = State::Browse; // so that the order setters below apply at once
    try {
        if (!pendingFields.isEmpty())
            setIndexFieldNames(pendingFields);
        else if (!pendingIndex.isEmpty())
            setIndexName(pendingIndex);
    } catch (...) {
        close();
        throw;
    }
    activate();
}

void Table::close()
{
    if (m_database)
        m_database->detachCursor(this);
    deactivate();
    m_range.reset();
    if (m_databaseFromAlias) {
        m_database = nullptr;
        m_databaseFromAlias = false;
    }
}

void Table::databaseClosing()
{
    Cursor::databaseClosing();
    m_database = nullptr;
    m_databaseFromAlias = false;
}

void Table::requireActive() const
{
    if (!active())
        throw DbError(ErrorCode::General,
                      QStringLiteral("No se puede realizar esta operación en una tabla cerrada (%1)").arg(m_tableName));
}

void Table::checkBrowseMode()
{
    requireActive();
    if (isEditing()) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void Table::requireBrowse() { checkBrowseMode(); }

void Table::applyOrder(const QStringList& fields, const IndexDef* index, bool primary)
{
    m_key.clear();
    for (const QString& name : fields) {
        const int i = m_def.fieldIndex(name);
        if (i < 0)
            throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(name));
        const FieldDef& f = m_def.fields[i];
        QString sql = quoteName(f.name);
        if (isTextKind(f.kind)) {
            const bool names = !primary && index && index->caseInsensitive;
            sql += m_database->backend().collate(names ? Collation::Names : Collation::Exact);
        }
        m_key.push_back(KeyPart{i, quoteName(f.name), sql, index && index->descending});
    }
}

void Table::setIndexName(const QString& name)
{
    if (!active()) {
        m_indexName = name;
        m_pendingIndexFields.clear();
        return;
    }
    requireBrowse();
    if (name.isEmpty()) {
        m_indexName.clear();
        applyOrder(m_def.primaryKey, nullptr, true);
    } else {
        const IndexDef* index = m_def.findIndex(name);
        if (!index)
            throw DbError(ErrorCode::General, QStringLiteral("Índice %1 no encontrado en %2").arg(name, m_tableName));
        m_indexName = index->name;
        applyOrder(index->fields, index, false);
    }
    m_range.reset();
    invalidateView();
    ensureView();
}

void Table::setIndexFieldNames(const QString& fields)
{
    if (!active()) {
        m_pendingIndexFields = fields;
        m_indexName.clear();
        return;
    }
    requireBrowse();
    const QStringList list = splitFieldList(fields);
    m_indexName.clear();
    if (list.isEmpty() || sameFields(list, m_def.primaryKey)) {
        applyOrder(m_def.primaryKey, nullptr, true);
    } else {
        const IndexDef* match = nullptr;
        for (const auto& index : m_def.indexes)
            if (sameFields(index.fields, list) && !index.descending)
                match = &index;
        applyOrder(list, match, false);
    }
    m_range.reset();
    invalidateView();
    ensureView();
}

QStringList Table::indexFields() const
{
    QStringList out;
    for (const KeyPart& part : m_key)
        out << m_def.fields[part.field].name;
    return out;
}

QStringList Table::indexNames() const
{
    QStringList out;
    for (const auto& index : m_def.indexes)
        out << index.name;
    return out;
}

QString Table::orderBy() const
{
    QStringList parts;
    for (const KeyPart& part : m_key)
        parts << part.sql + (part.descending ? QStringLiteral(" DESC") : QString());
    const bool descending = !m_key.isEmpty() && m_key.first().descending;
    parts << database().backend().rowIdColumn() + (descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

bool Table::keyValues(const QVariantList& values, QVariantList* converted) const
{
    converted->clear();
    const int n = std::min<int>(values.size(), m_key.size());
    try {
        for (int i = 0; i < n; ++i) {
            const FieldDef& f = m_def.fields[m_key[i].field];
            converted->append(toStorage(f.kind, toFieldValue(f, values[i])));
        }
    } catch (const DbError&) {
        return false;
    }
    return true;
}

// Rows at or after (op ">=") or at or before (op "<=") the key values in index order, compared
// lexicographically on the leading fields given. Nulls come first in ascending order.
void Table::keyComparison(const QVariantList& values, const QString& op, QStringList& conditions,
                          QVariantList& binds) const
{
    if (values.isEmpty())
        return;
    const bool after = op == QLatin1String(">=");
    QString expr;
    QVariantList exprBinds;
    for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i) {
        const KeyPart& part = m_key[i];
        const QVariant& v = values[i];
        const bool greaterSide = after != part.descending;
        QString strictSql, equalSql;
        QVariantList partBinds;
        if (v.isNull()) {
            strictSql = greaterSide ? part.column + QStringLiteral(" IS NOT NULL") : QStringLiteral("0 = 1");
            equalSql = part.column + QStringLiteral(" IS NULL");
        } else {
            strictSql = greaterSide ? part.sql + QStringLiteral(" > ?")
                                    : QStringLiteral("(%1 < ? OR %2 IS NULL)").arg(part.sql, part.column);
            equalSql = part.sql + QStringLiteral(" = ?");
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
    conditions << expr;
    binds << exprBinds;
}

void Table::viewConditions(QStringList& conditions, QVariantList& binds) const
{
    if (m_range) {
        keyComparison(m_range->low, QStringLiteral(">="), conditions, binds);
        keyComparison(m_range->high, QStringLiteral("<="), conditions, binds);
    }
}

std::vector<RowId> Table::loadView()
{
    QStringList conditions;
    QVariantList binds;
    viewConditions(conditions, binds);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(database().backend().rowIdColumn(), sqlName());
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy();
    QSqlQuery q = database().run(sql, binds);
    std::vector<RowId> rows;
    while (q.next())
        rows.push_back(q.value(0).toLongLong());
    return rows;
}

void Table::loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out)
{
    QStringList columns;
    for (const auto& f : m_def.fields)
        columns << quoteName(f.name);
    const QString rowId = database().backend().rowIdColumn();
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (")
                               .arg(rowId, columns.join(QStringLiteral(", ")), sqlName());
    for (size_t from = 0; from < ids.size(); from += kRowsPerStatement) {
        const size_t to = std::min(ids.size(), from + kRowsPerStatement);
        QVariantList binds;
        binds.reserve(static_cast<qsizetype>(to - from));
        for (size_t i = from; i < to; ++i)
            binds << ids[i];
        QSqlQuery q = database().run(select + placeholders(static_cast<int>(binds.size())) + QLatin1Char(')'), binds);
        const int n = m_def.fields.size();
        while (q.next()) {
            Record r(n);
            for (int i = 0; i < n; ++i)
                r[i] = fromStorage(m_def.fields[i].kind, q.value(i + 1));
            out.insert(q.value(0).toLongLong(), std::move(r));
        }
    }
}

quint64 Table::sourceGeneration() const { return m_database ? m_database->writeGeneration() : 0; }

RowId Table::firstIdWhere(const QStringList& extraConditions, const QVariantList& extraBinds)
{
    QStringList conditions;
    QVariantList binds;
    viewConditions(conditions, binds);
    conditions << extraConditions;
    binds << extraBinds;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(database().backend().rowIdColumn(), sqlName());
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy();
    if (!filtered())
        sql += QStringLiteral(" LIMIT 1");
    QSqlQuery q = database().run(sql, binds);
    while (q.next()) {
        const RowId id = q.value(0).toLongLong();
        if (!filtered() || positionOf(id) >= 0)
            return id;
    }
    return -1;
}

bool Table::moveToFound(RowId id)
{
    if (id < 0)
        return false;
    ensureView();
    if (positionOf(id) < 0)
        return false;
    moveToId(id);
    return true;
}

bool Table::findKey(const QVariantList& values)
{
    requireBrowse();
    QVariantList key;
    if (!keyValues(values, &key) || key.isEmpty())
        return false;
    if (filtered())
        ensureView();
    QStringList conditions;
    QVariantList binds;
    for (int i = 0; i < key.size(); ++i) {
        if (key[i].isNull()) {
            conditions << m_key[i].column + QStringLiteral(" IS NULL");
        } else {
            conditions << m_key[i].sql + QStringLiteral(" = ?");
            binds << key[i];
        }
    }
    return moveToFound(firstIdWhere(conditions, binds));
}

bool Table::findNearest(const QVariantList& values)
{
    requireBrowse();
    QVariantList key;
    if (!keyValues(values, &key))
        return false;
    if (filtered())
        ensureView();
    QStringList conditions;
    QVariantList binds;
    keyComparison(key, QStringLiteral(">="), conditions, binds);
    const RowId id = firstIdWhere(conditions, binds);
    if (id >= 0)
        return moveToFound(id);
    if (!isEmpty())
        last();
    return true;
}

void Table::setRange(const QVariantList& low, const QVariantList& high)
{
    requireBrowse();
    QVariantList lowKey, highKey;
    if (!keyValues(low, &lowKey) || !keyValues(high, &highKey))
        throw DbError(ErrorCode::General, QStringLiteral("Valor de rango no válido para el índice de %1").arg(m_tableName));
    m_range = Range{lowKey, highKey};
    invalidateView();
    first();
}

void Table::cancelRange()
{
    if (!m_range)
        return;
    requireBrowse();
    m_range.reset();
    invalidateView();
    ensureView();
}

RowId Table::findFirst(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    requireBrowse();
    if (filtered())
        ensureView();
    QStringList conditions;
    QVariantList binds;
    for (int k = 0; k < fields.size(); ++k) {
        const int i = m_def.fieldIndex(fields[k]);
        if (i < 0)
            throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo '%1' no encontrado").arg(fields[k]));
        const FieldDef& f = m_def.fields[i];
        const QString column = quoteName(f.name);
        QVariant value;
        try {
            value = toStorage(f.kind, toFieldValue(f, values.value(k)));
        } catch (const DbError&) {
            return -1;
        }
        if (value.isNull()) {
            conditions << column + QStringLiteral(" IS NULL");
        } else if (isTextKind(f.kind)) {
            conditions << QStringLiteral("es_match(%1, ?, %2, %3)")
                              .arg(column, options.caseInsensitive ? QStringLiteral("1") : QStringLiteral("0"),
                                   options.partialKey ? QStringLiteral("1") : QStringLiteral("0"));
            binds << value;
        } else {
            conditions << column + QStringLiteral(" = ?");
            binds << value;
        }
    }
    return firstIdWhere(conditions, binds);
}

void Table::append()
{
    requireBrowse();
    m_idBeforeInsert = currentId();
    m_buffer = Record(m_def.fields.size());
    m_original = m_buffer;
    m_modified = false;
    m_state = State::Insert;
}

void Table::insert() { append(); }

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (isEmpty()) {
        append();
        return;
    }
    m_buffer = currentRecord();
    m_original = m_buffer;
    m_modified = false;
    m_state = State::Edit;
}

void Table::setFieldValue(int index, const QVariant& value)
{
    if (!isEditing())
        throw DbError(ErrorCode::NotEditing,
                      QStringLiteral("La tabla %1 no está en modo de edición").arg(tableNameFromFile(m_tableName)));
    m_buffer[index] = toFieldValue(m_def.fields[index], value);
    m_modified = true;
}

void Table::validateBuffer() const
{
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef& f = m_def.fields[i];
        if (f.kind == FieldKind::Alpha && f.size > 0 && m_buffer[i].toString().size() > f.size)
            throw DbError(ErrorCode::FieldTooLong,
                          QStringLiteral("El campo %1 admite como máximo %2 caracteres").arg(f.name).arg(f.size));
    }
}

void Table::fillAutoIncrements()
{
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef& f = m_def.fields[i];
        if (f.kind == FieldKind::AutoInc && m_buffer[i].isNull())
            m_buffer[i] = static_cast<qlonglong>(database().highestKeyEver(m_tableName, f.name)) + 1;
    }
}

bool Table::viewDependsOn(const QVector<int>& changedFields) const
{
    if (filtered())
        return true;
    for (const KeyPart& part : m_key)
        if (changedFields.contains(part.field))
            return true;
    return false;
}

void Table::post()
{
    requireActive();
    if (!isEditing())
        return;
    validateBuffer();
    Database& db = database();
    RowId id = currentId();
    bool reorder = false;
    if (m_state == State::Insert) {
        Record buffer = m_buffer;
        fillAutoIncrements();
        QStringList columns;
        QVariantList binds;
        for (int i = 0; i < m_def.fields.size(); ++i) {
            const QVariant stored = toStorage(m_def.fields[i].kind, m_buffer[i]);
            if (stored.isNull())
                continue;
            columns << quoteName(m_def.fields[i].name);
            binds << stored;
        }
        const QString sql = columns.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlName())
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(sqlName(), columns.join(QStringLiteral(", ")),
                                           placeholders(static_cast<int>(binds.size())));
        try {
            QSqlQuery q = db.run(sql, binds);
            id = q.lastInsertId().toLongLong();
        } catch (const DbError&) {
            m_buffer = buffer; // an automatic number given for the failed try is not kept
            throw;
        }
        reorder = true;
    } else {
        QStringList assignments;
        QVariantList binds;
        QVector<int> changed;
        for (int i = 0; i < m_def.fields.size(); ++i) {
            if (m_buffer[i] == m_original[i] && m_buffer[i].isNull() == m_original[i].isNull())
                continue;
            changed << i;
            assignments << quoteName(m_def.fields[i].name) + QStringLiteral(" = ?");
            binds << toStorage(m_def.fields[i].kind, m_buffer[i]);
        }
        if (!assignments.isEmpty()) {
            binds << id;
            QSqlQuery q = db.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                     .arg(sqlName(), assignments.join(QStringLiteral(", ")),
                                          db.backend().rowIdColumn()),
                                 binds);
            if (q.numRowsAffected() == 0)
                throw DbError(ErrorCode::General,
                              QStringLiteral("El registro de %1 ha sido borrado por otro usuario").arg(m_tableName));
        }
        reorder = viewDependsOn(changed);
    }
    db.noteWrite();
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    if (reorder)
        invalidateView();
    moveToId(id);
}

void Table::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    if (wasInsert && m_idBeforeInsert >= 0)
        moveToId(m_idBeforeInsert);
    setFlags(isEmpty(), isEmpty());
}

void Table::deleteRecord()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    ensureView();
    if (isEmpty())
        throw DbError(ErrorCode::EmptyTable, QStringLiteral("No se puede borrar: la tabla %1 está vacía").arg(m_tableName));
    Database& db = database();
    db.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(sqlName(), db.backend().rowIdColumn()), {currentId()});
    db.noteWrite();
    removeCurrentFromView();
}

} // namespace engine
