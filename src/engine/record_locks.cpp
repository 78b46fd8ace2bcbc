/*
 * Keeps record locks in a SQLite file that the sessions working on a folder share. A session
 * registers itself in sesiones, and a lock is a row of bloqueos whose primary key, table and row,
 * admits a single owner. acquire() tries to insert that row and reads back who owns it, while
 * m_held counts repeated locks of the same record within the session. Sessions that ended without
 * removing themselves are recognised by isStale() and cleared by removeStale(). If the file cannot
 * be written, m_cannotLock keeps the reason and acquire() throws it.
 */
#include "engine/record_locks.h"

#include "engine/errors.h"
#include "engine/process_identity.h"
#include "engine/sqlite_backend.h"
#include "engine/sqlite_row_statement.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>

namespace engine {

namespace {

// Gives "alumnos/12" for row 12 of alumnos. Callers pass the table in lower case, so that one
// record has one key.
QString heldKey(const QString& table, RowId row) { return table + QLatin1Char('/') + QString::number(row); }

// Signal 0 sends nothing and only checks that the process exists; EPERM means it exists but
// belongs to another user. Numbers of 0 or less are refused first, because kill() takes them as
// groups of processes.
bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// In UTC, so heartbeats written in different time zones compare; isStale() reads this same ISO
// format back.
QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// A failure of the locks file: the office's text when it is one it can act on (a full disk...),
// else `what` with the database's text.
[[noreturn]] void failLocks(const QSqlError& error, const QString& file, const QString& what)
{
    const Failure failure = sqliteFailure(error);
    if (failure != Failure::Other)
        throw DbError(failureError(failure, fileLocation(file),
                                   error.databaseText().isEmpty() ? error.text() : error.databaseText()));
    throw DbError(ErrorCode::General, what.arg(error.text()));
}

} // namespace

// An empty user falls back to the USER variable. The start time and boot id go with the process
// number so that isStale() can tell a number given again from the same process.
SessionIdentity SessionIdentity::ofThisProcess(const QString& user)
{
    const qint64 pid = QCoreApplication::applicationPid();
    return SessionIdentity{user.isEmpty() ? qEnvironmentVariable("USER") : user, QSysInfo::machineHostName(), pid,
                           processStartTime(pid), currentBootId()};
}

namespace {
// Sessions of one process differ only by this number, in their ids and connection names. The
// increment is atomic, so threads never get the same value; no other memory depends on it, so
// relaxed order is enough.
int nextSerial()
{
    static QAtomicInteger<int> counter;
    return counter.fetchAndAddRelaxed(1);
}
} // namespace

// Opens no file: m_connectionName stays empty, which tells the destructor that there is nothing to
// clean up.
RecordLocks::RecordLocks(const SessionIdentity& identity) : m_identity(identity)
{
    m_sessionId = QStringLiteral("%1:%2:%3").arg(identity.host).arg(identity.processId).arg(nextSerial());
}

// The session's row is written before any lock can be taken, because removeStale() in another
// session deletes locks that have no session row.
RecordLocks::RecordLocks(const QString& folder, const SessionIdentity& identity) : m_identity(identity)
{
    const int serial = nextSerial();
    // Host, process number and serial make the id, as in "pc1:4242:0" for the first session of
    // process 4242 on pc1.
    m_sessionId = QStringLiteral("%1:%2:%3").arg(identity.host).arg(identity.processId).arg(serial);
    m_connectionName = QStringLiteral("bloqueos-%1").arg(serial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(QDir(folder).filePath(fileName()));
    // A statement that finds the file locked by another connection waits up to 10 seconds before
    // it fails.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    const QString cannotOpen = QStringLiteral("No se pueden abrir los bloqueos: %1");
    // Reading the data needs no lock: a file that cannot be written now (a full disk, a medium
    // that only reads) leaves the session without locks, and only taking one tells why.
    const auto writeFailed = [&](const QSqlError& error) {
        // These four kinds leave the session open without locks, with the reason kept in
        // m_cannotLock; any other failure throws out of the constructor.
        const Failure failure = sqliteFailure(error);
        if (failure != Failure::DiskFull && failure != Failure::ReadOnly && failure != Failure::CannotOpen &&
            failure != Failure::InputOutput)
            failLocks(error, m_db.databaseName(), cannotOpen);
        m_cannotLock = failureError(failure, fileLocation(m_db.databaseName()),
                                    error.databaseText().isEmpty() ? error.text() : error.databaseText());
    };
    if (!m_db.open()) {
        writeFailed(m_db.lastError());
        return;
    }
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Locks are passing state: after a crash the stale ones are removed anyway, so no sync.
    q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sesiones (sesion TEXT PRIMARY KEY, usuario TEXT, "
                               "maquina TEXT, proceso INTEGER, latido TEXT, inicio TEXT, arranque TEXT)"))) {
        writeFailed(q.lastError());
        return;
    }
    // A file of an earlier version lacks the columns that tell runs of a process number apart;
    // when two desktops add them at once, the second one's attempt fails harmlessly.
    for (const char* column : {"inicio", "arranque"})
        q.exec(QStringLiteral("ALTER TABLE sesiones ADD COLUMN %1 TEXT").arg(QLatin1String(column)));
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bloqueos (tabla TEXT, fila INTEGER, sesion TEXT, "
                               "PRIMARY KEY (tabla, fila))"))) {
        writeFailed(q.lastError());
        return;
    }
    // REPLACE lets the session register even if a row with the same id was left by an earlier
    // process that had the same number and serial.
    if (!q.prepare(QStringLiteral("INSERT OR REPLACE INTO sesiones (sesion, usuario, maquina, proceso, latido, inicio, "
                                  "arranque) VALUES (?, ?, ?, ?, ?, ?, ?)")))
        failLocks(q.lastError(), m_db.databaseName(), cannotOpen);
    q.addBindValue(m_sessionId);
    q.addBindValue(identity.user);
    q.addBindValue(identity.host);
    q.addBindValue(identity.processId);
    q.addBindValue(now());
    q.addBindValue(identity.processStart);
    q.addBindValue(identity.bootId);
    if (!q.exec()) {
        writeFailed(q.lastError());
        return;
    }
    removeStale();
}

