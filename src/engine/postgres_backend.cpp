#include "engine/postgres_backend.h"

#include "engine/collation.h"
#include "engine/database.h"
#include "engine/record_locks.h"

#include <QSet>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlQuery>

namespace engine {

namespace {

QString param(const QStringList& params, const char* key, const QString& fallback = {})
{
    const QString value = aliasParam(params, QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? fallback : value;
}

void exec(QSqlDatabase& db, const PostgresBackend& backend, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(backend.translate(q.lastError(), sql));
}

// Record locks as session advisory locks of one 64-bit key each (see rowLockKey). Every open
// database also holds a shared lock of the two-key form (key of the schema, 0), so that the sessions
// that have a schema open can be counted; keys of the two forms never meet. The server releases all
// of them when the connection ends, a killed desktop included.
class AdvisoryRecordLocks : public RecordLocks {
public:
    AdvisoryRecordLocks(Database& db, const QString& schema, const SessionIdentity& identity)
        : RecordLocks(identity), m_db(db), m_schema(schema), m_schemaKey(PostgresBackend::lockKey(schema))
    {
        m_db.run(QStringLiteral("SELECT pg_advisory_lock_shared(?, 0)"), {m_schemaKey}).finish();
    }

    void acquire(const QString& table, RowId row) override
    {
        const QString key = heldKey(table, row);
        auto held = m_held.find(key);
        if (held != m_held.end()) {
            ++*held;
            return;
        }
        QSqlQuery q = m_db.run(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {keyOf(table, row)});
        if (!q.next() || !q.value(0).toBool())
            throw DbError(ErrorCode::RecordLocked, QStringLiteral("Registro bloqueado por otro usuario"));
        m_held.insert(key, 1);
    }

    // Let go before the transaction ends. In a transaction that a failed statement has spoilt the
    // server refuses even this: the lock stays counted, for the caller to let go once it has ended.
    bool releaseForTransaction(const QString& table, RowId row) override
    {
        auto held = m_held.find(heldKey(table, row));
        if (held == m_held.end())
            return true;
        if (*held > 1) {
            --*held;
            return true;
        }
        try {
            m_db.run(QStringLiteral("SELECT pg_advisory_unlock(?)"), {keyOf(table, row)}).finish();
        } catch (const DbError&) {
            return false;
        }
        m_held.erase(held);
        return true;
    }

    void release(const QString& table, RowId row) override
    {
        auto held = m_held.find(heldKey(table, row));
        if (held == m_held.end() || --*held > 0)
            return;
        m_held.erase(held);
        try {
            m_db.run(QStringLiteral("SELECT pg_advisory_unlock(?)"), {keyOf(table, row)}).finish();
        } catch (const DbError&) {
            // A connection that is gone holds nothing.
        }
    }

    bool lockedByOther(const QString& table, RowId row) override
    {
        const quint64 key = static_cast<quint64>(keyOf(table, row));
        return holders(static_cast<quint32>(key >> 32), static_cast<quint32>(key), kOneKey) > 0;
    }

    std::vector<RowId> lockedByOthers(const QString& table, const std::vector<RowId>& rows) override
    {
        const QSet<quint64> held = rowKeysHeldByOthers();
        std::vector<RowId> locked;
        if (!held.isEmpty())
            for (RowId row : rows)
                if (held.contains(static_cast<quint64>(keyOf(table, row))))
                    locked.push_back(row);
        return locked;
    }

    std::vector<RowId> lockedByOthers(const QString& table) override
    {
        // A key does not tell its row: the table's rows are read only when other sessions hold locks.
        if (rowKeysHeldByOthers().isEmpty())
            return {};
        std::vector<RowId> rows;
        QSqlQuery q = m_db.run(QStringLiteral("SELECT %1 FROM %2").arg(m_db.backend().rowIdColumn(), quoteName(tableKey(table))));
        while (q.next())
            rows.push_back(q.value(0).toLongLong());
        q.finish();
        return lockedByOthers(table, rows);
    }

    int otherLiveSessions() override { return holders(static_cast<quint32>(m_schemaKey), 0, kTwoKeys); }

    void heartbeat() override {}
    int removeStale() override { return 0; }

private:
    // pg_locks tells the two forms apart by objsubid.
    static constexpr int kOneKey = 1;
    static constexpr int kTwoKeys = 2;

    QString heldKey(const QString& table, RowId row) const { return table.toLower() + QLatin1Char('/') + QString::number(row); }
    qint64 keyOf(const QString& table, RowId row) const
    {
        return PostgresBackend::rowLockKey(m_schema + QLatin1Char('.') + engine::tableKey(table), row);
    }

    QSet<quint64> rowKeysHeldByOthers()
    {
        QSqlQuery q = m_db.run(QStringLiteral("SELECT CAST(classid AS BIGINT), CAST(objid AS BIGINT) FROM pg_locks "
                                              "WHERE locktype = 'advisory' AND granted "
                                              "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                              "AND objsubid = ? AND pid <> pg_backend_pid()"),
                               {kOneKey});
        QSet<quint64> held;
        while (q.next())
            held.insert((static_cast<quint64>(q.value(0).toLongLong()) << 32) | static_cast<quint32>(q.value(1).toLongLong()));
        return held;
    }

    // Other sessions holding the advisory lock (the one-key form shows its high half as classid).
    int holders(quint32 classId, quint32 objectId, int form)
    {
        QSqlQuery q = m_db.run(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                              "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                              "AND CAST(classid AS BIGINT) = ? AND CAST(objid AS BIGINT) = ? AND objsubid = ? "
                                              "AND pid <> pg_backend_pid()"),
                               {qlonglong(classId), qlonglong(objectId), form});
        return q.next() ? q.value(0).toInt() : 0;
    }

    Database& m_db;
    QString m_schema;
    qint32 m_schemaKey;
    QHash<QString, int> m_held;
};

} // namespace

QString PostgresBackend::schemaOf(const QStringList& aliasParams)
{
    QString schema = param(aliasParams, "SCHEMA");
    if (schema.isEmpty())
        schema = QFileInfo(QDir::cleanPath(aliasParam(aliasParams, QStringLiteral("PATH")))).fileName();
    schema = schema.toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,40}$"));
    return plain.match(schema).hasMatch() ? schema : QString();
}

bool PostgresBackend::schemaExists(Database& db, const QString& schema)
{
    QSqlQuery q = db.run(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema});
    return q.next();
}

