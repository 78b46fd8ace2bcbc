// Cursor navigation, Bof/Eof and states, on tables and on query results alike.

#include "engine_fixture.h"

#include <algorithm>

namespace enginetest {
namespace {

// Chooses which kind of cursor a test runs on.
enum class CursorKind { Table, Query };

// Each test body runs once per CursorKind and sees just the engine::Cursor interface. Table and
// Query must therefore agree on rows, end flags and states, and a check that holds for one alone
// does not belong here.
class CursorNavigation : public EngineTest, public testing::WithParamInterface<CursorKind> {
protected:
    // An open cursor over alumnos in code order.
    std::unique_ptr<engine::Cursor> openCursor() {
        if (GetParam() == CursorKind::Table)
            return openTable();
        auto query = std::make_unique<engine::Query>(db());
        // SQL promises no order by itself, so it is asked for, to match the key order in which the
        // table opens.
        query->setSql("SELECT * FROM alumnos.db ORDER BY Codigo");
        query->open();
        return query;
    }

    // The sample rows are listed by rising code, so their codes as they stand are the expected
    // walk.
    QStringList allCodes() const {
        QStringList codes;
        for (const Student &s : sampleStudents())
            codes << QString::number(s.codigo);
        return codes;
    }
};

TEST_P(CursorNavigation, EmptyTableIsAtBothEndsWhateverTheMove) {
    createStudents({});
    auto cursor = openCursor();

    EXPECT_TRUE(cursor->active());
    EXPECT_EQ(cursor->recordCount(), 0);
    EXPECT_TRUE(cursor->isEmpty());
    EXPECT_TRUE(cursor->bof());
    EXPECT_TRUE(cursor->eof());
    // Each move is tried in turn on the same cursor. None may clear either flag, and with no row
    // to stand on a field reads as null.
    const std::vector<std::pair<const char *, std::function<void()>>> moves = {
        {"first", [&] { cursor->first(); }}, {"last", [&] { cursor->last(); }},
        {"next", [&] { cursor->next(); }},   {"prior", [&] { cursor->prior(); }},
        {"moveBy", [&] { cursor->moveBy(3); }},
    };
    for (const auto &[name, move] : moves) {
        move();
        EXPECT_TRUE(cursor->bof()) << name;
        EXPECT_TRUE(cursor->eof()) << name;
        EXPECT_TRUE(cursor->field("Nombre").isNull()) << name;
    }
}

TEST_P(CursorNavigation, OpensOnFirstRowAndWalksBothWays) {
    createStudents();
    auto cursor = openCursor();

    EXPECT_EQ(cursor->state(), engine::Cursor::State::Browse);
    EXPECT_EQ(cursor->field("Codigo").asInteger(), 10);
    EXPECT_EQ(cursor->recordCount(), 12);
    EXPECT_EQ(walk(*cursor, "Codigo"), allCodes());
    QStringList reversed = allCodes();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(walkBack(*cursor, "Codigo"), reversed);
}

TEST_P(CursorNavigation, EofAndBofStayOnTheEndRow) {
    createStudents();
    auto cursor = openCursor();

    cursor->first();
    EXPECT_TRUE(cursor->bof());
    EXPECT_FALSE(cursor->eof());
    cursor->next();
    EXPECT_FALSE(cursor->bof());
    EXPECT_EQ(cursor->field("Codigo").asInteger(), 20);
    // Reaching the first row by prior() leaves bof false; it takes one more prior(), which cannot
    // move, to set it. first() sets it at once.
    cursor->prior();
    EXPECT_FALSE(cursor->bof()) << "prior() onto the first row is not yet past it";
    cursor->prior();
    EXPECT_TRUE(cursor->bof());
    EXPECT_EQ(cursor->field("Codigo").asInteger(), 10);

    cursor->last();
    EXPECT_FALSE(cursor->bof());
    EXPECT_EQ(cursor->field("Codigo").asInteger(), 120);
    // A next() that finds no row sets eof and stays on 120, so the fields can still be read;
    // repeating it changes nothing.
    cursor->next();
    EXPECT_TRUE(cursor->eof());
    EXPECT_EQ(cursor->field("Codigo").asInteger(), 120);
    cursor->next();
    EXPECT_TRUE(cursor->eof());
    EXPECT_EQ(cursor->field("Codigo").asInteger(), 120);
}

TEST_P(CursorNavigation, SingleRowIsBothFirstAndLast) {
    createStudents({sampleStudents().front()});
    auto cursor = openCursor();

    // With a single row neither step can move, so each just sets the flag of its own end.
    cursor->next();
    EXPECT_TRUE(cursor->eof());
    cursor->prior();
    EXPECT_TRUE(cursor->bof());
    EXPECT_EQ(cursor->field("Nombre").asString(), "Carlos");
    EXPECT_EQ(cursor->recordCount(), 1);
}

TEST_P(CursorNavigation, MoveByReportsTheDistanceActuallyMoved) {
    createStudents();
    auto cursor = openCursor();
    struct Case {
        int start; // code of the row moved from
        int distance;
        int moved;
        int code; // code of the row reached
    };
    // The result keeps the sign and stops at the ends. From 30, a move of 100 passes the nine rows
    // up to 120 and returns 9; from 110, one of -100 reaches 10 and returns -10.
    const Case cases[] = {
        {10, 3, 3, 40}, {40, -2, -2, 20}, {10, 0, 0, 10}, {30, 100, 9, 120}, {110, -100, -10, 10},
    };
    for (const Case &c : cases) {
        cursor->first();
        // The eof test ends the search if a start code is not in the table, instead of looping for
        // good.
        while (cursor->field("Codigo").asInteger() != c.start && !cursor->eof())
            cursor->next();
        EXPECT_EQ(cursor->moveBy(c.distance), c.moved) << "from " << c.start << " by " << c.distance;
        EXPECT_EQ(cursor->field("Codigo").asInteger(), c.code) << "from " << c.start << " by " << c.distance;
    }
}

TEST_P(CursorNavigation, CloseMakesTheCursorInactive) {
    createStudents();
    auto cursor = openCursor();
    cursor->close();
    EXPECT_EQ(cursor->state(), engine::Cursor::State::Inactive);
    EXPECT_FALSE(cursor->active());
}

// A table large enough for the cursor to read it in many pages.
class ManyRows : public EngineTest {
protected:
    static constexpr int kRows = 1000;