RecordLocks::~RecordLocks()
{
    if (m_connectionName.isEmpty())
        return;
    // A session that could not write to the file may have no row there, so it does not try to
    // delete one.
    if (!m_cannotLock)
        removeSession(m_sessionId);
    // The statement must be finalized before the connection closes, since SQLite does not fully
    // close a connection with statements pending. Finalizing null does nothing.
    sqlite3_finalize(m_holderStatement);
    m_holderStatement = nullptr;
    m_db.close();
    // removeDatabase() expects no QSqlDatabase object still using the connection, so the member is
    // emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// The locks go first: if this stops halfway, the session's row is still there for a later
// removeStale() to find.
void RecordLocks::removeSession(const QString& sessionId)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM bloqueos WHERE sesion = ?"));
    q.addBindValue(sessionId);
    q.exec();
    q.prepare(QStringLiteral("DELETE FROM sesiones WHERE sesion = ?"));
    q.addBindValue(sessionId);
    q.exec();
}

// On this machine the process itself decides and the heartbeat is ignored; for another machine,
// whose processes cannot be seen, only the heartbeat counts.
bool RecordLocks::isStale(const Holder& holder) const
{
    if (holder.host == m_identity.host) {
        // What is not known (a session of an earlier version, a system that does not tell) is
        // taken as matching: only a clear difference makes a running number another process.
        const QString bootNow = currentBootId();
        // Checked before the process number, because after a restart that number may already
        // belong to something else.
        if (!holder.bootId.isEmpty() && !bootNow.isEmpty() && holder.bootId != bootNow)
            return true;
        if (!processRuns(holder.processId))
            return true;
        // If process 4242 was stored with start 1000 and the one running now started at 98000, the
        // number was given again and the session is gone.
        const QString startNow = processStartTime(holder.processId);
        return !holder.processStart.isEmpty() && !startNow.isEmpty() && holder.processStart != startNow;
    }
    const QDateTime beat = QDateTime::fromString(holder.heartbeat, Qt::ISODate);
    // A heartbeat that cannot be read counts as stale. One exactly at the limit, or ahead of this
    // machine's clock, still counts as live.
    return !beat.isValid() || beat.secsTo(QDateTime::currentDateTimeUtc()) > kHeartbeatLimitSeconds;
}

