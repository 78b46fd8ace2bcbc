/*
 * Gives the engine its SQLite storage: it opens and tunes the one database file of an alias's
 * folder, writes the SQL particular to SQLite and turns SQLite's failures into the engine's
 * errors. A failed call goes from QSqlError through sqliteFailure(), which sorts it by result
 * code, to translate(), which builds the Error a DbError carries. Collations and settings such as
 * cache_size belong to a connection, so open() prepares each one before the engine's tables are
 * used. beginTransaction() and runReadOnly() change a connection setting for a while and then put
 * it back.
 */
#include "engine/sqlite_backend.h"

#include "engine/database.h"
#include "engine/record_locks.h"
#include "engine/sqlite_row_statement.h"
#include "engine/write_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace engine {

namespace {

// The result code of a failure Qt's driver reports without one (its COMMIT), found from SQLite's
// own text for each code; 0 when none matches.
int codeOfText(const QString& text)
{
    // Walks the primary codes alone, 1 to 26, and needs the whole text to match: "database is
    // locked" gives 5 (SQLITE_BUSY), while a message with details of its own gives 0.
    for (int code = SQLITE_ERROR; code <= SQLITE_NOTADB; ++code)
        if (text == QString::fromUtf8(sqlite3_errstr(code)))
            return code;
    return 0;
}

} // namespace

QString fileLocation(const QString& path) { return QStringLiteral("el fichero %1").arg(QDir::toNativeSeparators(path)); }

Failure sqliteFailure(const QSqlError& error)
{
    int code = error.nativeErrorCode().toInt();
    if (code == 0)
        code = codeOfText(error.databaseText());
    // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) is 2 * 256
    // + 5, so it lands on SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return Failure::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Failure::Damaged;
    case SQLITE_READONLY:
        return Failure::ReadOnly;
    case SQLITE_CANTOPEN:
        return Failure::CannotOpen;
    case SQLITE_FULL:
        return Failure::DiskFull;
    case SQLITE_IOERR:
        return Failure::InputOutput;
    default:
        return Failure::Other;
    }
}

void SqliteBackend::open(QSqlDatabase& db, const QStringList& aliasParams) const
{
    const QString folder = aliasParam(aliasParams, QStringLiteral("PATH"));
    if (folder.isEmpty())
        throw DbError(ErrorCode::UnknownAlias, QStringLiteral("El alias no tiene carpeta (PATH)"));
    if (!QDir().mkpath(folder))
        throw DbError(failureError(Failure::CannotOpen, place(),
                                   QStringLiteral("No se puede crear la carpeta %1").arg(folder)));
    db.setDatabaseName(databaseFile(aliasParams));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw DbError(translate(db.lastError(), {}));

    // SQLite keeps custom collations per connection, not in the file: SQL that needs one of them
    // fails on a connection where it was not registered.
    sqlite3* handle = SqliteRowStatement::handleOf(db);
    if (!registerSqliteCollations(handle))
        throw DbError(ErrorCode::General, QStringLiteral("No se puede registrar el orden alfabético español"));

    // WAL mode stays with the file; the other four settings last as long as the connection, so
    // they are set at every open. A negative cache_size counts KiB instead of pages: -20000 is
    // about 20 MB.
    QSqlQuery q(db);
    // Temporary storage in memory: above all the journal of each savepoint (nested transactions),
    // which would otherwise be written to a temporary file for every savepoint of a long run.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=OFF",
                               "PRAGMA cache_size=-20000", "PRAGMA temp_store=MEMORY"}) {
        if (!q.exec(QString::fromLatin1(pragma)))
            throw DbError(translate(q.lastError(), QString::fromLatin1(pragma)));
    }
}

