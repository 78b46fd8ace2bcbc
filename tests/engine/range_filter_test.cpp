// Ranges on the current order and filters: the view holds exactly the rows they let through.

#include "engine_fixture.h"

#include <algorithm>

namespace enginetest {
namespace {

// Checks which rows a table shows once a range on its current order, a filter or both narrow it,
// and where the cursor stands afterwards. expectView is the shared check: it walks the view
// forwards and backwards and compares the row count, so a test only lists the names it expects.
// Ranges belong to the index order, so tests choose the order before setting one. The remaining
// tests follow the cursor through searches, deletes and cancelled ranges inside the narrowed view.
class RangeAndFilter : public EngineTest {
protected:
    void SetUp() override { createStudents(); }

    // The view must hold exactly `names`, in this order, from either end.
    static void expectView(engine::Table &table, const QStringList &names) {
        // The walks move the cursor, so callers must position it again before checking or changing
        // a current row.
        EXPECT_EQ(walk(table), names);
        QStringList reversed = names;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(walkBack(table), reversed);
        // recordCount is the size of the view, not of the stored table.
        EXPECT_EQ(table.recordCount(), names.size());
        // With no rows to stand on, the cursor is at both ends at once.
        if (names.isEmpty()) {
            table.first();
            EXPECT_TRUE(table.bof());
            EXPECT_TRUE(table.eof());
        }
    }
};

// A range set on a closed table is kept and applied by open, which then starts on its first row,
// charo, and not on the first row of the order.
TEST_F(RangeAndFilter, ARangeAskedBeforeOpeningHoldsFromTheFirstRow) {
    engine::Table table(db(), "alumnos.db");
    table.setIndexName("INOMBRE");
    table.setRange({"Ch"}, {"Chzzz"});
    table.open();
    EXPECT_TRUE(table.hasRange());
    EXPECT_EQ(table.field("Nombre").asString(), "charo");
    expectView(table, {"charo", "Chus"});

    engine::Table otroOrden(db(), "alumnos.db");
    otroOrden.setRange({"Ch"}, {"Chzzz"});
    otroOrden.setIndexName("INOMBRE"); // a range belongs to its order: a new order drops it
    otroOrden.open();
    EXPECT_FALSE(otroOrden.hasRange());
    EXPECT_EQ(otroOrden.recordCount(), 12);
}

// rangeToKey uses one key as both ends of the range and returns whether any row has it. Each call
// replaces the previous range, so the calls need no cancelRange between them.
TEST_F(RangeAndFilter, RangeToKeyShowsTheRowsOfOneKeyOpeningTheTableWhenClosed) {
    engine::Table cerrada(db(), "alumnos.db");
    cerrada.setIndexName("ICURSO");
    EXPECT_TRUE(cerrada.rangeToKey({"2A", "Carlos"}));
    EXPECT_TRUE(cerrada.isOpen());
    expectView(cerrada, {"Carlos"});

    EXPECT_TRUE(cerrada.rangeToKey({"2A"})); // a partial key: every row it leads
    EXPECT_EQ(cerrada.field("Nombre").asString(), "Beatriz");
    EXPECT_EQ(cerrada.recordCount(), 4);

    // A key without rows still narrows the view, leaving it empty instead of keeping the four rows
    // of 2A.
    EXPECT_FALSE(cerrada.rangeToKey({"9Z"}));
    expectView(cerrada, {});
}

// Both ends are inclusive and may give only the leading fields. From {"1B"} to {"2A"} takes in
// every row of 2A, while {"2A", "C"} to {"2A", "Cz"} fixes the course and limits the name, keeping
// Carlos and Cesar but not Beatriz or Peón. Ends need not exist as keys: 31 to 39 falls between
// codes 30 and 40 and gives an empty view.
TEST_F(RangeAndFilter, RangeHoldsExactlyTheKeysBetweenBothEnds) {
    struct Case {
        QString order;
        QVariantList low, high;
        QStringList names;
    };
    const Case cases[] = {
        {"INOMBRE", {"Ch"}, {"Chzzz"}, {"charo", "Chus"}}, // names beginning with CH
        {"INOMBRE", {"cH"}, {"CHZZZ"}, {"charo", "Chus"}},
        {"INOMBRE", {"Nu"}, {"Nuzz"}, {"Nunoz", "Nuñez"}},
        {"INOMBRE", {"Nuñ"}, {"Nuñzz"}, {"Nuñez"}},
        {"INOMBRE", {"beatriz"}, {"CESAR"}, {"Beatriz", "Carlos", "Cesar"}}, // both ends included
        {"INOMBRE", {"Peña"}, {"Peña"}, {"Peña"}},
        {"INOMBRE", {"Alvaro"}, {"alvaro"}, {"álvaro"}},
        {"INOMBRE", {"X"}, {"Y"}, {}},
        {"", {30}, {70}, {"álvaro", "Peón", "charo", "Nunoz", "Peña"}},
        {"", {31}, {39}, {}},
        {"ICURSO", {"1B"}, {"2A"}, {"álvaro", "Nunoz", "Penalva", "Beatriz", "Carlos", "Cesar", "Peón"}},
        {"ICURSO", {"2A", "C"}, {"2A", "Cz"}, {"Carlos", "Cesar"}},
        {"Alta;Codigo", {QDate(2023, 9, 1)}, {QDate(2023, 9, 30)}, {"Carlos", "Nunoz", "Beatriz", "Nuñez", "Ciro"}},
        {"Cuota;Codigo", {10}, {100}, {"Chus", "Nuñez", "Nunoz", "Carlos", "álvaro", "Ciro", "Beatriz", "Cesar",
                                       "Peón", "Penalva"}},
        {"Cuota;Codigo", {35.5}, {45}, {"Nuñez", "Nunoz", "Carlos", "álvaro", "Ciro", "Beatriz", "Cesar"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.toStdString() + " " + QVariant(c.low).toStringList().join(',').toStdString() +
                     " .. " + QVariant(c.high).toStringList().join(',').toStdString());
        auto table = openTable("alumnos.db", c.order);
        table->setRange(c.low, c.high);
        EXPECT_TRUE(table->hasRange());
        expectView(*table, c.names);
    }
}

TEST_F(RangeAndFilter, SettingARangeMovesToItsFirstRow) {
    auto table = openTable("alumnos.db", "INOMBRE");
    // Starts from Peón, outside the range, so that the move to charo can be seen.
    table->last();
    table->setRange({"Ch"}, {"Chzzz"});
    EXPECT_EQ(table->field("Nombre").asString(), "charo");
}

// Chus is the last row of the range. Once the range is gone the cursor has not moved, and next
// reaches Ciro, which the range had hidden.
TEST_F(RangeAndFilter, CancelRangeKeepsTheCurrentRow) {
    auto table = openTable("alumnos.db", "INOMBRE");
    table->setRange({"Ch"}, {"Chzzz"});
    table->next();
    ASSERT_EQ(table->field("Nombre").asString(), "Chus");

    table->cancelRange();
    EXPECT_FALSE(table->hasRange());
    EXPECT_EQ(table->field("Nombre").asString(), "Chus");
    EXPECT_EQ(table->recordCount(), 12);
    table->next();
    EXPECT_EQ(table->field("Nombre").asString(), "Ciro");
}

// Searches see only the rows in range: Peña exists in the table but is not found.
TEST_F(RangeAndFilter, FindKeyAndNearestStayInsideTheRange) {
    auto table = openTable("alumnos.db", "INOMBRE");
    table->setRange({"Ch"}, {"Chzzz"});
    EXPECT_FALSE(table->findKey({"Peña"}));
    EXPECT_TRUE(table->findKey({"Chus"}));
    // Leaves Chus first, so that landing there again is the work of findNearest. Z is past every
    // key, and the last row in range is taken, not Peón, the last of the table.
    table->first();
    table->findNearest({"Z"});
    EXPECT_EQ(table->field("Nombre").asString(), "Chus");
}

TEST_F(RangeAndFilter, FilterHidesRowsAndWorksTogetherWithARange) {
    auto table = openTable("alumnos.db", "ICURSO");
    // setFilter supplies the condition and setFiltered turns it on or off, so the filter can be
    // dropped later without touching the range.
    table->setFilter([](const engine::RowView &row) { return row.asBoolean("Activo"); });
    table->setFiltered(true);
    EXPECT_TRUE(table->filtered());
    expectView(*table, {"charo", "Chus", "Nuñez", "Nunoz", "Beatriz", "Carlos", "Cesar", "Peón", "Ciro"});

    // The courses 1A and 1B hold six rows; the filter takes out álvaro and Penalva, which are
    // inactive, and leaves four.
    table->setRange({"1A"}, {"1B"});
    expectView(*table, {"charo", "Chus", "Nuñez", "Nunoz"});

    ASSERT_TRUE(table->locate("Nombre", "Nuñez"));
    table->deleteRecord(); // the next row of the view: álvaro is filtered out
    EXPECT_EQ(table->field("Nombre").asString(), "Nunoz");
    table->deleteRecord(); // the last row of the view
    // With no row after the deleted one, the cursor falls back to the previous row and eof is set.
    EXPECT_EQ(table->field("Nombre").asString(), "Chus");
    EXPECT_TRUE(table->eof());
    expectView(*table, {"charo", "Chus"});

    // The range stays in force, so only the hidden rows of 1B come back and those of 2A do not.
    table->setFiltered(false);
    expectView(*table, {"charo", "Chus", "álvaro", "Penalva"});
}

TEST_F(RangeAndFilter, FilterLettingNothingThroughIsAnEmptyView) {
    auto table = openTable("alumnos.db", "INOMBRE");
    table->setFilter([](const engine::RowView &row) { return row.asFloat("Cuota") > 1000; });
    table->setFiltered(true);
    expectView(*table, {});
    // locate obeys the filter as well: Chus is stored but cannot be found while hidden.
    EXPECT_FALSE(table->locate("Nombre", "Chus"));
}

TEST_F(RangeAndFilter, FilterReadsFieldsByNameInAnyCase) {
    auto table = openTable("alumnos.db", "INOMBRE");
    table->setFilter([](const engine::RowView &row) {
        // Both conditions matter: Peña has a fee above 50 and is kept out by the date alone.
        return row.asFloat("CUOTA") >= 50 && row.asDate("alta") > QDate(2023, 1, 1);
    });
    table->setFiltered(true);
    expectView(*table, {"Penalva", "Peón"});
}

// One field of every row at once is what the view shows row by row, whatever narrows or edits it.
TEST_F(RangeAndFilter, OneFieldOfEveryRowIsWhatEachRowShows) {
    auto table = openTable("alumnos.db", "INOMBRE");
    // Captures the table by reference, so each call compares the view as it is at that moment,
    // over all fields and positions.
    const auto expectColumnsAsRows = [&](const char *what) {
        SCOPED_TRACE(what);
        for (int field = 0; field < table->fieldCount(); ++field) {
            QVector<QVariant> rowByRow;
            for (int position = 0; position < table->recordCount(); ++position)
                rowByRow << table->valueAt(position, field);
            EXPECT_EQ(table->columnValues(field), rowByRow) << table->field(field).name().toStdString();
        }
    };
    expectColumnsAsRows("whole table");
    table->setRange({"Ch"}, {"Nzzz"});
    expectColumnsAsRows("range");
    // The range holds charo, Chus, Ciro, Nunoz and Nuñez. Chus pays exactly 30 and charo less, so
    // the view becomes Ciro, Nunoz and Nuñez.
    table->setFilter([](const engine::RowView &row) { return row.asFloat("Cuota") > 30; });
    table->setFiltered(true);
    expectColumnsAsRows("range and filter");
    table->first();
    table->edit();
    // The new value is not posted, yet both ways of reading must agree on it. Curso is not part of
    // INOMBRE, so the edit does not affect the row's place in the order.
    table->field("Curso").setValue("9Z");
    expectColumnsAsRows("a row being edited");
    // Ends the edit without storing 9Z, so the delete that follows starts from an unedited row,
    // Ciro.
    table->cancel();
    table->first();
    table->deleteRecord();
    expectColumnsAsRows("after a delete");
}

} // namespace
} // namespace enginetest