void PostgresBackend::dropSchema(Database& db)
{
    const QString schema = schemaOf(db.params());
    db.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(quoteName(schema))).finish();
}

qint32 PostgresBackend::lockKey(const QString& text)
{
    // FNV-1a over the UTF-8 bytes: the same on every desktop.
    quint32 hash = 2166136261u;
    for (const char c : text.toUtf8()) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    return static_cast<qint32>(hash);
}

namespace {

// The schema's own objects besides its tables: collations, and functions kept as their header and
// body, so that an opening finds with reads alone whether they are as this program makes them.
struct SchemaCollation {
    const char* name;
    const char* definition;
};
constexpr SchemaCollation kCollations[] = {
    {"es_nombres", "(provider = icu, locale = 'es-u-ks-level1', deterministic = false)"},
    {"es_exacto", "(provider = icu, locale = 'es')"},
    {"es_mayusculas", "(provider = icu, locale = 'es-u-ks-level2', deterministic = false)"},
};

struct SchemaFunction {
    QString name;
    QString header;
    QString body; // as the server keeps it (pg_proc.prosrc)
};

// The name of the transaction's setting that holds what it did to `key` (an SQL text expression: a
// table, or "table.field") not yet written to the system tables. Any table name gives a valid one.
QString pendingSetting(const char* kind, const QString& key)
{
    return QStringLiteral("'pumbrel.%1_' || encode(convert_to(%2, 'UTF8'), 'hex')").arg(QLatin1String(kind), key);
}

// A setting's value; NULL when the transaction has set none (or emptied it).
QString pendingValue(const QString& setting, const char* type)
{
    return QStringLiteral("nullif(current_setting(%1, true), '')::%2").arg(setting, QLatin1String(type));
}

const QString kPendingChanges = pendingSetting("cambios", QStringLiteral("TG_TABLE_NAME"));
const QString kPendingCount = pendingValue(QStringLiteral("ajuste"), "BIGINT");

QVector<SchemaFunction> schemaFunctions(const QString& schema)
{
    const QString s = quoteName(schema);
    return {
        // The Locate test: case ignored (accents not) and prefix, as on SQLite.
        {QStringLiteral("es_match"),
         QStringLiteral("(v TEXT, p TEXT, caseless INTEGER, partial INTEGER) RETURNS BOOLEAN LANGUAGE sql IMMUTABLE"),
         QStringLiteral(" SELECT CASE "
                        "WHEN partial = 1 AND caseless = 1 THEN left(v, length(p)) COLLATE %1.es_mayusculas = p "
                        "WHEN partial = 1 THEN left(v, length(p)) = p COLLATE \"C\" "
                        "WHEN caseless = 1 THEN v COLLATE %1.es_mayusculas = p "
                        "ELSE v = p COLLATE \"C\" END ")
             .arg(s)},
        // The text of free searches (pliegaTexto), letter by letter as on SQLite.
        {QStringLiteral("es_pliega"), QStringLiteral("(v TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE"),
         QStringLiteral(" SELECT translate(v, %1, %2) ").arg(quoteText(letrasPlegables()), quoteText(letrasPlegadas()))},
        // After each row written: counts it in the transaction; the first one locks the table's
        // row of change numbers until the transaction ends.
        {QStringLiteral("_cambio_anota"), QStringLiteral("() RETURNS trigger LANGUAGE plpgsql"),
         QStringLiteral(" DECLARE ajuste TEXT := %3; hechos BIGINT := coalesce(%4, 0); BEGIN "
                        "IF hechos = 0 THEN PERFORM 1 FROM %1.%2 WHERE tabla = TG_TABLE_NAME FOR NO KEY UPDATE; END IF; "
                        "PERFORM set_config(ajuste, (hechos + 1)::TEXT, true); RETURN NULL; END ")
             .arg(s, quoteName(Backend::changesTable()), kPendingChanges, kPendingCount)},
        // Deferred to the commit, once per row: the first adds the count and tells the other
        // desktops, the rest find nothing left.
        {QStringLiteral("_cambio_graba"), QStringLiteral("() RETURNS trigger LANGUAGE plpgsql"),
         QStringLiteral(" DECLARE ajuste TEXT := %3; hechos BIGINT := %4; BEGIN "
                        "IF hechos > 0 THEN "
                        "UPDATE %1.%2 SET secuencia = secuencia + hechos WHERE tabla = TG_TABLE_NAME; "
                        "PERFORM set_config(ajuste, '', true); PERFORM pg_notify(%5, TG_TABLE_NAME); END IF; "
                        "RETURN NULL; END ")
             .arg(s, quoteName(Backend::changesTable()), kPendingChanges, kPendingCount,
                  quoteText(PostgresBackend::channelOf(schema)))},
    };
}

// The objects of a kind in a schema: the query's first column (the name) to its second.
QHash<QString, QString> objectsOf(QSqlDatabase& db, const QString& sql, const QString& schema)
{
    QSqlQuery q(db);
    QHash<QString, QString> objects;
    q.prepare(sql);
    q.addBindValue(schema);
    if (q.exec())
        while (q.next())
            objects.insert(q.value(0).toString(), q.value(1).toString());
    return objects;
}

// Whether the schema and its own objects are all there as this program makes them: reads only.
bool schemaIsCurrent(QSqlDatabase& db, const QString& schema)
{
    const QHash<QString, QString> collations =
        objectsOf(db, QStringLiteral("SELECT c.collname, '' FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace "
                                     "WHERE n.nspname = ?"),
                  schema);
    for (const SchemaCollation& collation : kCollations)
        if (!collations.contains(QLatin1String(collation.name)))
            return false;
    const QHash<QString, QString> bodies =
        objectsOf(db, QStringLiteral("SELECT p.proname, p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                     "WHERE n.nspname = ?"),
                  schema);
    for (const SchemaFunction& function : schemaFunctions(schema))
        if (bodies.value(function.name) != function.body)
            return false;
    return true;
}

// Makes the schema and its own objects, or brings them up to date; desktops doing so at the same
// time wait for each other.
void makeSchema(QSqlDatabase& db, const PostgresBackend& backend, const QString& schema)
{
    const QString s = quoteName(schema);
    if (!db.transaction())
        throw DbError(backend.translate(db.lastError(), QStringLiteral("BEGIN")));
    try {
        exec(db, backend, QStringLiteral("SELECT pg_advisory_xact_lock(%1, -1)").arg(PostgresBackend::lockKey(schema)));
        exec(db, backend, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(s));
        for (const SchemaCollation& collation : kCollations)
            exec(db, backend,
                 QStringLiteral("CREATE COLLATION IF NOT EXISTS %1.%2 %3")
                     .arg(s, QLatin1String(collation.name), QLatin1String(collation.definition)));
        for (const SchemaFunction& function : schemaFunctions(schema))
            exec(db, backend,
                 QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2%3 AS $f$%4$f$").arg(s, function.name, function.header, function.body));
        if (!db.commit())
            throw DbError(backend.translate(db.lastError(), QStringLiteral("COMMIT")));
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace

qint64 PostgresBackend::rowLockKey(const QString& table, RowId row)
{
    const QByteArray digest = QCryptographicHash::hash(table.toUtf8(), QCryptographicHash::Sha256);
    quint64 start = 0;
    for (int i = 0; i < 8; ++i)
        start = (start << 8) | static_cast<quint8>(digest[i]);
    // Wrapping addition: one table's rows get consecutive keys, all different.
    return static_cast<qint64>(start + static_cast<quint64>(row));
}

void PostgresBackend::connect(QSqlDatabase& db, const QStringList& aliasParams) const
{
    if (!aliasParam(aliasParams, QStringLiteral("PASSWORD")).isEmpty())
        throw DbError(ErrorCode::General,
                      QStringLiteral("La contraseña del servidor no se guarda en la configuración del motor: "
                                     "póngala en el fichero .pgpass del usuario"));
    const QString schema = schemaOf(aliasParams);
    if (schema.isEmpty())
        throw DbError(ErrorCode::UnknownAlias,
                      QStringLiteral("El alias no nombra un esquema válido (SCHEMA o la carpeta de PATH)"));
    db.setHostName(param(aliasParams, "HOST", QStringLiteral("localhost")));
    db.setPort(param(aliasParams, "PORT", QStringLiteral("5432")).toInt());
    db.setDatabaseName(param(aliasParams, "DATABASE", QStringLiteral("pumbrel")));
    const QString user = param(aliasParams, "USER");
    if (!user.isEmpty())
        db.setUserName(user);
    // Keepalives: a desktop cut off the network loses its connection, and so its locks, within a minute.
    QString options = QStringLiteral("connect_timeout=10;application_name=pumbrel;keepalives=1;"
                                     "keepalives_idle=30;keepalives_interval=10;keepalives_count=3");
    const QString sslmode = param(aliasParams, "SSLMODE");
    if (!sslmode.isEmpty())
        options += QStringLiteral(";sslmode=") + sslmode;
    db.setConnectOptions(options);
    if (!db.open())
        throw DbError(Error{{static_cast<int>(ErrorCode::General)},
                            QStringLiteral("No se puede conectar con el servidor de base de datos %1. Compruebe la "
                                           "red, que el servidor está en marcha y que el usuario y su contraseña "
                                           "(fichero .pgpass) son los del servidor.")
                                .arg(db.hostName()),
                            {},
                            db.lastError().text().trimmed()});

    exec(db, *this, QStringLiteral("SET client_min_messages = warning"));
    // A write waiting for another desktop's transaction gives up in the end, as SQLite's busy
    // timeout does, rather than leave the desktop hanging on a transaction that never ends.
    exec(db, *this, QStringLiteral("SET lock_timeout = '%1s'").arg(kLockTimeoutSeconds));
}

void PostgresBackend::open(QSqlDatabase& db, const QStringList& aliasParams) const
{
    connect(db, aliasParams);
    // A schema already made is only read: another desktop's running transaction is not disturbed.
    const QString schema = schemaOf(aliasParams);
    if (!schemaIsCurrent(db, schema))
        makeSchema(db, *this, schema);
    exec(db, *this, QStringLiteral("SET search_path TO %1").arg(quoteName(schema)));
}

bool PostgresBackend::databaseExists(QSqlDatabase& connection, const QStringList& aliasParams) const
{
    connect(connection, aliasParams);
    QSqlQuery q(connection);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ? AND tablename = ?"));
    q.addBindValue(schemaOf(aliasParams));
    q.addBindValue(definitionsTable());
    if (!q.exec())
        throw DbError(translate(q.lastError(), q.lastQuery()));
    return q.next();
}

QString PostgresBackend::beginSql(TransactionIsolation level) const
{
    switch (level) {
    case TransactionIsolation::ReadUncommitted:
        return QStringLiteral("BEGIN ISOLATION LEVEL READ UNCOMMITTED");
    case TransactionIsolation::ReadCommitted:
        return QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED");
    case TransactionIsolation::RepeatableRead:
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ");
    }
    return {};
}

QString PostgresBackend::databaseLocation(const QStringList& aliasParams) const
{
    return QStringLiteral("el esquema %1 del servidor %2")
        .arg(schemaOf(aliasParams), param(aliasParams, "HOST", QStringLiteral("localhost")));
}

void PostgresBackend::lockSchema(Database& db) const
{
    db.run(QStringLiteral("SELECT pg_advisory_xact_lock(?, -1)"), {lockKey(schemaOf(db.params()))}).finish();
}

void PostgresBackend::lockTablesForChange(Database& db, const QStringList& tables) const
{
    if (tables.isEmpty())
        return;
    QStringList quoted;
    for (const QString& table : tables)
        quoted << quoteName(table);
    db.run(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE NOWAIT").arg(quoted.join(QStringLiteral(", ")))).finish();
}

QString PostgresBackend::columnType(const FieldDef& field) const
{
    switch (field.kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        // Sizes are the cursor's to enforce, as on SQLite: a local SQL statement may store more.
        return QStringLiteral("TEXT") + collate(Collation::Exact);
    case FieldKind::Number:
    case FieldKind::Money:
        return QStringLiteral("DOUBLE PRECISION");
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return QStringLiteral("BIGINT");
    case FieldKind::Logical:
        return QStringLiteral("SMALLINT"); // stored as 0 and 1, as on SQLite
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp:
        return QStringLiteral("TEXT COLLATE \"C\""); // ISO texts: byte order is date order
    case FieldKind::Blob:
        return QStringLiteral("BYTEA");
    }
    return QStringLiteral("TEXT");
}

QString PostgresBackend::numberAsText(const QString& column) const
{
    return QStringLiteral("CASE WHEN CAST(%1 AS DOUBLE PRECISION) = TRUNC(CAST(%1 AS DOUBLE PRECISION)) AND "
                          "ABS(%1) < 1e15 THEN CAST(CAST(%1 AS BIGINT) AS TEXT) ELSE CAST(%1 AS TEXT) END")
        .arg(column);
}

QString PostgresBackend::collate(Collation collation) const
{
    return collation == Collation::Names ? QStringLiteral(" COLLATE es_nombres") : QStringLiteral(" COLLATE es_exacto");
}

QString PostgresBackend::rowIdDeclaration() const
{
    return QStringLiteral("_fila BIGINT GENERATED BY DEFAULT AS IDENTITY UNIQUE");
}

QString PostgresBackend::columnName(const QString& field) const
{
    // Unquoted names in SQL fold to lower case: the columns are made so, and any spelling finds them.
    return quoteName(field.toLower());
}

QString PostgresBackend::nullsOrder(bool descending) const
{
    return descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
}

bool PostgresBackend::canPrepare(const QString& sql) const
{
    static const QRegularExpression preparable(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH|VALUES)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return preparable.match(sql).hasMatch();
}

Error PostgresBackend::translate(const QSqlError& error, const QString& sql) const
{
    Error e;
    e.sql = sql;
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("23505")) {
        e.codes = {static_cast<int>(ErrorCode::KeyViolation)};
        e.message = QStringLiteral("Ya existe un registro con ese código");
        e.detail = error.databaseText().trimmed();
        return e;
    }
    // A lock not available: refused at once where asked so (NOWAIT), else waited for in vain.
    if (state == QLatin1String("55P03") && sql.contains(QLatin1String("NOWAIT"), Qt::CaseInsensitive)) {
        e.codes = {static_cast<int>(ErrorCode::RecordLocked)};
        e.message = QStringLiteral("Registro bloqueado por otro usuario");
        return e;
    }
    // A write in a read-only transaction: the refusal of a query run by runReadOnly(), else a
    // server (or user) that may only read.
    if (state == QLatin1String("25006") && m_readingOnly) {
        e.codes = {static_cast<int>(ErrorCode::General)};
        e.message = readOnlyRefusal();
        return e;
    }
    return failureError(failureOf(state), place(),
                        error.databaseText().isEmpty() ? error.text() : error.databaseText().trimmed(), sql);
}

Failure PostgresBackend::failureOf(const QString& sqlState)
{
    static const QHash<QString, Failure> byState = {
        {QStringLiteral("40P01"), Failure::Deadlock},          {QStringLiteral("40001"), Failure::Conflict},
        {QStringLiteral("53100"), Failure::DiskFull},          {QStringLiteral("25006"), Failure::ReadOnly},
        {QStringLiteral("57P01"), Failure::ConnectionLost},    {QStringLiteral("57P02"), Failure::ConnectionLost},
        {QStringLiteral("57P03"), Failure::ServerUnavailable}, {QStringLiteral("53300"), Failure::ServerUnavailable},
        {QStringLiteral("58030"), Failure::InputOutput},       {QStringLiteral("XX001"), Failure::Damaged},
        {QStringLiteral("XX002"), Failure::Damaged},           {QStringLiteral("3D000"), Failure::CannotOpen},
        {QStringLiteral("3F000"), Failure::CannotOpen},       {QStringLiteral("55P03"), Failure::Busy},
    };
    // Every connection exception; and libpq's own failures, which carry no state: the server
    // closed the connection, or there is none any more.
    if (sqlState.startsWith(QLatin1String("08")) || sqlState.isEmpty())
        return Failure::ConnectionLost;
    return byState.value(sqlState, Failure::Other);
}

void PostgresBackend::runReadOnly(Database& db, const std::function<void()>& read) const
{
    // Inside a transaction, a savepoint made read-only: releasing it or rolling back to it gives
    // the transaction its writes back, and a failed read does not spoil the transaction.
    const bool nested = db.inTransaction();
    if (nested) {
        db.run(QStringLiteral("SAVEPOINT solo_lectura")).finish();
        db.run(QStringLiteral("SET TRANSACTION READ ONLY")).finish();
    } else {
        db.run(QStringLiteral("START TRANSACTION READ ONLY")).finish();
    }
    try {
        const QScopedValueRollback readingOnly(m_readingOnly, true);
        read();
    } catch (...) {
        try {
            if (nested) {
                db.run(QStringLiteral("ROLLBACK TO SAVEPOINT solo_lectura")).finish();
                db.run(QStringLiteral("RELEASE SAVEPOINT solo_lectura")).finish();
            } else {
                db.run(QStringLiteral("ROLLBACK")).finish();
            }
        } catch (const DbError&) {
            // The failure being reported matters more.
        }
        throw;
    }
    db.run(nested ? QStringLiteral("RELEASE SAVEPOINT solo_lectura") : QStringLiteral("COMMIT")).finish();
}

void PostgresBackend::createTriggers(Database& db, const TableDef& def, const QStringList& trackedFields) const
{
    const QString table = tableKey(def.name);
    const QString quotedTable = quoteName(table);
    const auto trigger = [&](const QString& name, const char* events, const QString& function) {
        db.run(QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4()")
                   .arg(quoteName(name), QLatin1String(events), quotedTable, quoteName(function)));
    };
    // Fired at the commit (constraint triggers cannot be replaced: made anew).
    const auto atCommit = [&](const QString& name, const char* events, const QString& function) {
        db.run(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(quoteName(name), quotedTable));
        db.run(QStringLiteral("CREATE CONSTRAINT TRIGGER %1 AFTER %2 ON %3 DEFERRABLE INITIALLY DEFERRED "
                              "FOR EACH ROW EXECUTE FUNCTION %4()")
                   .arg(quoteName(name), QLatin1String(events), quotedTable, quoteName(function)));
    };
    const auto function = [&](const QString& name, const QString& declarations, const QStringList& statements) {
        db.run(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ DECLARE %2 "
                              "BEGIN %3 RETURN NULL; END $f$")
                   .arg(quoteName(name), declarations, statements.join(QLatin1Char(' '))));
    };

    db.run(QStringLiteral("INSERT INTO %1 (tabla, secuencia) VALUES (?, 0) ON CONFLICT DO NOTHING")
               .arg(quoteName(changesTable())),
           {table});
    trigger(table + QStringLiteral("__cambio"), "INSERT OR UPDATE OR DELETE", QStringLiteral("_cambio_anota"));
    atCommit(table + QStringLiteral("__cambio_graba"), "INSERT OR UPDATE OR DELETE", QStringLiteral("_cambio_graba"));
    if (trackedFields.isEmpty())
        return;
    // The transaction's highest value of each field, kept in its setting; written at the commit.
    QStringList keeps, writes;
    for (const QString& field : trackedFields) {
        const QString column = columnName(field);
        // A table that already has rows (an older database) starts from its highest value.
        db.run(QStringLiteral("INSERT INTO %1 (tabla, campo, valor) SELECT ?, ?, COALESCE(MAX(%2), 0) FROM %3 "
                              "ON CONFLICT DO NOTHING")
                   .arg(quoteName(highestTable()), column, quotedTable),
               {table, field.toLower()});
        const QString setting = pendingSetting("maximo", quoteText(table + QLatin1Char('.') + field.toLower()));
        keeps << QStringLiteral("IF NEW.%1 > coalesce(%2, '-infinity') THEN PERFORM set_config(%3, NEW.%1::TEXT, true); "
                                "END IF;")
                     .arg(column, pendingValue(setting, "DOUBLE PRECISION"), setting);
        writes << QStringLiteral("mayor := %1; IF mayor IS NOT NULL THEN UPDATE %2 SET valor = mayor "
                                 "WHERE tabla = %3 AND campo = %4 AND valor < mayor; PERFORM set_config(%5, '', true); "
                                 "END IF;")
                      .arg(pendingValue(setting, "DOUBLE PRECISION"), quoteName(highestTable()), quoteText(table),
                           quoteText(field.toLower()), setting);
    }
    const QString keep = table + QStringLiteral("__maximo");
    const QString write = table + QStringLiteral("__maximo_graba");
    function(keep, {}, keeps);
    function(write, QStringLiteral("mayor DOUBLE PRECISION;"), writes);
    trigger(keep, "INSERT OR UPDATE", keep);
    atCommit(write, "INSERT OR UPDATE", write);
}

QString PostgresBackend::changeSequenceColumn() const
{
    return QStringLiteral("secuencia + coalesce(%1, 0)")
        .arg(pendingValue(pendingSetting("cambios", QStringLiteral("tabla")), "BIGINT"));
}

QString PostgresBackend::highestValueColumn() const
{
    // greatest() passes over a NULL: a field this transaction has not raised.
    return QStringLiteral("greatest(valor, %1)")
        .arg(pendingValue(pendingSetting("maximo", QStringLiteral("tabla || '.' || campo")), "DOUBLE PRECISION"));
}

void PostgresBackend::settleBeforeTableChange(Database& db) const
{
    // Made immediate, the deferred triggers fire at once for the rows written so far; deferred
    // again, the later rows wait for the commit as before.
    db.run(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE")).finish();
    db.run(QStringLiteral("SET CONSTRAINTS ALL DEFERRED")).finish();
}

std::optional<qint64> PostgresBackend::dataVersion(Database&) const { return std::nullopt; }

std::unique_ptr<RecordLocks> PostgresBackend::makeLocks(Database& db, const SessionIdentity& identity) const
{
    return std::make_unique<AdvisoryRecordLocks>(db, schemaOf(db.params()), identity);
}

void PostgresBackend::watchChanges(Database& db, std::function<void()> onChange) const
{
    QSqlDriver* driver = db.connection().driver();
    const QString channel = channelOf(schemaOf(db.params()));
    if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
        throw DbError(translate(driver->lastError(), QStringLiteral("LISTEN ") + channel));
    QObject::connect(driver, &QSqlDriver::notification, driver,
                     [onChange = std::move(onChange)](const QString&, QSqlDriver::NotificationSource, const QVariant&) {
                         onChange();
                     });
}

} // namespace engine

namespace engine {

namespace {

QSet<QString> namesOf(Database& db, const QString& sql, const QString& table)
{
    QSet<QString> names;
    QSqlQuery q = db.run(sql, {table});
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

} // namespace

TableCheck PostgresBackend::checkTable(Database& db, const TableDef& def, bool) const
{
    // What the catalogue says the table has, against what the schema holds.
    TableCheck check;
    const QString table = tableKey(def.name);
    const QSet<QString> columns = namesOf(
        db, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                           "AND table_name = ?"),
        table);
    if (columns.isEmpty()) {
        check.outcome = TableCheck::Outcome::Faults;
        check.problems << QStringLiteral("Falta la tabla %1").arg(def.name);
        return check;
    }
    for (const FieldDef& field : def.fields)
        if (!columns.contains(field.name.toLower()))
            check.problems << QStringLiteral("Falta el campo %1").arg(field.name);
    const QSet<QString> indexes = namesOf(
        db, QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ?"),
        table);
    QStringList wanted;
    if (!def.primaryKey.isEmpty())
        wanted << table + QStringLiteral("__primario");
    for (const IndexDef& index : def.indexes)
        wanted << table + QStringLiteral("__") + index.name.toLower();
    for (const QString& index : wanted)
        if (!indexes.contains(index))
            check.problems << QStringLiteral("Falta el índice %1").arg(index);

    // The indexes' own pages, where the server has the checking extension.
    QSqlQuery amcheck = db.run(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'amcheck'"));
    const bool canCheckPages = amcheck.next();
    amcheck.finish();
    if (canCheckPages) {
        const QSet<QString> btrees = namesOf(
            db, QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                               "JOIN pg_am a ON a.oid = c.relam WHERE a.amname = 'btree' "
                               "AND i.indrelid = to_regclass(quote_ident(current_schema()) || '.' || quote_ident(?))"),
            table);
        for (const QString& index : btrees) {
            try {
                db.run(QStringLiteral("SELECT bt_index_check(to_regclass(quote_ident(current_schema()) || '.' || "
                                      "quote_ident(?)))"),
                       {index})
                    .finish();
            } catch (const DbError& e) {
                check.problems << QStringLiteral("Índice %1: %2").arg(index, e.error().displayText());
            }
        }
    }
    check.outcome = check.problems.isEmpty() ? TableCheck::Outcome::Sound : TableCheck::Outcome::Faults;
    return check;
}

void PostgresBackend::afterRowsRestored(Database& db, const QString& quotedTable) const
{
    db.run(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, '_fila'), COALESCE((SELECT MAX(_fila) FROM %1), 0) + 1, "
                          "false)")
               .arg(quotedTable),
           {quotedTable})
        .finish();
}

StorageProperties PostgresBackend::storageProperties(Database& db) const
{
    // The server keeps no counter of schema changes: the structure version stays 0.
    QSqlQuery q = db.run(QStringLiteral("SELECT current_setting('server_encoding'), current_setting('block_size')"));
    StorageProperties properties;
    if (q.next()) {
        properties.encoding = q.value(0).toString();
        properties.pageSize = q.value(1).toInt();
    }
    q.finish();
    return properties;
}

} // namespace engine