// Repeats BEGIN IMMEDIATE in slices of at most 100 ms until the connection's own timeout is used
// up. With 250 ms the slices end near 100, 200 and 300, and the third failure is thrown because
// 300 >= 250. Failures other than Busy are thrown at once.
void SqliteBackend::beginTransaction(Database& db) const
{
    // Short waits inside SQLite, so that the wait is told between them; the connection's own
    // timeout comes back afterwards, whatever happens.
    constexpr int kSliceMs = 100;
    // Waited for as long as the connection's own timeout says.
    sqlite3* handle = SqliteRowStatement::handleOf(db.connection());
    int timeoutMs = kBusyTimeoutMs;
    sqlite3_stmt* pragma = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &pragma, nullptr) == SQLITE_OK &&
        sqlite3_step(pragma) == SQLITE_ROW)
        timeoutMs = sqlite3_column_int(pragma, 0);
    sqlite3_finalize(pragma);
    QSqlQuery begin(db.connection());
    // min() keeps a timeout shorter than the slice: with 0, SQLite does not wait and the first
    // busy answer is thrown, since elapsed() >= 0.
    sqlite3_busy_timeout(handle, std::min(kSliceMs, timeoutMs));
    const auto restore = qScopeGuard([handle, timeoutMs] { sqlite3_busy_timeout(handle, timeoutMs); });
    WriteWait wait(place());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return;
        const QSqlError error = begin.lastError();
        if (sqliteFailure(error) != Failure::Busy || waited.elapsed() >= timeoutMs)
            throw DbError(translate(error, QStringLiteral("BEGIN IMMEDIATE")));
        wait.stillWaiting(waited.elapsed());
    }
}

QString SqliteBackend::databaseFile(const QStringList& aliasParams)
{
    return QDir(aliasParam(aliasParams, QStringLiteral("PATH"))).filePath(databaseFileName());
}

bool SqliteBackend::databaseExists(QSqlDatabase& connection, const QStringList& aliasParams) const
{
    const QFileInfo file(databaseFile(aliasParams));
    // With an empty PATH, QDir would stand for the current folder and a file there could be taken
    // for the alias's. A file of 0 bytes holds no tables, though SQLite would open it as an empty
    // database.
    if (aliasParam(aliasParams, QStringLiteral("PATH")).isEmpty() || !file.isFile() || file.size() == 0)
        return false;
    connection.setDatabaseName(file.filePath());
    // Read-only mode also keeps SQLite from creating the file if it vanishes after the test above.
    // The wait is written out here and equals kBusyTimeoutMs.
    connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!connection.open())
        return false;
    QSqlQuery q(connection);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(definitionsTable());
    return q.exec() && q.next();
}

QString SqliteBackend::databaseLocation(const QStringList& aliasParams) const
{
    return fileLocation(databaseFile(aliasParams));
}