// Returns how many sessions it removed; acquire() uses the number to decide whether a second
// attempt is worth making.
int RecordLocks::removeStale()
{
    if (m_cannotLock)
        return 0;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT sesion, maquina, proceso, inicio, arranque, latido FROM sesiones"));
    QStringList stale;
    while (q.next()) {
        const QString id = q.value(0).toString();
        // Holder is filled by position, so the columns of the SELECT and the members of Holder
        // must keep matching orders.
        const Holder holder{q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString()};
        // Stale ids are only collected here and removed after finish(), so the tables are not
        // changed while the SELECT is still being read. The session never judges itself.
        if (id != m_sessionId && isStale(holder))
            stale << id;
    }
    q.finish();
    // Locks whose session row is missing belong to nobody.
    q.exec(QStringLiteral("DELETE FROM bloqueos WHERE sesion NOT IN (SELECT sesion FROM sesiones)"));
    for (const QString& id : stale)
        removeSession(id);
    return static_cast<int>(stale.size());
}

// Clears stale sessions first, so that the rows left to count, other than its own, are those taken
// as live.
int RecordLocks::otherLiveSessions()
{
    removeStale();
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM sesiones WHERE sesion <> ?"));
    q.addBindValue(m_sessionId);
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// Returns the session id that owns the lock, or "" when there is none. The table must come in
// lower case, as acquire() stores it.
QString RecordLocks::holderOf(const QString& table, RowId row)
{
    // Through SQLite's own interface on the driver's connection: a run that deletes thousands of
    // rows asks for each, and Qt's driver describing the result at every execution cost more than
    // the lookup itself. Unreadable counts as unlocked, as before.
    if (!m_holderStatement &&
        sqlite3_prepare_v3(SqliteRowStatement::handleOf(m_db), "SELECT sesion FROM bloqueos WHERE tabla = ? AND fila = ?",
                           -1, SQLITE_PREPARE_PERSISTENT, &m_holderStatement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_holderStatement);
        m_holderStatement = nullptr;
        return {};
    }
    const QByteArray key = table.toUtf8();
    // SQLITE_STATIC makes SQLite use the bytes of `key` without copying them, so `key` has to live
    // until the step is done.
    sqlite3_bind_text(m_holderStatement, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_holderStatement, 2, row);
    QString holder;
    if (sqlite3_step(m_holderStatement) == SQLITE_ROW)
        holder = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_holderStatement, 0)),
                                   sqlite3_column_bytes(m_holderStatement, 0));
    // The text is copied into `holder` before this, since the reset invalidates SQLite's pointer.
    // Without the reset the read would stay open and the next call could not bind new values.
    sqlite3_reset(m_holderStatement);
    return holder;
}

// Locks nest within a session: the first call writes the row, later ones only raise the count, and
// each needs its own release().
void RecordLocks::acquire(const QString& table, RowId row)
{
    if (m_cannotLock)
        throw DbError(*m_cannotLock);
    const QString key = heldKey(table.toLower(), row);
    auto held = m_held.find(key);
    if (held != m_held.end()) {
        ++*held;
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO bloqueos (tabla, fila, sesion) VALUES (?, ?, ?)"));
        q.addBindValue(table.toLower());
        q.addBindValue(row);
        q.addBindValue(m_sessionId);
        if (!q.exec())
            failLocks(q.lastError(), m_db.databaseName(),
                      QStringLiteral("No se puede bloquear el registro: %1"));
        // INSERT OR IGNORE succeeds even when another session has the row, so the owner is read
        // back to learn who won.
        const QString holder = holderOf(table.toLower(), row);
        if (holder == m_sessionId) {
            m_held.insert(key, 1);
            return;
        }
        // Tries once more only if a stale session was removed. If A holds row 12 and its process
        // has ended, B's first insert is ignored, A is cleared, and the second insert succeeds.
        if (attempt == 0 && removeStale() > 0)
            continue;
        break;
    }
    throw DbError(ErrorCode::RecordLocked, QStringLiteral("Registro bloqueado por otro usuario"));
}

