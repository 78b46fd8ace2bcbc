// Two desktops writing the same rows: inside a transaction an edit takes the row for writing and
// holds its record lock to the end, so that what it read is what it writes over; a transaction
// that would write waits for the other desktop's instead of being refused, and the wait is told.

#include "engine_fixture.h"

#include "engine/sqlite_backend.h"
#include "engine/write_wait.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace enginetest {
namespace {

// Puts two connections on the same data and lets one hold a row, or the whole write lock, while
// the other tries to edit or to start a transaction. The tests then look at the error or the wait
// that follows, and at the value read once the holder has ended. Row locking within a transaction
// is tested on either backend; the two waiting tests skip themselves where the backend waits at
// another point: PostgreSQL on the row, SQLite at the start of the transaction.
class WritesInTurn : public EngineTest {
protected:
    void SetUp() override { createStudents(); }

    // Uses EXPECT because the function returns a value: a missing code is reported, but the open
    // table is still handed back.
    std::unique_ptr<engine::Table> studentOf(engine::Database &database, int codigo) {
        auto table = std::make_unique<engine::Table>(database, "alumnos.db");
        table->open();
        EXPECT_TRUE(table->findKey({codigo}));
        return table;
    }
};

TEST_F(WritesInTurn, ARowEditedInATransactionStaysLockedUntilItEnds) {
    auto other = connect();
    auto theirs = studentOf(*other, 40);
    // The second round builds on the first: Peón's fee goes from 50 to 51 with the commit, then
    // the rollback round writes 52 and must find 51 again.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto mine = studentOf(db(), 40);
        const double before = mine->field("Cuota").asFloat();
        db().startTransaction();
        mine->edit();
        mine->field("Cuota").setValue(before + 1);
        mine->post();
        EXPECT_EQ(errorCodeOf([&] { theirs->edit(); }), 10241) << "posted, but the transaction runs";
        commit ? db().commit() : db().rollback();
        theirs->edit();
        EXPECT_DOUBLE_EQ(theirs->field("Cuota").asFloat(), commit ? before + 1 : before);
        // Gives up the lock this edit took, so that `mine` can edit the row in the next round.
        theirs->cancel();
    }
}

TEST_F(WritesInTurn, OnAServerAnEditWaitsForTheTransactionThatHoldsTheRow) {
    if (!onPostgres())
        GTEST_SKIP() << "on SQLite a writing transaction waits at its start";
    auto other = connect();
    auto theirs = studentOf(*other, 40);
    engine::TransactionGuard theirTransaction(*other);
    theirs->edit();
    theirs->field("Cuota").setValue(77);
    theirs->post();

    // By default PostgreSQL waits for a row lock without limit, which would hang the test, as the
    // holder commits only further down in this same thread.
    db().run("SET lock_timeout = '300ms'");
    auto mine = studentOf(db(), 40);
    {
        engine::TransactionGuard waiting(db());
        try {
            mine->edit();
            ADD_FAILURE() << "the edit did not wait for the row";
        } catch (const engine::DbError &e) {
            EXPECT_TRUE(e.error().message.contains("está grabando")) << e.error().message.toStdString();
        }
    }
    theirTransaction.commit();
    // A new transaction is needed, since PostgreSQL refuses further statements in one where a
    // statement has failed; the `waiting` guard has already rolled that one back.
    engine::TransactionGuard after(db());
    mine->edit();
    EXPECT_DOUBLE_EQ(mine->field("Cuota").asFloat(), 77) << "the edit reads what the other desktop committed";
    mine->cancel();
}

TEST_F(WritesInTurn, OnSqliteATransactionWaitsForAnotherWriterAndTellsTheWaitAfterASecond) {
    if (onPostgres())
        GTEST_SKIP() << "a server transaction waits on the rows it takes";
    QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "otro-escritor");
    // Qt wants no query or connection object left in use when a connection is removed. Hence the
    // inner block, which ends the query, and the reset of `writer` as the last statement, before
    // this guard runs.
    const auto remove = qScopeGuard([] { QSqlDatabase::removeDatabase("otro-escritor"); });
    {
        writer.setDatabaseName(engine::SqliteBackend::databaseFile(aliasParams()));
        ASSERT_TRUE(writer.open());
        QSqlQuery holding(writer);
        // Takes SQLite's write lock at once, without writing a row.
        ASSERT_TRUE(holding.exec("BEGIN IMMEDIATE"));

        QStringList told;
        // Called while startTransaction() below is still waiting. Committing the other writer from
        // here is what lets that wait end.
        engine::setWriteWaitListener([&](engine::WaitStage stage, const QString &place) {
            told << (stage == engine::WaitStage::Started ? "empieza" : stage == engine::WaitStage::Ended ? "termina" : "sigue");
            EXPECT_TRUE(place.contains("datos.sqlite")) << place.toStdString();
            if (stage == engine::WaitStage::Started)
                QSqlQuery(writer).exec("COMMIT"); // the other desktop ends its write
        });
        // The listener refers to `told` by reference; declared after it, this guard runs first and
        // removes the listener while `told` still exists.
        const auto quiet = qScopeGuard([] { engine::setWriteWaitListener({}); });
        QElapsedTimer waited;
        waited.start();
        db().startTransaction();
        // The other writer commits only when the wait is told, which happens after a second, so
        // the start cannot return sooner.
        EXPECT_GE(waited.elapsed(), 1000);
        EXPECT_EQ(told, (QStringList{"empieza", "termina"}));
        auto mine = studentOf(db(), 40);
        mine->edit();
        mine->field("Cuota").setValue(5);
        mine->post();
        db().commit();
        writer.close();
    }
    writer = QSqlDatabase();
}

} // namespace
} // namespace enginetest