// The declared type sets the column's affinity, which is a preference and not a check: a text that
// does not convert is still stored in a DOUBLE column.
QString SqliteBackend::columnType(const FieldDef& field) const
{
    switch (field.kind) {
    case FieldKind::Alpha:
        return QStringLiteral("VARCHAR(%1)").arg(field.size) + collate(Collation::Exact);
    case FieldKind::Memo:
        return QStringLiteral("TEXT") + collate(Collation::Exact);
    case FieldKind::Number:
    case FieldKind::Money:
        return QStringLiteral("DOUBLE");
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return QStringLiteral("INTEGER");
    case FieldKind::Logical:
        return QStringLiteral("BOOLEAN");
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp:
        return QStringLiteral("TEXT");
    case FieldKind::Blob:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QString SqliteBackend::collate(Collation collation) const
{
    return QStringLiteral(" COLLATE ") + QLatin1String(collationSqlName(collation));
}

Error SqliteBackend::translate(const QSqlError& error, const QString& sql) const
{
    Error e;
    e.sql = sql;
    const int native = error.nativeErrorCode().toInt();
    const int primary = native & 0xFF;
    // 1555 (primary key) and 2067 (unique) both have 19, SQLITE_CONSTRAINT, in their low byte. The
    // text test covers an error that carries just 19, so that a NOT NULL failure is not told as a
    // duplicate key.
    if (native == SQLITE_CONSTRAINT_PRIMARYKEY || native == SQLITE_CONSTRAINT_UNIQUE ||
        (primary == SQLITE_CONSTRAINT && error.databaseText().contains(QLatin1String("UNIQUE")))) {
        // The native code goes second because runReadOnly() looks for it in codes[1].
        e.codes = {static_cast<int>(ErrorCode::KeyViolation), native};
        e.message = QStringLiteral("Ya existe un registro con ese código");
        e.detail = error.databaseText();
        return e;
    }
    e = failureError(sqliteFailure(error), place(), error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                     sql);
    // This is 0 when the driver gave no code, even if sqliteFailure() found the kind from the
    // text.
    e.codes << native;
    return e;
}

void SqliteBackend::runReadOnly(Database& db, const std::function<void()>& read) const
{
    // The connection refuses every write while query_only is on, within a transaction as well.
    const auto setQueryOnly = [&db](bool on) {
        db.runCached(on ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("PRAGMA query_only = OFF")).finish();
    };
    const auto restoreAfterFailure = [&] {
        try {
            setQueryOnly(false);
        } catch (const DbError&) {
            // The failure being reported matters more.
        }
    };
    setQueryOnly(true);
    try {
        read();
    } catch (const DbError& e) {
        restoreAfterFailure();
        const QVector<int>& codes = e.error().codes;
        if (codes.size() > 1 && (codes[1] & 0xFF) == SQLITE_READONLY)
            throw DbError(ErrorCode::General, readOnlyRefusal(), e.error().sql);
        // The exception handled inside restoreAfterFailure() is over by now, so this rethrows the
        // one from read().
        throw;
    } catch (...) {
        restoreAfterFailure();
        throw;
    }
    // Outside the try: if switching off fails after a good read, the caller gets that error, as
    // the connection may still refuse writes.
    setQueryOnly(false);
}

void SqliteBackend::createTriggers(Database& db, const TableDef& def, const QStringList& trackedFields) const
{
    const QString table = tableKey(def.name);
    const QString quotedTable = quoteName(table);
    db.run(QStringLiteral("INSERT OR IGNORE INTO %1 (tabla, secuencia) VALUES (?, 0)").arg(quoteName(changesTable())),
           {table});
    static const char* events[] = {"INSERT", "UPDATE", "DELETE"};
    for (const char* event : events) {
        const QString name = quoteName(table + QStringLiteral("__cambio_") + QString::fromLatin1(event).toLower());
        // Row triggers: an UPDATE that touches 3 rows adds 3 to secuencia. Names and values are
        // quoted into the text because a trigger's body cannot hold bound parameters.
        db.run(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN "
                              "UPDATE %4 SET secuencia = secuencia + 1 WHERE tabla = %5; END")
                   .arg(name, QString::fromLatin1(event), quotedTable, quoteName(changesTable()), quoteText(table)));
    }
    // Each field's row is seeded before its triggers are made, because their WHEN compares with
    // it: without a row the subquery is NULL and the trigger does not fire. COALESCE gives an
    // empty table 0.
    for (const QString& field : trackedFields) {
        // A table that already has rows (an older database) starts from its highest value.
        db.run(QStringLiteral("INSERT OR IGNORE INTO %1 (tabla, campo, valor) SELECT ?, ?, COALESCE(MAX(%2), 0) FROM %3")
                   .arg(quoteName(highestTable()), quoteName(field), quotedTable),
               {table, field.toLower()});
        for (const char* event : {"INSERT", "UPDATE"}) {
            const QString name = quoteName(table + QStringLiteral("__maximo_") + field.toLower() +
                                           (QLatin1String(event) == QLatin1String("UPDATE") ? QStringLiteral("_cambio") : QString()));
            // The mark only rises: at 40, a new 42 sets it to 42, while 7 or NULL leaves it alone.
            // No trigger lowers it on DELETE.
            db.run(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 "
                                  "WHEN NEW.%4 > (SELECT valor FROM %5 WHERE tabla = %6 AND campo = %7) BEGIN "
                                  "UPDATE %5 SET valor = NEW.%4 WHERE tabla = %6 AND campo = %7; END")
                       .arg(name, QString::fromLatin1(event), quotedTable, quoteName(field), quoteName(highestTable()),
                            quoteText(table), quoteText(field.toLower())));
        }
    }
}

