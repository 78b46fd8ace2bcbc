// Record locks between sessions: two connections of this process, and a second process.

#include "engine_fixture.h"

#include "engine/postgres_backend.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

namespace enginetest {
namespace {

// The tests set two sessions against each other and expect error 10241 wherever one asks for a row
// the other holds. Locks go with an edit, or are taken directly through locks(). Some tests apply
// to a single kind of backend and skip themselves on the other.
class RecordLocks : public EngineTest {
protected:
    void SetUp() override { createStudents(); }

    // The same table opened through another connection: another desktop.
    std::pair<std::unique_ptr<engine::Database>, std::unique_ptr<engine::Table>> otherDesktop() {
        auto connection = connect();
        auto table = std::make_unique<engine::Table>(*connection, "alumnos.db");
        table->open();
        // The connection comes first because a pair destroys its members in reverse: the table,
        // which refers to the connection, has to go before it. Callers must keep both for as long
        // as they use the table.
        return {std::move(connection), std::move(table)};
    }
};

TEST_F(RecordLocks, AnEditedRowIsLockedForOtherSessionsUntilPostOrCancel) {
    auto mine = openTable();
    auto [connection, theirs] = otherDesktop();
    ASSERT_TRUE(mine->findKey({40}));
    ASSERT_TRUE(theirs->findKey({40}));

    mine->edit();
    EXPECT_EQ(errorCodeOf([&] { theirs->edit(); }), 10241);
    // A refused edit leaves the cursor browsing, so it can move on without a cancel.
    EXPECT_EQ(theirs->state(), engine::Cursor::State::Browse);
    EXPECT_EQ(errorCodeOf([&] { theirs->deleteRecord(); }), 10241);
    EXPECT_EQ(theirs->recordCount(), 12);
    theirs->next(); // another row is free
    EXPECT_EQ(errorCodeOf([&] { theirs->edit(); }), 0);
    // Gives up the neighbouring row before going back to row 40, where both cursors meet again.
    theirs->cancel();
    theirs->prior();

    mine->field("Cuota").setValue(60);
    mine->post();
    theirs->edit();
    // This cursor had read row 40 before the other session posted 60, so an edit on the values it
    // already had would show the old amount.
    EXPECT_DOUBLE_EQ(theirs->field("Cuota").asFloat(), 60.0); // edit reads the row again
    // The roles are now reversed: the session that was refused holds the row, and cancel frees it
    // just as post did.
    EXPECT_EQ(errorCodeOf([&] { mine->edit(); }), 10241);
    theirs->cancel();
    EXPECT_EQ(errorCodeOf([&] { mine->edit(); }), 0);
    mine->cancel();
}

TEST_F(RecordLocks, TheEditErrorEventSeesTheLockedRecord) {
    auto mine = openTable();
    auto [connection, theirs] = otherDesktop();
    // Neither cursor has moved since opening, so both stand on the same first row.
    mine->edit();
    QString seen;
    // The handler gets the error before the caller does. Its answer, Abort, makes edit throw
    // engine::Abort in place of the DbError.
    theirs->events.onEditError = [&](engine::Table &, const DbError &e) {
        seen = e.error().message;
        return engine::ErrorAction::Abort;
    };
    EXPECT_THROW(theirs->edit(), engine::Abort);
    EXPECT_EQ(seen, "Registro bloqueado por otro usuario");
}

// Two table names whose 32-bit lock keys on a schema are the same (a search of some 80000 names).
std::pair<QString, QString> namesSharingA32BitKey(const QString &schema) {
    // Maps each key to the number of the name that gave it, so the first key met twice yields both
    // names. Among 2^32 keys a repeat is to be expected after about 1.25 times 65536 names, some
    // 82000; the 262144 reserved places spare rehashing on the way.
    QHash<qint32, int> seen;
    seen.reserve(1 << 18);
    // The key is computed from schema and table together, so the pair found holds just for the
    // schema passed in.
    const QString prefix = schema + QStringLiteral(".t");
    for (int i = 0;; ++i) {
        const qint32 key = engine::PostgresBackend::lockKey(prefix + QString::number(i));
        const auto found = seen.constFind(key);
        if (found != seen.constEnd())
            return {QStringLiteral("t%1").arg(*found), QStringLiteral("t%1").arg(i)};
        seen.insert(key, i);
    }
}

TEST_F(RecordLocks, EveryRowOfEveryTableHasALockOfItsOwn) {
    // The conversion comes before the shift, since shifting a plain int by 32 is undefined. Adding
    // this value keeps the low 32 bits: 5 and 4294967301 would be one row to a lock that cut the
    // number short.
    const engine::RowId beyond32Bits = engine::RowId(1) << 32;
    // The costly search is made just where 32-bit keys exist; elsewhere two ordinary names do.
    const auto [table, twin] = onPostgres() ? namesSharingA32BitKey(m_schema) : std::pair<QString, QString>("t0", "t1");
    struct Case {
        QString heldTable;
        engine::RowId heldRow;
        QString askedTable;
        engine::RowId askedRow;
        bool sameLock;
    };
    // Table names differing in case share a lock. Row 5 must stay apart from rows that differ from
    // it in bit 32 or bit 52 alone, and from row 5 of another table, even one whose 32-bit key is
    // equal.
    const Case cases[] = {
        {"alumnos", 5, "alumnos", 5, true},
        {"alumnos", 5, "ALUMNOS", 5, true},
        {"alumnos", 5 + beyond32Bits, "alumnos", 5 + beyond32Bits, true},
        {"alumnos", 5, "alumnos", 5 + beyond32Bits, false},
        {"alumnos", 5 + beyond32Bits, "alumnos", 5, false},
        {"alumnos", 5, "alumnos", 5 + (beyond32Bits << 20), false},
        {"alumnos", 5, "profesores", 5, false},
        {table, 5, twin, 5, false},
    };
    auto theirs = connect();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 and %3/%4").arg(c.heldTable).arg(c.heldRow).arg(c.askedTable).arg(c.askedRow)
                         .toStdString());
        db().locks().acquire(c.heldTable, c.heldRow);
        // Asking and acquiring have to agree: what lockedByOther reports must be what acquire then
        // meets.
        EXPECT_EQ(theirs->locks().lockedByOther(c.askedTable, c.askedRow), c.sameLock);
        EXPECT_EQ(errorCodeOf([&] { theirs->locks().acquire(c.askedTable, c.askedRow); }), c.sameLock ? 10241 : 0);
        // Runs whether acquire succeeded or not, so that a lock taken in this case does not reach
        // the next.
        theirs->locks().release(c.askedTable, c.askedRow);
        db().locks().release(c.heldTable, c.heldRow);
    }
}

