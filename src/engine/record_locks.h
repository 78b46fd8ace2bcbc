#pragma once

#include "engine/cursor.h"
#include "engine/errors.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

struct sqlite3_stmt;

namespace engine {

// Who holds a record lock: the user, the machine and the process. A process number is given again
// once its process ends, so the process is also known by when it started and in which boot of the
// machine ("" where the system does not tell).
struct SessionIdentity {
    QString user;
    QString host;
    qint64 processId = 0;
    QString processStart;
    QString bootId;

    static SessionIdentity ofThisProcess(const QString& user = {});
};

// Record locks of one database, shared by every desktop that opens it. They live in a small
// database of their own beside the data, written outside any data transaction, so that another
// desktop sees a lock at once. Each holder is a session (one open database of one process) with a
// heartbeat; the locks of sessions whose process is gone (same machine: no process of that number
// started at that time in this boot) or whose heartbeat is too old (another machine) are removed
// when the database opens and when they stand in the way.
class RecordLocks {
public:
    static QString fileName() { return QStringLiteral("bloqueos.sqlite"); }
    // Desktops beat every 3 minutes; a session silent for 10 is taken as gone.
    static constexpr int kHeartbeatLimitSeconds = 600;

    RecordLocks(const QString& folder, const SessionIdentity& identity);
    virtual ~RecordLocks();
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;

    // Takes the lock of a row for this session; DbError 10241 when another session holds it.
    virtual void acquire(const QString& table, RowId row);
    virtual void release(const QString& table, RowId row);
    // A lock held to the end of the running transaction is let go as the transaction commits or
    // rolls back, just before the database ends it, so that a desktop waiting for the
    // transaction's rows finds their locks free as soon as it gets the rows. False when it could
    // not be let go yet (the transaction's own connection refuses it): it is asked again after.
    virtual bool releaseForTransaction(const QString& table, RowId row)
    {
        release(table, row);
        return true;
    }
    // True when another session holds the row's lock.
    virtual bool lockedByOther(const QString& table, RowId row);
    // Of `rows`, those whose lock another session holds, asked all at once (a session that is
    // gone included: taking the lock tells).
    virtual std::vector<RowId> lockedByOthers(const QString& table, const std::vector<RowId>& rows);
    // Of all the table's rows, those whose lock another session holds (a gone one included).
    virtual std::vector<RowId> lockedByOthers(const QString& table);
    // In place of taking and dropping the lock of each of `rows` (of every row of the table in the
    // second form): fails with 10241 when another session that still runs holds one of them; the
    // locks of sessions that are gone are removed on the way.
    void requireNoneLockedByOthers(const QString& table, const std::vector<RowId>& rows);
    void requireNoneLockedByOthers(const QString& table);
    // Marks this session alive.
    virtual void heartbeat();
    // Removes the locks of sessions that no longer run; the number of sessions removed.
    virtual int removeStale();
    // Sessions of other processes or connections that have the database open now.
    virtual int otherLiveSessions();
    const QString& sessionId() const { return m_sessionId; }

protected:
    // Locks kept by the database server itself: no file of their own.
    explicit RecordLocks(const SessionIdentity& identity);

private:
    struct Holder {
        QString host;
        qint64 processId = 0;
        QString processStart;
        QString bootId;
        QString heartbeat;
    };
    bool isStale(const Holder& holder) const;
    void removeSession(const QString& sessionId);
    QString holderOf(const QString& table, RowId row);
    void takeAndDrop(const QString& table, const std::vector<RowId>& rows);

    SessionIdentity m_identity;
    QString m_sessionId;
    QString m_connectionName;
    QSqlDatabase m_db;
    sqlite3_stmt* m_holderStatement = nullptr; // prepared once: asked for every row a long run deletes
    QHash<QString, int> m_held; // "table/row" -> times taken by this session
    // Why this session can take no lock: the locks file could not be written when it opened.
    std::optional<Error> m_cannotLock;
};

} // namespace engine