std::optional<qint64> SqliteBackend::dataVersion(Database& db) const
{
    // Moves when another connection commits.
    QSqlQuery version = db.run(QStringLiteral("PRAGMA data_version"));
    // The number has a meaning only against an earlier reading on the same connection, whose own
    // commits do not move it. -1 stands for no answer.
    return version.next() ? version.value(0).toLongLong() : -1;
}

std::unique_ptr<RecordLocks> SqliteBackend::makeLocks(Database& db, const SessionIdentity& identity) const
{
    return std::make_unique<RecordLocks>(db.folder(), identity);
}

std::unique_ptr<RowStatement> SqliteBackend::prepareRowStatement(Database& db, const QString& sql) const
{
    // The statement keeps a reference to this backend and the raw handle, so both must outlive it.
    return std::make_unique<SqliteRowStatement>(SqliteRowStatement::handleOf(db.connection()), *this, sql);
}

} // namespace engine

namespace engine {

// Damage met while checking is a result, not an error: it ends as Unfinished, with the problems
// found so far plus SQLite's message. Failures of another kind, such as a busy database, are
// thrown.
TableCheck SqliteBackend::checkTable(Database& db, const TableDef& def, bool structureOnly) const
{
    TableCheck check;
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    // The table's b-tree and those of its indexes only: the rest of the file is not this table's.
    const QString sql = QStringLiteral("PRAGMA %1(%2)")
                            .arg(structureOnly ? QStringLiteral("quick_check") : QStringLiteral("integrity_check"),
                                 quoteName(tableKey(def.name)));
    bool finished = q.exec(sql);
    while (finished && q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            check.problems << line;
    }
    // next() returns false both at the end of the rows and on a failure; lastError() tells them
    // apart.
    if (finished && q.lastError().isValid())
        finished = false;
    if (!finished) {
        if (sqliteFailure(q.lastError()) != Failure::Damaged)
            throw DbError(translate(q.lastError(), sql));
        check.outcome = TableCheck::Outcome::Unfinished;
        check.problems << q.lastError().databaseText();
        return check;
    }
    check.outcome = check.problems.isEmpty() ? TableCheck::Outcome::Sound : TableCheck::Outcome::Faults;
    return check;
}

QString SqliteBackend::ignoringDuplicates(const QString& insert) const
{
    // Swaps the first six characters without looking at them, so the text must begin with INSERT
    // itself: "INSERT INTO t" becomes "INSERT OR IGNORE INTO t".
    QString sql = insert;
    return sql.replace(0, 6, QStringLiteral("INSERT OR IGNORE"));
}

QString SqliteBackend::unfitValueCondition(const QString& column, const FieldDef& field) const
{
    // An empty condition means nothing to test for this kind. In a DOUBLE column "12,5" stays text
    // and is caught, while "12.5" became a number when it was stored.
    if (!isNumericKind(field.kind) && field.kind != FieldKind::Logical)
        return {};
    return QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(column);
}

StorageProperties SqliteBackend::storageProperties(Database& db) const
{
    const auto pragma = [&db](const char* name) {
        QSqlQuery q = db.run(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        // Without a row the null variant reads as 0 or as an empty text below.
        const QVariant value = q.next() ? q.value(0) : QVariant();
        q.finish();
        return value;
    };
    StorageProperties properties;
    properties.structureVersion = pragma("schema_version").toLongLong();
    properties.encoding = pragma("encoding").toString();
    properties.pageSize = pragma("page_size").toInt();
    return properties;
}

} // namespace engine
