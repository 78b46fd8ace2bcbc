/*
 * Opens one connection through a Backend and runs the SQL, table definitions, transactions, locks
 * and change polling on it. Definitions are stored as JSON in a system table and cached in
 * m_definitions; ensureTables compares a stored fingerprint with the wanted one and creates or
 * upgrades tables under the schema lock only when they differ. Transactions nest by depth: the
 * outermost is a real one and the inner ones are savepoints. A rollback drops the cached
 * definitions, which may have been undone, and invalidates the registered cursors.
 */
#include "engine/database.h"

#include "engine/cursor.h"
#include "engine/row_statement.h"
#include "engine/sqlite_backend.h"
#include "engine/values.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QSqlError>

#include <exception>

namespace engine {

namespace {

QString nextConnectionName()
{
    // The counter is atomic and shared by the process, because Qt replaces an open connection when
    // another is added under its name. The first name is engine-0.
    static QAtomicInteger<int> counter;
    return QStringLiteral("engine-%1").arg(counter.fetchAndAddRelaxed(1));
}

const QString kDefinitions = Backend::definitionsTable();
const QString kHighest = Backend::highestTable();
const QString kChanges = Backend::changesTable();
const QString kSchema = Backend::schemaTable();

// The form of what the engine makes for a table (columns, keys, indexes, triggers): raising it
// brings every database up to date once more, as a change of the definitions does.
constexpr int kSchemaForm = 2;

// The order of the tables counts as well as their content: the same definitions in another order
// give another hash. The result is 64 hex digits, which fits the 80 characters of huella.
QString fingerprintOf(const QVector<TableDef>& tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(kSchemaForm));
    for (const TableDef& def : tables) {
        hash.addData(QByteArrayView("\n"));
        hash.addData(def.toJson());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Throws UnknownAlias when DRIVER names no backend. The place is set from the same parameters
// before any connection exists.
std::unique_ptr<Backend> backendOf(const QStringList& aliasParams)
{
    const QString driver = aliasParam(aliasParams, QStringLiteral("DRIVER"));
    std::unique_ptr<Backend> backend = makeBackend(driver);
    if (!backend)
        throw DbError(ErrorCode::UnknownAlias, QStringLiteral("Controlador de base de datos desconocido: %1").arg(driver));
    backend->setPlace(backend->databaseLocation(aliasParams));
    return backend;
}

// Fields whose highest value is kept: a single numeric primary key field and autoincrement fields.
bool isTracked(const TableDef& def, int field)
{
    const FieldDef& f = def.fields[field];
    if (f.kind == FieldKind::AutoInc)
        return true;
    // The field has to be the whole key: with a primary key of two numeric fields neither is
    // tracked, unless it is an autoincrement one.
    return def.primaryKey.size() == 1 && isNumericKind(f.kind) &&
           def.primaryKey.first().compare(f.name, Qt::CaseInsensitive) == 0;
}

// Sharing isTracked with highestKeyEver keeps what the triggers are asked to record in step with
// what is read back.
QStringList trackedFields(const TableDef& def)
{
    QStringList out;
    for (int i = 0; i < def.fields.size(); ++i)
        if (isTracked(def, i))
            out << def.fields[i].name;
    return out;
}

} // namespace

Database::Database(const QString& alias, const QStringList& aliasParams, const SessionIdentity& identity)
    : m_alias(alias), m_params(aliasParams)
{
    m_backend = backendOf(aliasParams);
    // These texts are built once because keptStatement uses the text as its key. The one for
    // inserts only adds the backend's forUpdate suffix.
    m_highestSql = QStringLiteral("SELECT %1 FROM %2 WHERE tabla = ? AND campo = ?")
                       .arg(m_backend->highestValueColumn(), quoteName(kHighest));
    m_highestForInsertSql = m_highestSql + m_backend->forUpdate();
    m_sequenceSql =
        QStringLiteral("SELECT %1 FROM %2 WHERE tabla = ?").arg(m_backend->changeSequenceColumn(), quoteName(kChanges));
    m_connectionName = nextConnectionName();
    m_db = QSqlDatabase::addDatabase(m_backend->qtDriver(), m_connectionName);
    try {
        m_backend->open(m_db, aliasParams);
        // The system tables come before the baseline poll below, which reads the changes table.
        ensureSystemTables();
        m_locks = m_backend->makeLocks(*this, identity);
        m_backend->watchChanges(*this, [this] {
            if (m_changeListener)
                m_changeListener();
        });
        pollChanges(); // the baseline: later polls report what changes from now on
    } catch (...) {
        // A destructor does not run when its constructor throws, so the connection is taken down
        // here. m_db lets go of its handle before removeDatabase, which expects no handle to be
        // left in use.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

Database::~Database()
{
    // Walks a copy, since a closing cursor may take itself out of m_cursors. Cursors go first,
    // while the connection is still open.
    for (Cursor* cursor : QSet<Cursor*>(m_cursors))
        cursor->databaseClosing();
    // Prepared statements belong to the connection, so they go before it closes. One rollback then
    // undoes a transaction left open at any depth, savepoints included.
    m_keptStatements.clear();
    m_statements.clear();
    if (m_transactionDepth > 0)
        m_db.rollback();
    m_locks.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::openFolder(const QString& folder)
{
    return std::make_unique<Database>(QString(), QStringList{QStringLiteral("PATH=") + folder});
}

bool Database::exists(const QStringList& aliasParams)
{
    const std::unique_ptr<Backend> backend = backendOf(aliasParams);
    const QString name = nextConnectionName();
    bool found = false;
    // The exception is carried out of the block because the local connection must be destroyed
    // before removeDatabase runs. Letting it escape from inside would leave the name registered.
    std::exception_ptr failure;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(backend->qtDriver(), name);
        try {
            found = backend->databaseExists(connection, aliasParams);
        } catch (...) {
            failure = std::current_exception();
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure)
        std::rethrow_exception(failure);
    return found;
}

QString Database::location(const QStringList& aliasParams) { return backendOf(aliasParams)->databaseLocation(aliasParams); }

QString Database::folder() const { return aliasParam(m_params, QStringLiteral("PATH")); }

QSqlQuery Database::run(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A statement the backend cannot prepare is executed directly, but only without values, since
    // these need placeholders. With values it is always prepared, and they bind by position to the
    // ? marks.
    if (values.isEmpty() && !m_backend->canPrepare(sql)) {
        if (!q.exec(sql))
            throw DbError(m_backend->translate(q.lastError(), sql));
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(m_backend->translate(q.lastError(), sql));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw DbError(m_backend->translate(q.lastError(), sql));
    return q;
}

QSqlQuery Database::runCached(const QString& sql, const QVariantList& values)
{
    constexpr int kMaxStatements = 128;
    if (!m_backend->canPrepare(sql))
        return run(sql, values);
    auto it = m_statements.find(sql);
    if (it != m_statements.end() && it->isActive())
        return run(sql, values); // still being read by someone: use a statement of its own
    if (it == m_statements.end()) {
        // At 128 texts the whole cache is emptied instead of choosing one to drop; each is
        // prepared again when next asked for.
        if (m_statements.size() >= kMaxStatements)
            m_statements.clear();
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(m_backend->translate(q.lastError(), sql));
        it = m_statements.insert(sql, q);
    }
    for (int i = 0; i < values.size(); ++i)
        it->bindValue(i, values[i]);
    if (!it->exec()) {
        // The failed statement stays in the cache, so it is finished to leave it free for the next
        // call, after its error has been read.
        const Error error = m_backend->translate(it->lastError(), sql);
        it->finish();
        throw DbError(error);
    }
    // The returned query shares its result with the cached one, which stays active until finish()
    // is called. Callers that want no rows therefore finish it at once; otherwise the next call
    // with the same text would have to prepare a statement of its own.
    return *it;
}

// Called before a table's structure changes, as prepared statements may rest on the old one. It
// also ends the references that keptStatement has given out.
void Database::forgetStatements()
{
    m_statements.clear();
    m_keptStatements.clear();
    ++m_schemaChanges;
}

std::unique_ptr<RowStatement> Database::prepareRowStatement(const QString& sql)
{
    return m_backend->prepareRowStatement(*this, sql);
}

// The reference is good until forgetStatements() empties the map, so it must not be held across a
// schema change. Unlike the cache of runCached, this map has no limit.
RowStatement& Database::keptStatement(const QString& sql)
{
    auto it = m_keptStatements.find(sql);
    if (it == m_keptStatements.end())
        it = m_keptStatements.insert(sql, prepareRowStatement(sql));
    return **it;
}

QSqlQuery Database::runNamed(const QString& sql, const QVariantMap& values)
{
    if (values.isEmpty() && !m_backend->canPrepare(sql))
        return run(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(m_backend->translate(q.lastError(), sql));
    // Keys come without the colon: an entry named desde is bound to :desde.
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), bindableValue(it.value()));
    if (!q.exec())
        throw DbError(m_backend->translate(q.lastError(), sql));
    return q;
}

void Database::ensureSystemTables()
{
    const std::pair<QString, QString> tables[] = {
        {kDefinitions, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nombre VARCHAR(80) PRIMARY KEY, definicion TEXT)")},
        {kHighest, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tabla VARCHAR(80), campo VARCHAR(80), "
                                  "valor DOUBLE PRECISION, PRIMARY KEY (tabla, campo))")},
        {kChanges, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tabla VARCHAR(80) PRIMARY KEY, secuencia INTEGER)")},
        {kSchema, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (parte VARCHAR(80) PRIMARY KEY, huella VARCHAR(80))")},
    };
    // The names present are read first, so that when nothing is missing no transaction is started
    // and no schema lock taken. They are compared in lower case.
    QSet<QString> present;
    QSqlQuery q = run(m_backend->tablesSql());
    while (q.next())
        present.insert(q.value(0).toString().toLower());
    QStringList missing;
    for (const auto& [name, sql] : tables)
        if (!present.contains(name))
            missing << sql.arg(quoteName(name));
    if (missing.isEmpty())
        return;
    // IF NOT EXISTS still matters here: another connection may create the same table between the
    // check above and the lock.
    changeSchema([&] {
        for (const QString& sql : missing)
            run(sql);
    });
}

void Database::changeSchema(const std::function<void()>& change)
{
    startTransaction();
    try {
        // The lock is taken inside the transaction and before the change, so that whatever the
        // change reads is read under it. commit() stands within the try as well: when it fails the
        // depth has not gone down yet, and the rollback below still has a level to end.
        m_backend->lockSchema(*this);
        change();
        commit();
    } catch (...) {
        // A rollback that fails too is passed over, so that the caller gets the error that started
        // it.
        try {
            rollback();
        } catch (const DbError&) {
        }
        throw;
    }
}

QString Database::storedFingerprint(const QString& set)
{
    QSqlQuery q = run(QStringLiteral("SELECT huella FROM %1 WHERE parte = ?").arg(quoteName(kSchema)), {set});
    return q.next() ? q.value(0).toString() : QString();
}

bool Database::ensureTables(const QString& set, const QVector<TableDef>& tables)
{
    const QString wanted = fingerprintOf(tables);
    // When nothing has changed, this one read is the whole cost: no transaction and no lock.
    if (storedFingerprint(set) == wanted)
        return false;
    // Stays false when another connection did the work first, so true means that the tables were
    // brought up to date by this call.
    bool changed = false;
    changeSchema([&] {
        // Another connection may have brought it up to date while this one waited for the lock.
        m_definitions.clear();
        m_definitionsLoaded = false;
        if (storedFingerprint(set) == wanted)
            return;
        // Only tables that already exist are locked; those still to be created have nothing to
        // lock.
        QStringList existing;
        for (const TableDef& def : tables)
            if (hasTable(def.name))
                existing << tableKey(def.name);
        try {
            m_backend->lockTablesForChange(*this, existing);
        } catch (const DbError& e) {
            // Only a lock held elsewhere gets the message for the user; other errors pass
            // unchanged. Either way the exception leaves through changeSchema, which rolls
            // everything back.
            if (!e.is(ErrorCode::RecordLocked))
                throw;
            throw DbError(ErrorCode::General,
                          QStringLiteral("Otro puesto está trabajando con las tablas y no se pueden poner al día "
                                         "ahora: vuelva a intentarlo cuando termine"));
        }
        for (const TableDef& def : tables)
            createOrUpgradeTable(def);
        // Deleting and then inserting works whether or not the set has a row, without an upsert,
        // whose syntax differs between databases. It shares the transaction of the table changes,
        // so a fingerprint is not kept for an upgrade that failed halfway.
        run(QStringLiteral("DELETE FROM %1 WHERE parte = ?").arg(quoteName(kSchema)), {set});
        run(QStringLiteral("INSERT INTO %1 (parte, huella) VALUES (?, ?)").arg(quoteName(kSchema)), {set, wanted});
        changed = true;
    });
    return changed;
}

// Fills the cache at the first question about a table. It is then kept in step by storeDefinition
// and dropTable, until ensureTables or a rollback clears it and the next question reads it again.
void Database::loadDefinitions() const
{
    if (m_definitionsLoaded)
        return;
    QSqlQuery q = const_cast<Database*>(this)->run(
        QStringLiteral("SELECT definicion FROM %1 ORDER BY nombre").arg(quoteName(kDefinitions)));
    while (q.next()) {
        TableDef def = TableDef::fromJson(q.value(0).toByteArray());
        m_definitions.insert(tableKey(def.name), def);
    }
    m_definitionsLoaded = true;
}

QStringList Database::tableNames() const
{
    loadDefinitions();
    QStringList names;
    for (const auto& def : m_definitions)
        names << def.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool Database::hasTable(const QString& name) const
{
    loadDefinitions();
    return m_definitions.contains(tableKey(name));
}

// The reference points into m_definitions, so it does not outlive a rollback or the dropping of
// the table. Copy the definition to keep it longer.
const TableDef& Database::tableDef(const QString& name) const
{
    loadDefinitions();
    auto it = m_definitions.constFind(tableKey(name));
    if (it == m_definitions.constEnd())
        throw DbError(ErrorCode::UnknownTable, QStringLiteral("La tabla %1 no existe").arg(name));
    return *it;
}

// The row is found by tableKey, while the name as written is kept in the JSON. The cached copy is
// replaced before the transaction ends, which is sound because rollback() clears the cache.
void Database::storeDefinition(const TableDef& def)
{
    run(QStringLiteral("DELETE FROM %1 WHERE nombre = ?").arg(quoteName(kDefinitions)), {tableKey(def.name)});
    run(QStringLiteral("INSERT INTO %1 (nombre, definicion) VALUES (?, ?)").arg(quoteName(kDefinitions)),
        {tableKey(def.name), QString::fromUtf8(def.toJson())});
    m_definitions.insert(tableKey(def.name), def);
}

// The table's key is put in front because SQLite keeps index names unique in the whole database,
// not by table. An index PorNombre on a table with the key clientes becomes clientes__pornombre.
QString Database::indexSqlName(const TableDef& def, const IndexDef& index) const
{
    return quoteName(tableKey(def.name) + QStringLiteral("__") + index.name.toLower());
}

QString Database::indexColumns(const TableDef& def, const QStringList& fields, bool caseless,
                               bool descending) const
{
    QStringList parts;
    for (const QString& name : fields) {
        const int i = def.fieldIndex(name);
        if (i < 0)
            throw DbError(ErrorCode::UnknownField,
                          QStringLiteral("El índice de %1 nombra un campo que no existe: %2").arg(def.name, name));
        // The parts follow the order SQL asks for in an index column: name, collation, direction,
        // place of the nulls. Numbers and dates get no collation, and one descending flag holds
        // for every column of the index.
        QString part = m_backend->columnName(def.fields[i].name);
        if (isTextKind(def.fields[i].kind))
            part += m_backend->collate(caseless ? Collation::Names : Collation::Exact);
        if (descending)
            part += QStringLiteral(" DESC");
        part += m_backend->nullsOrder(descending);
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// IF NOT EXISTS lets upgradeTable pass the whole merged definition: indexes already there are left
// alone, and those new or dropped by a conversion are made.
void Database::createIndexes(const TableDef& def)
{
    for (const auto& index : def.indexes) {
        run(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), indexSqlName(def, index),
                     sqlTable(def.name), indexColumns(def, index.fields, index.caseInsensitive, index.descending)));
    }
}

void Database::createTriggers(const TableDef& def)
{
    m_backend->createTriggers(*this, def, trackedFields(def));
}

QString Database::columnsSql(const TableDef& def) const
{
    QStringList columns;
    for (const auto& f : def.fields)
        columns << m_backend->columnName(f.name) + QLatin1Char(' ') + m_backend->columnType(f);
    if (!m_backend->rowIdDeclaration().isEmpty())
        columns << m_backend->rowIdDeclaration();
    // The key is declared here or made by createPrimaryIndex, never both: primaryKeyAsIndex()
    // decides in the two places.
    if (!def.primaryKey.isEmpty() && !m_backend->primaryKeyAsIndex())
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(indexColumns(def, def.primaryKey, false, false));
    return columns.join(QStringLiteral(", "));
}

QString Database::primaryIndexName(const TableDef& def) const
{
    return quoteName(tableKey(def.name) + QStringLiteral("__primario"));
}

void Database::createPrimaryIndex(const TableDef& def)
{
    if (!def.primaryKey.isEmpty() && m_backend->primaryKeyAsIndex())
        run(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                .arg(primaryIndexName(def), sqlTable(def.name), indexColumns(def, def.primaryKey, false, false)));
}

void Database::createTable(const TableDef& def)
{
    if (hasTable(def.name))
        throw DbError(ErrorCode::General, QStringLiteral("La tabla %1 ya existe").arg(def.name));
    forgetStatements();
    TransactionGuard guard(*this);
    run(QStringLiteral("CREATE TABLE %1 (%2)").arg(sqlTable(def.name), columnsSql(def)));
    // Indexes and triggers need the table to exist. The definition is recorded last, so hasTable()
    // does not report a table whose creation failed on the way.
    createPrimaryIndex(def);
    createIndexes(def);
    createTriggers(def);
    storeDefinition(def);
    guard.commit();
}

void Database::convertToText(const TableDef& existing, const TableDef& converted, const QStringList& fields)
{
    const QString table = sqlTable(existing.name);
    const auto converts = [&fields](const QStringList& names) {
        for (const QString& name : names)
            if (fields.contains(name, Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (m_backend->altersColumnTypes()) {
        // The indexes over a converted column are made again, with the collation of a text.
        if (converts(existing.primaryKey))
            run(QStringLiteral("DROP INDEX IF EXISTS %1").arg(primaryIndexName(existing)));
        // Only the indexes that touch a converted column go. upgradeTable calls createIndexes
        // afterwards, which makes them again; the primary one is made again below, as upgradeTable
        // does not do it.
        for (const auto& index : existing.indexes)
            if (converts(index.fields))
                run(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexSqlName(existing, index)));
        for (const QString& name : fields) {
            const FieldDef& field = converted.fields[converted.fieldIndex(name)];
            const QString column = m_backend->columnName(field.name);
            run(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4")
                    .arg(table, column, m_backend->columnType(field), m_backend->numberAsText(column)));
        }
        createPrimaryIndex(converted);
        return;
    }
    // A column's type cannot change in place: the table is made again under the new definition.
    remakeWithRows(existing, converted, fields);
}

void Database::remakeWithRows(const TableDef& existing, const TableDef& made, const QStringList& toText)
{
    const QString table = sqlTable(existing.name);
    const QString rebuilt = quoteName(Backend::systemPrefix() + tableKey(existing.name) + QStringLiteral("_nueva"));
    run(QStringLiteral("CREATE TABLE %1 (%2)").arg(rebuilt, columnsSql(made)));
    // The row id is copied along with the fields, so that bookmarks and locks taken by id still
    // name the same rows in the new table.
    QStringList targets{m_backend->rowIdColumn()};
    QStringList values{m_backend->rowIdColumn()};
    for (const auto& f : existing.fields) {
        const QString column = m_backend->columnName(f.name);
        targets << column;
        values << (toText.contains(f.name, Qt::CaseInsensitive) ? m_backend->numberAsText(column) : column);
    }
    run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(rebuilt, targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), table));
    // The old table has to go before its name can be taken. Its indexes and triggers go with it,
    // which is why upgradeTable creates them after the conversion.
    run(QStringLiteral("DROP TABLE %1").arg(table));
    run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, table));
}

void Database::upgradeTable(const TableDef& existing, const TableDef& wanted)
{
    // The upgrade starts from what is stored and adds to it: fields and indexes that wanted no
    // longer names stay, with their data.
    TableDef merged = existing;
    QStringList toText;
    for (const auto& f : wanted.fields) {
        if (const int at = merged.fieldIndex(f.name); at >= 0) {
            // Texts are stored unbounded on every backend: a wider one is only its definition.
            FieldDef& stored = merged.fields[at];
            // Sizes only grow: a stored 30 becomes 50 when 50 is wanted, but stays 30 when 20 is
            // wanted, so texts already written still fit.
            if (stored.kind == FieldKind::Alpha && f.kind == FieldKind::Alpha && f.size > stored.size)
                stored.size = f.size;
            // A number that became a text keeps its values, written as texts.
            if (isNumericKind(stored.kind) && (f.kind == FieldKind::Alpha || f.kind == FieldKind::Memo)) {
                stored.kind = f.kind;
                stored.size = f.size;
                toText << stored.name;
            }
            continue;
        }
        run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(sqlTable(existing.name), m_backend->columnName(f.name), m_backend->columnType(f)));
        merged.fields << f;
    }
    for (const auto& index : wanted.indexes) {
        // Indexes are matched by name alone, so a new form of an index needs a new name to be
        // created.
        if (merged.findIndex(index.name))
            continue;
        // Has to come before createIndexes, because a unique index cannot be created over rows
        // that repeat a key.
        if (index.unique && index.numbersRepeats)
            numberRepeatedKeys(merged, index);
        merged.indexes << index;
    }
    // The conversion comes before the next two calls, since it drops indexes, or the whole table,
    // that they make again. It comes after the loops because it needs the merged kinds and sizes.
    if (!toText.isEmpty())
        convertToText(existing, merged, toText);
    createIndexes(merged);
    createTriggers(merged);
    if (!(merged.fields == existing.fields) || !(merged.indexes == existing.indexes))
        storeDefinition(merged);
}

void Database::createOrUpgradeTable(const TableDef& def)
{
    if (!hasTable(def.name)) {
        createTable(def);
        return;
    }
    forgetStatements();
    TransactionGuard guard(*this);
    m_backend->settleBeforeTableChange(*this);
    upgradeTable(tableDef(def.name), def);
    guard.commit();
    invalidateCursors();
}

void Database::dropTable(const QString& name)
{
    // Asked for first so that an unknown table throws before anything is dropped.
    const TableDef def = tableDef(name);
    forgetStatements();
    TransactionGuard guard(*this);
    m_backend->settleBeforeTableChange(*this);
    run(QStringLiteral("DROP TABLE %1").arg(sqlTable(name)));
    run(QStringLiteral("DELETE FROM %1 WHERE nombre = ?").arg(quoteName(kDefinitions)), {tableKey(name)});
    // With the highest values and the change sequence gone too, a later table of the same name
    // does not continue the numbering of this one.
    run(QStringLiteral("DELETE FROM %1 WHERE tabla = ?").arg(quoteName(kHighest)), {tableKey(name)});
    run(QStringLiteral("DELETE FROM %1 WHERE tabla = ?").arg(quoteName(kChanges)), {tableKey(name)});
    guard.commit();
    // The cache changes only after the commit, so a failure above leaves the table known.
    m_definitions.remove(tableKey(name));
    // Raised here and in rollback(), where the values and sequences kept in the system tables can
    // go backwards.
    ++m_rewinds;
    noteWrite();
}

void Database::emptyTable(const QString& name)
{
    // Called for its check: an unknown name throws UnknownTable. The highest values are left in
    // place, so keys of the deleted rows are not given out again.
    tableDef(name);
    run(QStringLiteral("DELETE FROM %1").arg(sqlTable(name)));
    noteWrite();
    invalidateCursors();
}

double Database::highestKeyEver(const QString& table, const QString& field) const
{
    const TableDef& def = tableDef(table);
    const int i = def.fieldIndex(field);
    return i < 0 ? 0 : highestKeyEver(def, i);
}

double Database::highestKeyEver(const TableDef& def, int field) const
{
    // Keys and autoincrement fields are tracked by triggers (deleted rows included): one row read.
    if (isTracked(def, field)) {
        // The field is looked up by its name in lower case. No row means that no value has been
        // recorded, and gives 0.
        RowStatement& q = const_cast<Database*>(this)->keptStatement(m_highestSql);
        q.bind(0, FieldKind::Alpha, tableKey(def.name));
        q.bind(1, FieldKind::Alpha, def.fields[field].name.toLower());
        const RowStatement::Reading reading(q);
        return q.next() ? q.valueAt(0, FieldKind::Number).toDouble() : 0;
    }
    // An untracked field knows only the rows still there: after 9 is deleted and 7 is left it
    // gives 7, where a tracked one gives 9. MAX over an empty table returns one row holding null,
    // hence the second test.
    QSqlQuery m = const_cast<Database*>(this)->run(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(m_backend->columnName(def.fields[field].name), sqlTable(def.name)));
    return m.next() && !m.value(0).isNull() ? m.value(0).toDouble() : 0;
}

double Database::nextKeyForInsert(const TableDef& def, int field)
{
    // Outside a transaction a row lock would not last until the insert, so the plain read is used.
    // Inside one, the statement with forUpdate is read instead, for backends that can hold the
    // row. A highest value of 41 gives 42, and no row gives 1.
    if (!inTransaction() || !isTracked(def, field))
        return highestKeyEver(def, field) + 1;
    RowStatement& q = keptStatement(m_highestForInsertSql);
    q.bind(0, FieldKind::Alpha, tableKey(def.name));
    q.bind(1, FieldKind::Alpha, def.fields[field].name.toLower());
    const RowStatement::Reading reading(q);
    return (q.next() ? q.valueAt(0, FieldKind::Number).toDouble() : 0) + 1;
}

// Gives 0 for a table that has no row in the changes table yet.
qint64 Database::changeSequence(const QString& table) const
{
    RowStatement& q = const_cast<Database*>(this)->keptStatement(m_sequenceSql);
    q.bind(0, FieldKind::Alpha, tableKey(table));
    const RowStatement::Reading reading(q);
    return q.next() ? q.idAt(0) : 0;
}

void Database::lockRowForWrite(const QString& table, RowId row)
{
    // An empty text means that the backend has no such lock to take. The row read is of no
    // interest and is finished at once; a database lock on a row lasts until its transaction ends.
    const QString sql = m_backend->rowLockSql();
    if (!sql.isEmpty())
        runCached(sql.arg(sqlTable(table)), {row}).finish();
}

void Database::holdRecordLock(const QString& table, RowId row)
{
    m_locks->acquire(table, row);
    // Noted only once acquire() has returned, so a lock that was refused with an exception is not
    // released later.
    m_heldLocks.append({table, row});
}

void Database::releaseHeldLocks()
{
    // Released before the commit or the rollback: a desktop waiting for these rows gets them only
    // once the transaction has ended, and then finds their locks free. Those the connection
    // refuses to let go now (a spoilt transaction) stay for releaseLeftLocks.
    const auto held = std::exchange(m_heldLocks, {});
    // The loop reads the list taken out above, so a refused lock can be appended to m_heldLocks
    // meanwhile.
    for (const auto& [table, row] : held) {
        try {
            if (!m_locks->releaseForTransaction(table, row))
                m_heldLocks.append({table, row});
        } catch (const DbError&) {
            // A lock that cannot be let go now goes with the session.
        }
    }
}

void Database::startTransaction()
{
    if (m_transactionDepth == 0) {
        ++m_transactionSerial;
        m_backend->beginTransaction(*this);
    } else {
        // Savepoints are numbered by the depth they start from: with one transaction open this
        // makes nivel1 and the depth becomes 2. commit() then releases nivel1, taking 1 from the
        // depth.
        runCached(QStringLiteral("SAVEPOINT nivel%1").arg(m_transactionDepth)).finish();
    }
    // Counted only after the statement worked, so a failed start leaves no level to end.
    ++m_transactionDepth;
}

void Database::startTransaction(TransactionIsolation level)
{
    const QString begin = m_backend->beginSql(level);
    // An isolation level can only be chosen for the outermost transaction. Inside one, or when the
    // backend has no statement for the level, this is an ordinary start.
    if (m_transactionDepth > 0 || begin.isEmpty()) {
        startTransaction();
        return;
    }
    ++m_transactionSerial;
    // Qt's driver keeps no transaction state of its own: commit() and rollback() end this one.
    run(begin).finish();
    ++m_transactionDepth;
}

void Database::commit()
{
    if (m_transactionDepth == 0)
        throw DbError(ErrorCode::General, QStringLiteral("No hay ninguna transacción activa"));
    if (m_transactionDepth == 1) {
        releaseHeldLocks();
        // A failed commit throws with the depth unchanged, so the transaction still counts as open
        // and the caller can roll it back.
        if (!m_db.commit())
            throw DbError(m_backend->translate(m_db.lastError(), QStringLiteral("COMMIT")));
        releaseHeldLocks(); // what the transaction's connection kept
        m_heldLocks.clear();
    } else {
        runCached(QStringLiteral("RELEASE SAVEPOINT nivel%1").arg(m_transactionDepth - 1)).finish();
    }
    --m_transactionDepth;
}

void Database::rollback()
{
    if (m_transactionDepth == 0)
        throw DbError(ErrorCode::General, QStringLiteral("No hay ninguna transacción activa"));
    // Lowered before the SQL, which gives the savepoint's number directly: from depth 3 it goes
    // back to nivel2. The level also counts as ended when the statement fails.
    --m_transactionDepth;
    ++m_rewinds;
    if (m_transactionDepth == 0) {
        releaseHeldLocks();
        const bool rolledBack = m_db.rollback();
        releaseHeldLocks(); // what the spoilt transaction kept
        m_heldLocks.clear();
        if (!rolledBack)
            throw DbError(m_backend->translate(m_db.lastError(), QStringLiteral("ROLLBACK")));
    } else {
        runCached(QStringLiteral("ROLLBACK TO SAVEPOINT nivel%1").arg(m_transactionDepth)).finish();
        // ROLLBACK TO undoes the changes but leaves the savepoint standing; releasing it removes
        // it before the same name is used again.
        runCached(QStringLiteral("RELEASE SAVEPOINT nivel%1").arg(m_transactionDepth)).finish();
    }
    // Definitions may have been rolled back with the rest.
    m_definitions.clear();
    m_definitionsLoaded = false;
    noteWrite();
    invalidateCursors();
}

void Database::invalidateCursors()
{
    // Walks the set itself, not a copy, so invalidateView() must not add or remove cursors.
    for (Cursor* cursor : m_cursors)
        cursor->invalidateView();
}

} // namespace engine

namespace engine {

QStringList Database::pollChanges()
{
    // The backend's data version moves when another connection commits; our own writes move the
    // process-wide write generation. When neither moved, nothing changed. Without a data version
    // the sequence numbers are read every time.
    const std::optional<qint64> dataVersion = m_backend->dataVersion(*this);
    const quint64 generation = writeGeneration();
    if (dataVersion && *dataVersion == m_dataVersion && generation == m_polledGeneration)
        return {};
    m_dataVersion = dataVersion.value_or(-1);
    m_polledGeneration = generation;
    QSqlQuery q =
        run(QStringLiteral("SELECT tabla, %1 FROM %2").arg(m_backend->changeSequenceColumn(), quoteName(kChanges)));
    QStringList changed;
    while (q.next()) {
        const QString table = q.value(0).toString();
        const qint64 sequence = q.value(1).toLongLong();
        auto seen = m_seenSequences.find(table);
        // A table met for the first time counts as changed, which is why the constructor throws
        // away its first answer. Later any difference counts, not just a rise, because a rollback
        // can lower a sequence: 5 then 7 is reported once, and 7 again is not.
        if (seen == m_seenSequences.end()) {
            m_seenSequences.insert(table, sequence);
            changed << table;
        } else if (*seen != sequence) {
            *seen = sequence;
            changed << table;
        }
    }
    return changed;
}

} // namespace engine
