// Any one statement as a user types it: whether it has a result, what it touches (compiled ahead
// on SQLite), and columns that SQL reads as NULL.

#include "engine_fixture.h"

#include "engine/statement_shape.h"

namespace enginetest {
namespace {

class StatementShapes : public EngineTest {
protected:
    void SetUp() override { createStudents(); }
};

TEST_F(StatementShapes, RunOpensAResultExactlyWhenTheStatementHasColumns) {
    // Leading blanks, a comment, WITH and VALUES all stand where SELECT is expected, so looking
    // only for that first word would misjudge statements that do have columns.
    const std::pair<const char *, bool> cases[] = {
        {"  select Codigo from alumnos", true},
        {"/* first */ WITH a AS (SELECT Codigo FROM alumnos) SELECT * FROM a", true},
        {"VALUES (1), (2)", true},
        {"UPDATE alumnos SET Nombre = 'X' WHERE Codigo = 10", false},
    };
    for (const auto &[sql, result] : cases) {
        SCOPED_TRACE(sql);
        engine::Query query(db());
        query.setSql(QString::fromUtf8(sql));
        EXPECT_EQ(query.run(), result);
        EXPECT_EQ(query.active(), result);
    }
    // The UPDATE gave no result to look at, so the row is read back to show that it did run.
    auto table = openTable();
    ASSERT_TRUE(table->locate(QStringList{"Codigo"}, QVariantList{10}));
    EXPECT_EQ(table->field("Nombre").asString(), "X");
}

TEST_F(StatementShapes, CompiledAheadTheStatementTellsWhatItTouches) {
    // On PostgreSQL there is no answer and the test ends at that, so a caller has to be ready for
    // an empty optional.
    const std::optional<engine::StatementShape> read = engine::inspectStatement(db(), "SELECT Nombre AS n, 1 FROM alumnos");
    if (onPostgres()) {
        EXPECT_FALSE(read.has_value());
        return;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->returnsRows);
    EXPECT_TRUE(read->readOnly);
    ASSERT_EQ(read->columnOrigins.size(), 2);
    // The origin is the real table and column behind the name "n". The constant 1 comes from no
    // column and so gives an empty pair, which keeps its place so that origins line up with the
    // result's columns.
    EXPECT_EQ(read->columnOrigins[0], std::pair(QString("alumnos"), QString("Nombre")));
    EXPECT_EQ(read->columnOrigins[1], std::pair(QString(), QString()));

    const engine::StatementShape update = *engine::inspectStatement(db(), "UPDATE alumnos SET Nombre = 'Y'");
    EXPECT_FALSE(update.returnsRows);
    EXPECT_FALSE(update.readOnly);
    // The change-number triggers are the engine's own, not the statement's.
    for (const engine::SqlAccess &access : update.accesses)
        EXPECT_EQ(access.table.toLower(), "alumnos");
    EXPECT_TRUE(std::any_of(update.accesses.begin(), update.accesses.end(), [](const engine::SqlAccess &a) {
        return a.kind == engine::SqlAccess::Kind::Update && a.column == "Nombre";
    }));
    // A statement that does not compile throws with SQLite's own message instead of giving an
    // empty optional, so the two outcomes can be told apart.
    try {
        engine::inspectStatement(db(), "SELECT * FROM nowhere");
        ADD_FAILURE();
    } catch (const engine::DbError &error) {
        EXPECT_EQ(error.error().message, "no such table: nowhere");
    }
    // Nothing ran.
    auto table = openTable();
    // The UPDATE was only compiled, so row 10 must not have the new name.
    ASSERT_TRUE(table->locate(QStringList{"Codigo"}, QVariantList{10}));
    EXPECT_NE(table->field("Nombre").asString(), "Y");
}

TEST_F(StatementShapes, TransactionStatementsAndTriggersAreTold) {
    if (onPostgres())
        return;
    using Kind = engine::SqlAccess::Kind;
    // None of these is run: there is no savepoint "a" to release and no transaction to commit, yet
    // each is recognised by what SQLite reports while compiling it.
    const std::pair<const char *, Kind> cases[] = {
        {"BEGIN IMMEDIATE", Kind::Transaction},
        {"COMMIT", Kind::Transaction},
        {"ROLLBACK", Kind::Transaction},
        {"SAVEPOINT a", Kind::Transaction},
        {"RELEASE a", Kind::Transaction},
        {"CREATE TRIGGER t AFTER INSERT ON alumnos BEGIN SELECT 1; END", Kind::CreateTrigger},
        {"CREATE TEMP TRIGGER t AFTER INSERT ON alumnos BEGIN SELECT 1; END", Kind::CreateTrigger},
    };
    for (const auto &[sql, kind] : cases) {
        SCOPED_TRACE(sql);
        const engine::StatementShape shape = *engine::inspectStatement(db(), QString::fromUtf8(sql));
        // One matching access is enough, as a statement may report others next to it.
        EXPECT_TRUE(std::any_of(shape.accesses.begin(), shape.accesses.end(),
                                [kind](const engine::SqlAccess &a) { return a.kind == kind; }));
    }
}

TEST_F(StatementShapes, RunTrustsTheCompiledReadOnlyFlagOverTheLeadingWord) {
    // Both kinds of mistake are covered: WITH may lead an UPDATE, and with RETURNING that UPDATE
    // even gives rows, so neither the first word nor having a result means that nothing was
    // written.
    const std::tuple<const char *, bool, bool> cases[] = {
        // statement, read-only as compiled, other cursors read again
        {"WITH x AS (SELECT 1) UPDATE alumnos SET Nombre = 'W' WHERE Codigo = 10", false, true},
        {"WITH x AS (SELECT 1) UPDATE alumnos SET Nombre = 'R' WHERE Codigo = 10 RETURNING Codigo", false, true},
        {"VALUES (1), (2)", true, false},
        {"SELECT Codigo FROM alumnos", true, false},
    };
    for (const auto &[sql, readOnly, noted] : cases) {
        SCOPED_TRACE(sql);
        // The counter belongs to the class and not to one connection, so it is read again before
        // each statement and only its rise is compared.
        const quint64 before = engine::Database::writeGeneration();
        engine::Query query(db());
        query.setSql(QString::fromUtf8(sql));
        query.run(readOnly);
        EXPECT_EQ(engine::Database::writeGeneration() > before, noted);
    }
}

TEST_F(StatementShapes, HiddenColumnsReadAsNullWhileTheGuardLives) {
    // Nombre is asked for both directly and inside upper(), so hiding has to work where the column
    // is read and not just on the columns of the result. Each call makes a new query, so nothing
    // compiled under the guard is used after it.
    const auto names = [this] {
        engine::Query query(db());
        query.setSql("SELECT max(Nombre), max(upper(Nombre)) FROM alumnos");
        query.run();
        return QStringList{query.field(0).asString(), query.field(1).asString()};
    };
    {
        // The table and the column are named in another case than their definitions, and have to
        // be matched all the same.
        engine::HiddenColumns guard(db(), {{"ALUMNOS", "nombre"}});
        if (onPostgres()) {
            EXPECT_FALSE(guard.active());
            return;
        }
        // With every Nombre read as null, max has no value to choose from and gives null, which
        // asString turns into an empty text.
        EXPECT_EQ(names(), QStringList({"", ""}));
    }
    // The guard ended with its block, and the same query must see the names again.
    EXPECT_NE(names().first(), "");
}

} // namespace
} // namespace enginetest