TEST_F(RecordLocks, ALockOfADeadProcessIsRemoved) {
    auto mine = openTable();
    ASSERT_TRUE(mine->findKey({70}));
    const QString row = QString::number(mine->bookmark().id);

    QProcess holder;
    // The second process gets the table, the row number as text and the parameters of the same
    // database.
    holder.start(LOCK_HOLDER, QStringList{"alumnos", row} + aliasParams());
    // Waits up to ten seconds for the holder's word that it has the lock. Without this the edit
    // below could come first and succeed.
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "bloqueado");

    EXPECT_EQ(errorCodeOf([&] { mine->edit(); }), 10241);
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    // SIGKILL gives the holder no chance to release anything. A killed child keeps its process
    // number until it has been waited for, so the checks must come after this.
    ASSERT_TRUE(holder.waitForFinished(10000));

    // A desktop opening the database now finds no lock of the dead process.
    auto later = connect();
    EXPECT_FALSE(later->locks().lockedByOther("alumnos", mine->bookmark().id));
    // And the session that was refused can edit at once.
    EXPECT_EQ(errorCodeOf([&] { mine->edit(); }), 0);
    mine->cancel();
}

TEST_F(RecordLocks, AProcessNumberHoldsALockOnlyForTheRunThatTookIt) {
    if (onPostgres())
        GTEST_SKIP() << "the server itself drops the locks of a connection that ends";
    const engine::SessionIdentity me = engine::SessionIdentity::ofThisProcess();
    // The cases below change one of these two values at a time, which would prove little if this
    // process had none to compare with.
    ASSERT_FALSE(me.processStart.isEmpty());
    ASSERT_FALSE(me.bootId.isEmpty());
    // Every holder below has the number of this running process.
    const auto like = [&](QString engine::SessionIdentity::*member, const QString &value) {
        engine::SessionIdentity identity = me;
        identity.*member = value;
        return identity;
    };
    engine::SessionIdentity unknownRun = me; // as an earlier version recorded it
    unknownRun.processStart.clear();
    unknownRun.bootId.clear();
    struct Case {
        const char *holder;
        engine::SessionIdentity identity;
        bool blocks;
    };
    // The process number is alive in all four cases, so it cannot decide alone. A different start
    // or boot shows that the holder's run has ended, and its lock no longer blocks. Where neither
    // was recorded nothing disproves the holder, so the lock stands.
    const Case cases[] = {
        {"this very run", me, true},
        {"a run of this number that started earlier", like(&engine::SessionIdentity::processStart, "1"), false},
        {"a run of an earlier boot", like(&engine::SessionIdentity::bootId, "00000000-0000-0000-0000-000000000000"),
         false},
        {"a run that recorded neither", unknownRun, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.holder);
        engine::RecordLocks holder(m_folder.path(), c.identity);
        holder.acquire("alumnos", 7);
        // A second RecordLocks on the same folder is a session of its own, even with an equal
        // identity.
        engine::RecordLocks mine(m_folder.path(), me);
        EXPECT_EQ(mine.lockedByOther("alumnos", 7), c.blocks);
        EXPECT_EQ(errorCodeOf([&] { mine.acquire("alumnos", 7); }), c.blocks ? 10241 : 0);
        mine.release("alumnos", 7);
    }
}

