// Deleting or writing every row of a view at once (deleteAll, updateAll, updateRows): the rows of the
// range and filter (or those given), and only those, whether inside a transaction (a few statements after one look at the
// other sessions' record locks) or outside one (row by row); a row another session edits stops
// the whole call.

#include "engine_fixture.h"

#include <optional>

namespace enginetest {
namespace {

// true: inside a transaction.
class WholeView : public EngineTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        createStudents();
        if (GetParam())
            m_transaction.emplace(db());
    }
    void TearDown() override {
        if (m_transaction)
            m_transaction->commit();
        m_transaction.reset();
        EngineTest::TearDown();
    }

    // The students of courses 1A and 1B who pay less than 40: Nuñez, charo, Chus, Nunoz.
    std::unique_ptr<engine::Table> barelyPaying() {
        auto table = openTable("alumnos.db", "ICURSO");
        table->setRange({"1A"}, {"1B"});
        table->setFilter([](const engine::RowView &row) { return row.asFloat("Cuota") < 40; });
        table->setFiltered(true);
        return table;
    }

    // Every student as "code name course fee", in code order, through a cursor of its own.
    QStringList everyone() {
        auto reader = openTable();
        QStringList rows;
        for (reader->first(); !reader->eof(); reader->next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(reader->field("Codigo").asString(), reader->field("Nombre").asString(),
                             reader->field("Curso").asString(), reader->field("Cuota").asString());
        return rows;
    }

    std::optional<engine::TransactionGuard> m_transaction;
};

TEST_P(WholeView, DeleteAllTakesTheRowsOfTheRangeAndFilterOnly) {
    auto table = barelyPaying();

    EXPECT_EQ(table->deleteAll(), 4);

    EXPECT_TRUE(table->isEmpty());
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(table->bof());
    auto byName = openTable("alumnos.db", "INOMBRE");
    EXPECT_EQ(walk(*byName),
              (QStringList{"álvaro", "Beatriz", "Carlos", "Cesar", "Ciro", "Penalva", "Peña", "Peón"}));
    EXPECT_EQ(table->deleteAll(), 0);
}

TEST_P(WholeView, UpdateAllWritesTheRowsOfTheViewAndReadsItAgainWhenItsOrderChanged) {
    auto table = barelyPaying();

    EXPECT_EQ(table->updateAll({{"Curso", "4A"}, {"Activo", false}}), 4);

    EXPECT_TRUE(table->isEmpty()); // none of them is in 1A or 1B any longer
    EXPECT_EQ(everyone(), (QStringList{"10 Carlos 2A 40", "20 Nuñez 4A 35.5", "30 álvaro 1B 40", "40 Peón 2A 50",
                                       "50 charo 4A 9.5", "60 Nunoz 4A 35.5", "70 Peña 3A 120", "80 Beatriz 2A 45",
                                       "90 Chus 4A 30", "100 Ciro 3A 40", "110 Penalva 1B 55", "120 Cesar 2A 45"}));
    auto inactive = openTable();
    inactive->setFilter([](const engine::RowView &row) { return !row.asBoolean("Activo"); });
    inactive->setFiltered(true);
    EXPECT_EQ(walk(*inactive), (QStringList{"Nuñez", "álvaro", "charo", "Nunoz", "Peña", "Chus", "Penalva"}));

    auto secondCourse = openTable("alumnos.db", "ICURSO");
    secondCourse->setRange({"2A"}, {"2A"});
    EXPECT_EQ(secondCourse->updateAll({{"Cuota", 41}}), 4);
    EXPECT_EQ(walk(*secondCourse, "Cuota"), (QStringList{"41", "41", "41", "41"}));
    secondCourse->first();
    EXPECT_EQ(secondCourse->field("Nombre").asString(), "Beatriz");
}

TEST_P(WholeView, UpdateRowsWritesTheRowsGivenAndNoOther) {
    auto table = openTable();
    std::vector<engine::RowId> ids;
    for (const int codigo : {20, 90, 110}) { // Nuñez, Chus, Penalva
        ASSERT_TRUE(table->findKey({codigo}));
        ids.push_back(table->bookmark().id);
    }
    ASSERT_TRUE(table->findKey({90}));
    table->deleteRecord(); // a row read, then gone: passed over

    EXPECT_EQ(table->updateRows(ids, {{"Curso", "4A"}}), 2);

    EXPECT_EQ(everyone(), (QStringList{"10 Carlos 2A 40", "20 Nuñez 4A 35.5", "30 álvaro 1B 40", "40 Peón 2A 50",
                                       "50 charo 1A 9.5", "60 Nunoz 1B 35.5", "70 Peña 3A 120", "80 Beatriz 2A 45",
                                       "100 Ciro 3A 40", "110 Penalva 4A 55", "120 Cesar 2A 45"}));
}

TEST_P(WholeView, DeleteRowsTakesTheGivenRowsOfTheViewOnly) {
    auto table = barelyPaying(); // Nuñez 20, charo 50, Chus 90, Nunoz 60
    auto all = openTable();
    const auto idOf = [&](int code) {
        EXPECT_TRUE(all->findKey({code}));
        return all->bookmark().id;
    };
    ASSERT_TRUE(table->locate("Nombre", "charo"));

    // Peña (70) is outside the view; Nuñez is given twice.
    EXPECT_EQ(table->deleteRows({idOf(20), idOf(70), idOf(90), idOf(20)}), 2);

    EXPECT_EQ(table->field("Nombre").asString(), "charo") << "the cursor stays on its row";
    EXPECT_EQ(walk(*table).size(), 2);
    EXPECT_EQ(everyone().size(), 10);
    EXPECT_TRUE(all->findKey({70}));
    EXPECT_EQ(table->deleteRows({}), 0);
}

TEST_P(WholeView, AValueTooLongWritesNothing) {
    auto table = barelyPaying();
    const QStringList before = everyone();

    EXPECT_EQ(errorCodeOf([&] { table->updateAll({{"Cuota", 1}, {"Curso", "CURSO DE MAS DE DIEZ"}}); }),
              static_cast<int>(ErrorCode::FieldTooLong));

    EXPECT_EQ(everyone(), before);
}

INSTANTIATE_TEST_SUITE_P(Transaccion, WholeView, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "InsideATransaction" : "OutsideATransaction";
                         });

