// Transactions: what cursors of this connection and of a second connection see; change numbers.

#include "engine_fixture.h"

#include <QSqlQuery>

#include <functional>

namespace enginetest {
namespace {

// Makes changes to one sample table inside and outside transactions, and checks which rows and
// which change numbers each cursor and connection sees afterwards. SetUp creates the students
// before each test, so the expected lists are sampleCodes() plus the codes that test should have
// kept. Writes go through open cursors and are read back in two ways: by refreshing or moving
// cursors that were already open, and by codesIn, which opens a fresh one. Given db(), codesIn
// shows what the writing connection sees; given a new connect(), it shows what was really
// committed.
class Transactions : public EngineTest {
protected:
    void SetUp() override { createStudents(); }

    // Codes of the students through a cursor opened now on `database`.
    static QStringList codesIn(engine::Database &database) {
        // The cursor is opened inside the call, so it brings no position or rows from the test's
        // own tables. No index name is set, so the codes come in code order, the order
        // sampleCodes() must match.
        engine::Table table(database, "alumnos.db");
        table.open();
        return walk(table, "Codigo");
    }
    // The sample codes, plus `added`.
    static QStringList sampleCodes(const QStringList &added = {}) {
        QStringList codes;
        for (const Student &s : sampleStudents())
            codes << QString::number(s.codigo);
        // Added codes go at the end and the lists are compared in order, so callers must pass
        // codes above the sample's highest, 120, in rising order.
        return codes + added;
    }
};

TEST_F(Transactions, RolledBackChangesLeaveNothingVisible) {
    // The two cursors differ in order on purpose: this one is on INOMBRE, so its findKey takes
    // names, while the watcher keeps the default order and its findKey takes codes.
    auto table = openTable("alumnos.db", "INOMBRE");
    auto watcher = openTable();
    table->findKey({"Carlos"});

    db().startTransaction();
    EXPECT_TRUE(db().inTransaction());
    appendRow(*table, {{"Codigo", 130}, {"Nombre", "Temporal"}});
    ASSERT_TRUE(table->findKey({"Beatriz"}));
    table->edit();
    table->field("Curso").setValue("9Z");
    table->post();
    ASSERT_TRUE(table->findKey({"Ciro"}));
    table->deleteRecord();
    watcher->refresh();
    // One row added and one deleted leave 12 again, so the count alone would not show that the
    // watcher sees the changes; the lookup of 130 does.
    EXPECT_EQ(watcher->recordCount(), 12) << "another cursor of the process sees the running transaction";
    EXPECT_EQ(watcher->lookup({"Codigo"}, {130}, "Nombre").toString(), "Temporal");

    // Puts the watcher on a row that the rollback is about to remove, so that the next() below has
    // to move on from a row that no longer exists.
    ASSERT_TRUE(watcher->findKey({130}));

    db().rollback();
    EXPECT_FALSE(db().inTransaction());
    watcher->next();
    EXPECT_NE(watcher->field("Codigo").asInteger(), 130);
    // Both the cursor that wrote and the one that only watched must be back to the sample: 130
    // gone, Beatriz (80) in 2A again after the undone 9Z, and Ciro (100) present after the undone
    // delete.
    for (engine::Table *cursor : {table.get(), watcher.get()}) {
        cursor->first();
        EXPECT_EQ(cursor->recordCount(), 12);
        EXPECT_TRUE(cursor->lookup({"Codigo"}, {130}, "Nombre").isNull());
        EXPECT_EQ(cursor->lookup({"Codigo"}, {80}, "Curso").toString(), "2A");
        EXPECT_EQ(cursor->lookup({"Codigo"}, {100}, "Nombre").toString(), "Ciro");
        EXPECT_FALSE(cursor->locate("Nombre", "Temporal"));
    }
    EXPECT_EQ(codesIn(db()), sampleCodes());
    EXPECT_EQ(codesIn(*connect()), sampleCodes());
}

TEST_F(Transactions, SecondConnectionSeesOnlyCommittedRows) {
    auto second = connect();
    engine::Table remote(*second, "alumnos.db");
    remote.open();

    db().startTransaction();
    auto table = openTable();
    appendRow(*table, {{"Codigo", 130}, {"Nombre", "Nueva"}});
    // The refresh reads the table again while the insert is still uncommitted, so 12 here means
    // the other connection is kept from the new row, not that it has failed to look.
    remote.refresh();
    EXPECT_EQ(remote.recordCount(), 12);
    EXPECT_TRUE(remote.lookup({"Codigo"}, {130}, "Nombre").isNull());
    db().commit();

    remote.refresh();
    EXPECT_EQ(remote.recordCount(), 13);
    EXPECT_EQ(remote.lookup({"Codigo"}, {130}, "Nombre").toString(), "Nueva");
    EXPECT_EQ(codesIn(*connect()), sampleCodes({"130"}));
}

TEST_F(Transactions, RefreshShowsWhatAnotherConnectionChanged) {
    auto second = connect();
    engine::Table remote(*second, "alumnos.db");
    // The order decides where the cursor lands once its row is deleted: after Carlos comes Cesar
    // by name, but Nuñez (20) by code.
    remote.setIndexName("INOMBRE");
    remote.open();
    ASSERT_TRUE(remote.findKey({"Carlos"}));
    ASSERT_EQ(remote.field("Curso").asString(), "2A");

    auto table = openTable();
    // Code 10 is Carlos, the very row the remote cursor stands on. No transaction is running, so
    // the post and the delete below reach the other connection without a commit.
    ASSERT_TRUE(table->findKey({10}));
    table->edit();
    table->field("Curso").setValue("9Z");
    table->post();
    remote.refresh();
    EXPECT_EQ(remote.field("Nombre").asString(), "Carlos");
    EXPECT_EQ(remote.field("Curso").asString(), "9Z");

    table->deleteRecord();
    remote.refresh();
    // With its own row gone, the refreshed cursor stands on the next one in name order instead of
    // keeping the old values.
    EXPECT_EQ(remote.field("Nombre").asString(), "Cesar");
    EXPECT_EQ(remote.recordCount(), 11);
}

TEST_F(Transactions, GuardRollsBackUnlessCommitted) {
    auto table = openTable();
    {
        // The block is what ends the guard: its destructor runs at the closing brace and, as
        // commit() was not called, rolls the insert back.
        engine::TransactionGuard guard(db());
        appendRow(*table, {{"Codigo", 130}, {"Nombre", "Descartada"}});
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(codesIn(db()), sampleCodes());
    {
        engine::TransactionGuard guard(db());
        appendRow(*table, {{"Codigo", 140}, {"Nombre", "Guardada"}});
        // After this call the guard's destructor has nothing left to undo; the check through a new
        // connection would miss 140 if it still rolled back.
        guard.commit();
    }
    EXPECT_EQ(codesIn(*connect()), sampleCodes({"140"}));
}

TEST_F(Transactions, NestedStartIsASavepoint) {
    auto table = openTable();
    db().startTransaction();
    appendRow(*table, {{"Codigo", 130}, {"Nombre", "Exterior"}});
    // A start inside a running transaction only marks a point in it, so the next rollback returns
    // to this point: 140 goes, 130 stays, and the transaction is still open.
    db().startTransaction();
    appendRow(*table, {{"Codigo", 140}, {"Nombre", "Interior"}});
    db().rollback();
    EXPECT_TRUE(db().inTransaction());
    // Moves the cursor off the row 140 it had just appended, which the rollback has removed.
    table->first();
    EXPECT_EQ(table->lookup({"Codigo"}, {130}, "Nombre").toString(), "Exterior");
    EXPECT_TRUE(table->lookup({"Codigo"}, {140}, "Nombre").isNull());
    db().commit();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(codesIn(*connect()), sampleCodes({"130"}));

    // The reverse case: the inner level is committed and the outer one rolled back. Both 150 and
    // 160 must go, leaving only the 130 committed earlier.
    db().startTransaction();
    appendRow(*table, {{"Codigo", 150}, {"Nombre", "Exterior 2"}});
    db().startTransaction();
    appendRow(*table, {{"Codigo", 160}, {"Nombre", "Interior 2"}});
    db().commit();
    db().rollback(); // the outer rollback undoes the committed savepoint too
    EXPECT_EQ(codesIn(db()), sampleCodes({"130"}));
}

// Edit starts from the row as it stands now, also for a row this cursor has just written: after
// its own posts, after a rolled-back savepoint (even when another write has since brought the
// table's change number back to where the undone post had left it) and after another connection.
TEST_F(Transactions, EditingARowAgainStartsFromWhatItHoldsNow) {
    auto table = openTable();
    auto other = openTable();
    // Each call finds the row again and runs a full edit and post, with `change` called between
    // them so that it can also check what the edit started from. A failed ASSERT_TRUE leaves only
    // this lambda, not the test.
    const auto editing = [](engine::Table &t, const std::function<void()> &change) {
        ASSERT_TRUE(t.findKey({80}));
        t.edit();
        change();
        t.post();
    };
    // Opens an edit just to read the values it starts from, then cancels, so nothing is written
    // and no change is counted. Alta and Activo are checked as well, because an edit could start
    // with the right fee and still have lost other fields. It returns a value, so it can use
    // EXPECT but not ASSERT.
    const auto cuotaAlEditar = [&] {
        EXPECT_TRUE(table->findKey({80}));
        table->edit();
        const double cuota = table->field("Cuota").asFloat();
        EXPECT_EQ(table->field("Alta").asDate(), QDate(2023, 9, 1));
        EXPECT_TRUE(table->field("Activo").asBoolean());
        table->cancel();
        return cuota;
    };

    db().startTransaction();
    // Beatriz pays 45 in the sample: the first pass must find 45 and write 46, the second must
    // find 46 and write 47.
    for (double cuota : {46.0, 47.0})
        editing(*table, [&] {
            EXPECT_EQ(table->field("Cuota").asFloat(), cuota - 1);
            table->field("Cuota").setValue(cuota);
        });
    EXPECT_EQ(cuotaAlEditar(), 47.0);

    db().startTransaction();
    editing(*table, [&] { table->field("Cuota").setValue(48); });
    db().rollback();
    EXPECT_EQ(cuotaAlEditar(), 47.0);
    // If the change number is n before this savepoint, the post of 49 makes it n+1, the rollback n
    // again, and the other cursor's post of 50 n+1 once more. The same number now stands for a
    // different row, so an edit that relied on the number alone would start from 49.
    db().startTransaction();
    editing(*table, [&] { table->field("Cuota").setValue(49); });
    db().rollback();
    editing(*other, [&] { other->field("Cuota").setValue(50); });
    EXPECT_EQ(cuotaAlEditar(), 50.0);
    db().commit();

    auto second = connect();
    engine::Table remote(*second, "alumnos.db");
    remote.open();
    // This has to come after the commit: the transaction above edited row 80 and holds its record
    // lock until it ends.
    editing(remote, [&] { remote.field("Cuota").setValue(51); });
    EXPECT_EQ(cuotaAlEditar(), 51.0);
}

TEST_F(Transactions, ChangeSequenceRisesWithEveryWriteFromAnyConnection) {
    auto second = connect();
    engine::Table remote(*second, "alumnos.db");
    remote.open();
    auto table = openTable();

    // The entries must run in this order, since each cursor works on the row its previous entry
    // left it on: `table` inserts, updates and deletes 130, `remote` does the same with 140. The
    // SQL update uses no table cursor at all and must be counted too.
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"insert here", [&] { appendRow(*table, {{"Codigo", 130}}); }},
        {"update here", [&] { table->edit(); table->field("Curso").setValue("9Z"); table->post(); }},
        {"delete here", [&] { table->deleteRecord(); }},
        {"insert there", [&] { appendRow(remote, {{"Codigo", 140}}); }},
        {"update there", [&] { remote.edit(); remote.field("Curso").setValue("8Y"); remote.post(); }},
        {"delete there", [&] { remote.deleteRecord(); }},
        {"sql update", [&] {
             engine::Query q(*second);
             q.setSql("UPDATE alumnos.db SET Cuota = 1 WHERE Codigo = 10");
             q.execSql();
         }},
    };
    qint64 last = db().changeSequence("alumnos.db");
    for (const auto &[name, write] : writes) {
        write();
        // The table is named "alumnos.db", "Alumnos" and "alumnos" in this test; all three must
        // lead to the same number.
        const qint64 now = db().changeSequence("Alumnos");
        EXPECT_GT(now, last) << name;
        EXPECT_EQ(second->changeSequence("alumnos"), now) << name;
        last = now;
    }
    table->first();
    EXPECT_EQ(db().changeSequence("alumnos"), last) << "reading does not count";
}

// A transaction of many writes: its own connection counts every write as it goes (a watcher there
// sees the second write of a table as well as the first), the number it reached stands after the
// commit for every connection, and a rollback takes it back.
TEST_F(Transactions, ChangeSequenceOfATransactionCountsEveryWriteForEveryConnection) {
    auto second = connect();
    auto table = openTable();
    const qint64 before = db().changeSequence("alumnos");
    // A poll reports a change once, so these two calls use up whatever creating the table left
    // pending, and later polls answer for this test's writes alone.
    db().pollChanges();
    second->pollChanges();

    // Each call also uses up the pending poll of db(), so the next call can find the table
    // reported only if something was written in between. The second connection must stay at
    // `before` until the commit.
    const auto expectCounted = [&](qint64 writes, const char *after) {
        EXPECT_EQ(db().changeSequence("alumnos"), before + writes) << after;
        EXPECT_EQ(db().pollChanges(), QStringList{"alumnos"}) << after;
        EXPECT_EQ(second->changeSequence("alumnos"), before) << after << ": not committed";
    };
    db().startTransaction();
    appendRow(*table, {{"Codigo", 130}});
    expectCounted(1, "first write");
    table->edit();
    table->field("Curso").setValue("9Z");
    table->post();
    expectCounted(2, "second write");
    // Codes 140 to 239 are 100 inserts; with the delete that follows and the two writes already
    // counted, that makes 103.
    for (int codigo = 140; codigo < 240; ++codigo)
        appendRow(*table, {{"Codigo", codigo}});
    ASSERT_TRUE(table->findKey({10}));
    table->deleteRecord();
    expectCounted(103, "many writes");
    db().commit();

    EXPECT_EQ(db().changeSequence("alumnos"), before + 103);
    EXPECT_TRUE(db().pollChanges().isEmpty()) << "the commit adds nothing to what was counted";
    EXPECT_EQ(second->changeSequence("alumnos"), before + 103);
    EXPECT_EQ(second->pollChanges(), QStringList{"alumnos"});
    EXPECT_EQ(connect()->changeSequence("alumnos"), before + 103);

    // Two inserts raise the number to before + 105 and the rollback returns it to before + 103.
    // The poll before the rollback uses up the inserts, so the one after it can only be reporting
    // the rollback itself.
    db().startTransaction();
    appendRow(*table, {{"Codigo", 300}});
    appendRow(*table, {{"Codigo", 310}});
    EXPECT_EQ(db().pollChanges(), QStringList{"alumnos"});
    db().rollback();
    EXPECT_EQ(db().changeSequence("alumnos"), before + 103);
    EXPECT_EQ(db().pollChanges(), QStringList{"alumnos"}) << "the rows went back";
    EXPECT_TRUE(second->pollChanges().isEmpty());
}

TEST_F(Transactions, ATableWhoseCancelFailsStillLetsGoOfItsDatabaseWhenClosed) {
    // Kept only to compare addresses after the table has been destroyed; it must not be
    // dereferenced then.
    const engine::Cursor *gone = nullptr;
    {
        auto table = openTable();
        gone = table.get();
        ASSERT_TRUE(table->findKey({80}));
        db().startTransaction();
        table->edit();
        table->field("Nombre").setValue("Temporal");
        // A cancel that fails half-way, as a statement does in a transaction a server has aborted.
        table->events.afterCancel = [](engine::Table &) {
            // The table is still in edit when the block ends, so closing it cancels the edit and
            // runs this handler. The exception must not keep the cursor in the database's list,
            // where it would be a dangling pointer.
            throw DbError(ErrorCode::General, "current transaction is aborted");
        };
    }
    EXPECT_FALSE(db().cursors().contains(const_cast<engine::Cursor *>(gone))) << "a closed table left behind";
    db().rollback();
    EXPECT_EQ(codesIn(db()), sampleCodes());
}

// A transaction started at a level runs at it on a server with levels (read uncommitted is read
// committed there); the next plain one is back at the server's own; on SQLite it is a plain one.
TEST_F(Transactions, StartsAtTheIsolationLevelAsked) {
    using engine::TransactionIsolation;
    const struct {
        TransactionIsolation level;
        const char *shown;
    } cases[] = {
        {TransactionIsolation::ReadUncommitted, "read uncommitted"},
        {TransactionIsolation::ReadCommitted, "read committed"},
        {TransactionIsolation::RepeatableRead, "repeatable read"},
    };
    // SHOW transaction_isolation is a PostgreSQL statement, so this is called only behind
    // onPostgres(). It runs on db() itself, because the level belongs to that connection's
    // transaction.
    const auto levelNow = [this] {
        QSqlQuery shown = db().run("SHOW transaction_isolation");
        return shown.next() ? shown.value(0).toString() : QString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        db().startTransaction(c.level);
        EXPECT_TRUE(db().inTransaction());
        db().startTransaction(); // a savepoint of the same transaction
        if (onPostgres())
            EXPECT_EQ(levelNow(), c.shown);
        // Two starts need two commits: this one ends the savepoint, the second ends the
        // transaction, and only then is inTransaction() false.
        db().commit();
        EXPECT_EQ(codesIn(db()), sampleCodes());
        db().commit();
        EXPECT_FALSE(db().inTransaction());
    }
    if (!onPostgres())
        return;
    // The last case ran at repeatable read, so a level that outlived its transaction would show
    // here.
    db().startTransaction();
    EXPECT_EQ(levelNow(), "read committed");
    db().rollback();
}

} // namespace
} // namespace enginetest