TEST_F(RecordLocks, ALockFileWithoutTheRunOfEachProcessStillServes) {
    if (onPostgres())
        GTEST_SKIP() << "no lock file on a server";
    // A folder of its own, so that the lock file written below is the one RecordLocks finds there.
    TempFolder folder;
    {
        // The block ends the connection object and its query before removeDatabase, which Qt
        // requires to be called with neither in use.
        auto old = QSqlDatabase::addDatabase("QSQLITE", "bloqueos-anteriores");
        old.setDatabaseName(QDir(folder.path()).filePath(engine::RecordLocks::fileName()));
        ASSERT_TRUE(old.open());
        QSqlQuery q(old);
        // This session table has the process number but no columns for the start of the run or the
        // boot.
        ASSERT_TRUE(q.exec("CREATE TABLE sesiones (sesion TEXT PRIMARY KEY, usuario TEXT, maquina TEXT, "
                           "proceso INTEGER, latido TEXT)"));
        ASSERT_TRUE(q.exec("CREATE TABLE bloqueos (tabla TEXT, fila INTEGER, sesion TEXT, PRIMARY KEY (tabla, fila))"));
        old.close();
    }
    QSqlDatabase::removeDatabase("bloqueos-anteriores");
    const auto me = engine::SessionIdentity::ofThisProcess();
    // Two sessions with one identity work on the old file; the second being refused shows that
    // locks are both written to it and read from it.
    engine::RecordLocks first(folder.path(), me);
    first.acquire("alumnos", 7);
    engine::RecordLocks second(folder.path(), me);
    EXPECT_EQ(errorCodeOf([&] { second.acquire("alumnos", 7); }), 10241);
}

TEST_F(RecordLocks, ACounterRowLockedForWriteWaitsForTheHoldersCommitOnAServer) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite takes write transactions in turn by itself";
    auto mine = openTable();
    ASSERT_TRUE(mine->findKey({40}));
    const engine::RowId row = mine->bookmark().id;
    auto theirs = connect();
    // The holder below is in this same thread, so a wait without a limit would never end. After
    // 300 ms the server gives up and the wait turns into an error.
    theirs->run("SET lock_timeout = '300ms'");

    // The row lock lasts as long as this transaction, so the guard stays open until the commit
    // further down.
    engine::TransactionGuard holding(db());
    db().lockRowForWrite("alumnos", row);
    {
        // A wait that outlasts the timeout says that another desktop is writing.
        engine::TransactionGuard waiting(*theirs);
        try {
            theirs->lockRowForWrite("alumnos", row);
            ADD_FAILURE() << "the row was not held";
        } catch (const engine::DbError& e) {
            EXPECT_TRUE(e.error().message.contains("está grabando")) << e.error().message.toStdString();
        }
    }
    holding.commit();
    // A new transaction is needed: after an error PostgreSQL refuses further statements until the
    // failed one has ended, which the inner block saw to.
    engine::TransactionGuard after(*theirs);
    EXPECT_EQ(errorCodeOf([&] { theirs->lockRowForWrite("alumnos", row); }), 0);
}

// A disk that takes nothing more (here: no file of the process may grow) still lets another desktop
// open the data and read it; only taking a lock tells why it cannot, naming the locks file.
TEST_F(RecordLocks, ADiskThatTakesNothingMoreStillLetsTheDataBeRead) {
    if (onPostgres())
        GTEST_SKIP() << "the locks of a server are its own";
    ASSERT_EQ(openTable()->recordCount(), 12); // this desktop's files are made and open
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error the engine can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Lowers the soft limit to 1024 bytes and keeps the hard one, because an ordinary process
    // cannot raise a hard limit again.
    const rlimit full{1024, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // Both settings hold for the whole process, so they are put back even when an ASSERT leaves
    // early. Declared before the second connection, the guard runs after that has closed.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    });

    // Declared outside the macro, whose statement runs in a block of its own, so that the
    // connection outlives it.
    std::unique_ptr<engine::Database> other;
    ASSERT_NO_THROW(other = connect());
    engine::Table theirs(*other, "alumnos.db");
    theirs.open();
    EXPECT_EQ(theirs.recordCount(), 12);
    ASSERT_TRUE(theirs.findKey({40}));
    // Caught by hand because the message is checked here, not the code.
    try {
        theirs.edit();
        ADD_FAILURE() << "a lock was taken";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.error().message.contains(m_folder.filePath("bloqueos.sqlite"))) << e.error().message.toStdString();
    }
}

} // namespace
} // namespace enginetest