class WholeViewLocked : public EngineTest {
protected:
    void SetUp() override { createStudents(); }
};

TEST_F(WholeViewLocked, ARowAnotherSessionEditsStopsTheWholeCallInsideATransaction) {
    auto connection = connect();
    engine::Table theirs(*connection, "alumnos.db");
    theirs.open();
    ASSERT_TRUE(theirs.findKey({40})); // Peón, 2A
    theirs.edit();

    engine::TransactionGuard transaction(db());
    auto table = openTable("alumnos.db", "ICURSO");
    table->setRange({"2A"}, {"2A"});
    EXPECT_EQ(errorCodeOf([&] { table->updateAll({{"Cuota", 1}}); }), 10241);
    EXPECT_EQ(errorCodeOf([&] { table->deleteAll(); }), 10241);
    std::vector<engine::RowId> ids;
    for (table->first(); !table->eof(); table->next())
        ids.push_back(table->bookmark().id);
    EXPECT_EQ(errorCodeOf([&] { table->deleteRows(ids); }), 10241);

    auto reader = openTable("alumnos.db", "ICURSO");
    reader->setRange({"2A"}, {"2A"});
    EXPECT_EQ(walk(*reader, "Cuota"), (QStringList{"45", "40", "45", "50"}));
    theirs.cancel();
    EXPECT_EQ(table->deleteAll(), 4);
}

} // namespace
} // namespace enginetest