    void SetUp() override {
        db().createTable(studentsDef());
        // One transaction around all the appends, so they are stored together by a single commit.
        engine::TransactionGuard guard(db());
        {
            // The inner block ends the cursor before the commit.
            engine::Table table(db(), "alumnos.db");
            table.open();
            for (int i = 1; i <= kRows; ++i)
                appendRow(table, {{"Codigo", i}, {"Nombre", nameOf(i)}, {"Curso", i % 2 ? "impar" : "par"}});
        }
        guard.commit();
    }

    // The name order is the reverse of the code order.
    static QString nameOf(int codigo) { return QString("Alumno %1").arg(kRows + 1 - codigo, 4, 10, QChar('0')); }

    // Both ends are included, and the sign of step decides which way the end is tested: codes(650,
    // 400, -2) gives 650, 648 and so on down to 400. A step of 0 must not be passed, since the
    // loop would not advance.
    static QStringList codes(int from, int to, int step = 1) {
        QStringList list;
        for (int i = from; step > 0 ? i <= to : i >= to; i += step)
            list << QString::number(i);
        return list;
    }

    static int code(engine::Cursor &cursor) { return static_cast<int>(cursor.field("Codigo").asInteger()); }
};

TEST_F(ManyRows, WalksEveryRowInOrderBothWays) {
    auto table = openTable();
    EXPECT_EQ(table->recordCount(), kRows);
    EXPECT_EQ(walk(*table, "Codigo"), codes(1, kRows));
    EXPECT_EQ(walkBack(*table, "Codigo"), codes(kRows, 1, -1));
    // Changes the order of the open cursor. As names run against codes, the two walks simply
    // change places.
    table->setIndexName("INOMBRE");
    EXPECT_EQ(walk(*table, "Codigo"), codes(kRows, 1, -1));
    EXPECT_EQ(walkBack(*table, "Codigo"), codes(1, kRows));
}

TEST_F(ManyRows, JumpsLandOnTheRightRowAndItsNeighbours) {
    auto table = openTable();
    // From code 1, moving 500 rows lands on 501. The single steps after each jump check that the
    // rows around the landing place were read correctly too.
    EXPECT_EQ(table->moveBy(500), 500);
    EXPECT_EQ(code(*table), 501);
    table->next();
    EXPECT_EQ(code(*table), 502);
    table->prior();
    table->prior();
    EXPECT_EQ(code(*table), 500);
    table->last();
    EXPECT_EQ(code(*table), kRows);
    // 999 rows back from code 1000 is exactly code 1, so nothing is cut off and the full distance
    // is returned.
    EXPECT_EQ(table->moveBy(-(kRows - 1)), -(kRows - 1));
    EXPECT_EQ(code(*table), 1);
    ASSERT_TRUE(table->findKey({777}));
    table->next();
    EXPECT_EQ(code(*table), 778);
    table->prior();
    table->prior();
    EXPECT_EQ(code(*table), 776);

    table->setIndexName("INOMBRE");
    // No name equals "Alumno 05", so the first one after it is taken: "Alumno 0500", which belongs
    // to code 1001 - 500 = 501. The next name, 0501, belongs to code 500. Padding to four digits
    // makes text order and number order agree.
    ASSERT_TRUE(table->findNearest({"Alumno 05"}));
    EXPECT_EQ(code(*table), 501);
    table->next();
    EXPECT_EQ(code(*table), 500);
    // The row looked up is hundreds of rows away, and the cursor still has to be on 500
    // afterwards.
    EXPECT_EQ(table->lookup({"Nombre"}, {nameOf(123)}, "Codigo").toInt(), 123);
    EXPECT_EQ(code(*table), 500);
}

TEST_F(ManyRows, RangeAndFilterInTheMiddleHoldExactlyTheirRows) {
    auto table = openTable();
    table->setRange({400}, {650});
    // Both ends of the range belong to it: 650 - 400 + 1 = 251.
    EXPECT_EQ(table->recordCount(), 251);
    EXPECT_EQ(walk(*table, "Codigo"), codes(400, 650));
    table->setFilter([](const engine::RowView &row) { return row.asString("Curso") == "par"; });
    // The filter takes effect within the range, not in its place: what remains are the even codes
    // from 400 to 650.
    table->setFiltered(true);
    EXPECT_EQ(walk(*table, "Codigo"), codes(400, 650, 2));
    EXPECT_EQ(walkBack(*table, "Codigo"), codes(650, 400, -2));
    // The count follows the filter as well: (650 - 400) / 2 + 1 = 126.
    EXPECT_EQ(table->recordCount(), 126);
}

TEST_F(ManyRows, RefreshAndBookmarksSurviveDeletionsAround) {
    auto table = openTable();
    ASSERT_TRUE(table->findKey({700}));
    const engine::Bookmark mark = table->bookmark();
    // Leaves the marked row, so that the bookmark on 700 and the cursor's own row are put to the
    // test separately.
    ASSERT_TRUE(table->findKey({500}));

    auto other = openTable();
    ASSERT_TRUE(other->findKey({500}));
    other->deleteRecord();
    // Deleting 500 left this cursor on 501, so the second call removes that one. The first cursor,
    // still on 500, must then pass over both and reach 502.
    other->deleteRecord();
    table->refresh();
    EXPECT_EQ(code(*table), 502);
    table->deleteRecord();
    EXPECT_EQ(code(*table), 503);

    engine::Query purge(db());
    purge.setSql("DELETE FROM alumnos.db WHERE Codigo <= 100");
    EXPECT_EQ(purge.execSql(), 100);
    table->refresh();
    EXPECT_EQ(code(*table), 503);
    // Gone are 500, 501 and 502 and the hundred rows of the purge, 103 in all, which leaves 897.
    EXPECT_EQ(table->recordCount(), kRows - 103);
    EXPECT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(code(*table), 700);
    table->first();
    EXPECT_EQ(code(*table), 101);
}

INSTANTIATE_TEST_SUITE_P(Engine, CursorNavigation, testing::Values(CursorKind::Table, CursorKind::Query),
                         [](const testing::TestParamInfo<CursorKind> &info) {
                             // The text becomes the end of the test's name, so it must differ for
                             // each kind and hold only letters, digits or underscores.
                             return info.param == CursorKind::Table ? "Table" : "Query";
                         });

} // namespace
} // namespace enginetest