// Does nothing for a record this session does not hold. After two acquires the first release
// lowers the count to 1 and keeps the row; the second deletes it.
void RecordLocks::release(const QString& table, RowId row)
{
    const QString key = heldKey(table.toLower(), row);
    auto held = m_held.find(key);
    if (held == m_held.end())
        return;
    if (--*held > 0)
        return;
    m_held.erase(held);
    QSqlQuery q(m_db);
    // The session is part of the condition, so a release cannot delete a lock that belongs to
    // someone else.
    q.prepare(QStringLiteral("DELETE FROM bloqueos WHERE tabla = ? AND fila = ? AND sesion = ?"));
    q.addBindValue(table.toLower());
    q.addBindValue(row);
    q.addBindValue(m_sessionId);
    q.exec();
}

// Reports what the file says without checking that the owner still runs: a gone session's lock
// counts until removeStale() clears it.
bool RecordLocks::lockedByOther(const QString& table, RowId row)
{
    const QString holder = holderOf(table.toLower(), row);
    return !holder.isEmpty() && holder != m_sessionId;
}

std::vector<RowId> RecordLocks::lockedByOthers(const QString& table)
{
    QSqlQuery q(m_db);
    // The rows are read once from first to last, so Qt need not keep those already passed.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT fila FROM bloqueos WHERE tabla = ? AND sesion <> ?"));
    q.addBindValue(table.toLower());
    q.addBindValue(m_sessionId);
    q.exec();
    std::vector<RowId> locked;
    while (q.next())
        locked.push_back(q.value(0).toLongLong());
    return locked;
}

// One query fetches the table's foreign locks and a set filters `rows`, instead of one lookup per
// row. The result keeps the order of `rows`.
std::vector<RowId> RecordLocks::lockedByOthers(const QString& table, const std::vector<RowId>& rows)
{
    const std::vector<RowId> all = lockedByOthers(table);
    if (all.empty())
        return {};
    const QSet<RowId> held(all.begin(), all.end());
    std::vector<RowId> locked;
    for (RowId row : rows)
        if (held.contains(row))
            locked.push_back(row);
    return locked;
}

void RecordLocks::takeAndDrop(const QString& table, const std::vector<RowId>& rows)
{
    // Taking the lock clears a gone session's lock and fails (10241) on a live one.
    for (RowId row : rows) {
        // Each lock is released before the next is tried, so a throw partway leaves none of them
        // behind.
        acquire(table, row);
        release(table, row);
    }
}

// Only rows that show another session's lock are tried, so unlocked rows cost no writes. Returning
// normally means that the locks found were stale or already released.
void RecordLocks::requireNoneLockedByOthers(const QString& table, const std::vector<RowId>& rows)
{
    takeAndDrop(table, lockedByOthers(table, rows));
}

void RecordLocks::requireNoneLockedByOthers(const QString& table)
{
    takeAndDrop(table, lockedByOthers(table));
}

// Other machines judge this session by this time alone, so it must be called more often than
// kHeartbeatLimitSeconds; otherwise they take the session as gone and delete its locks.
void RecordLocks::heartbeat()
{
    if (m_cannotLock)
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE sesiones SET latido = ? WHERE sesion = ?"));
    q.addBindValue(now());
    q.addBindValue(m_sessionId);
    q.exec();
}

} // namespace engine
