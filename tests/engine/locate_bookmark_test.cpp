// Locate and lookup; bookmarks and refresh while other cursors change the table.

#include "engine_fixture.h"

namespace enginetest {
namespace {

// Every test starts from the twelve sample students and only reads them, so the expected names
// follow from the sample rows and the chosen order alone.
class LocateAndLookup : public EngineTest {
protected:
    void SetUp() override { createStudents(); }
};

TEST_F(LocateAndLookup, LocateMovesToTheFirstMatchInTheCurrentOrder) {
    struct Case {
        QString order;
        QStringList fields;
        QVariantList values;
        engine::LocateOptions options;
        QString found; // "" when nothing matches
    };
    const engine::LocateOptions exact;
    // The first flag ignores case and the second accepts a value that is just the beginning of the
    // field.
    const engine::LocateOptions anyCase{true, false};
    const engine::LocateOptions prefix{false, true};
    const engine::LocateOptions anyCasePrefix{true, true};
    // Field names match in any case, while values do so only with the first flag, which also
    // covers accented letters: "ÁLVARO" finds "álvaro". Ñ stays distinct from N, since "pEÑ"
    // passes over Penalva, which comes earlier by name, and finds Peña. With several fields all
    // must match, and the order picks among the matches: 2A and active gives Carlos by code but
    // Beatriz by name.
    const Case cases[] = {
        {"", {"Nombre"}, {"Chus"}, exact, "Chus"},
        {"", {"nombre"}, {"CHUS"}, exact, ""},
        {"", {"NOMBRE"}, {"CHUS"}, anyCase, "Chus"},
        {"", {"Nombre"}, {"ÁLVARO"}, anyCase, "álvaro"},
        {"", {"Nombre"}, {"Ch"}, exact, ""},
        {"", {"Nombre"}, {"Pe"}, prefix, "Peón"},          // primary order: 40 comes first
        {"INOMBRE", {"Nombre"}, {"Pe"}, prefix, "Penalva"}, // name order
        {"INOMBRE", {"Nombre"}, {"pe"}, prefix, ""},
        {"INOMBRE", {"Nombre"}, {"pEÑ"}, anyCasePrefix, "Peña"},
        {"", {"Curso", "Activo"}, {"2A", true}, exact, "Carlos"},
        {"INOMBRE", {"Curso", "Activo"}, {"2A", true}, exact, "Beatriz"},
        {"INOMBRE", {"Curso", "Activo"}, {"2A", false}, exact, ""},
        {"", {"Alta"}, {QDate(2024, 2, 1)}, exact, "Chus"},
        {"", {"Cuota"}, {35.5}, exact, "Nuñez"},
        {"", {"Codigo"}, {110}, exact, "Penalva"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.toStdString() + " " + c.fields.join(',').toStdString() + " = " +
                     QVariant(c.values).toStringList().join(',').toStdString());
        // A new cursor for each case, so no search depends on where the one before it ended.
        auto table = openTable("alumnos.db", c.order);
        EXPECT_EQ(table->locate(c.fields, c.values, c.options), !c.found.isEmpty());
        if (!c.found.isEmpty()) {
            EXPECT_EQ(table->field("Nombre").asString(), c.found);
        }
    }
}

TEST_F(LocateAndLookup, LocateSearchesOnlyTheView) {
    auto table = openTable("alumnos.db", "ICURSO");
    // The same value at both ends keeps just the rows of course 1A. Peón exists in the table but
    // lies outside, so locate must not find it.
    table->setRange({"1A"}, {"1A"});
    EXPECT_FALSE(table->locate("Nombre", "Peón"));
    EXPECT_TRUE(table->locate("Nombre", "Nuñez"));
}

TEST_F(LocateAndLookup, LookupReadsTheMatchWithoutMoving) {
    auto table = openTable("alumnos.db", "INOMBRE");
    // Leaves the first row before the lookups, so that one which moved the cursor, or set bof
    // again, would be noticed below.
    table->next();
    ASSERT_EQ(table->field("Nombre").asString(), "Beatriz");

    EXPECT_EQ(table->lookup({"Nombre"}, {"Chus"}, "Codigo").toInt(), 90);
    EXPECT_EQ(table->lookup({"CURSO", "activo"}, {"1B", true}, "nombre").toString(), "Nunoz");
    EXPECT_EQ(table->lookup({"Codigo"}, {50}, "Alta").toDate(), QDate(2023, 10, 1));
    // No match gives a null value, not an error.
    EXPECT_TRUE(table->lookup({"Nombre"}, {"Nadie"}, "Codigo").isNull());
    EXPECT_EQ(table->field("Nombre").asString(), "Beatriz");
    EXPECT_FALSE(table->bof());
}

class BookmarkAndRefresh : public EngineTest {
protected:
    void SetUp() override { createStudents(); }
};

TEST_F(BookmarkAndRefresh, BookmarkReturnsToItsRowAfterMovesAndRefresh) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Chus"}));
    const engine::Bookmark mark = table->bookmark();
    EXPECT_TRUE(mark.isValid());

    table->last();
    auto other = openTable();
    // The new row shifts Chus one place down. A bookmark that kept a position would now lead to
    // the row before it.
    appendRow(*other, {{"Codigo", 5}, {"Nombre", "Aarón"}}); // a row before it in name order
    table->refresh();
    EXPECT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(table->field("Nombre").asString(), "Chus");
    // A step from the restored row checks that the cursor also knows its place in the order, not
    // just the row's values.
    table->next();
    EXPECT_EQ(table->field("Nombre").asString(), "Ciro");
}

TEST_F(BookmarkAndRefresh, BookmarkOfADeletedRowFails) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Chus"}));
    const engine::Bookmark mark = table->bookmark();
    // Moves away first, so that the failure below concerns the bookmark's row and not the row the
    // cursor stood on.
    table->first();

    auto other = openTable();
    // The other cursor is in key order, so Chus is found by its code, 90.
    ASSERT_TRUE(other->findKey({90}));
    other->deleteRecord();
    table->refresh();
    EXPECT_FALSE(table->gotoBookmark(mark));
}

TEST_F(BookmarkAndRefresh, RefreshStaysOnTheRowOrGoesToTheNextWhenItWasDeleted) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Chus"}));
    auto other = openTable();

    // Another cursor adds a row before it and changes it: same row after refresh, new values.
    appendRow(*other, {{"Codigo", 5}, {"Nombre", "Aarón"}});
    ASSERT_TRUE(other->findKey({90}));
    other->edit();
    other->field("Curso").setValue("4B");
    other->post();
    table->refresh();
    EXPECT_EQ(table->field("Nombre").asString(), "Chus");
    EXPECT_EQ(table->field("Curso").asString(), "4B");
    EXPECT_EQ(table->recordCount(), 13);

    // Another cursor deletes it: the next row in the order.
    ASSERT_TRUE(other->findKey({90}));
    other->deleteRecord();
    table->refresh();
    EXPECT_EQ(table->field("Nombre").asString(), "Ciro");
    EXPECT_EQ(table->recordCount(), 12);
    // Stepping back from Ciro gives charo, which stood just before the deleted Chus, so the gap
    // has closed on both sides.
    table->prior();
    EXPECT_EQ(table->field("Nombre").asString(), "charo");
}

TEST_F(BookmarkAndRefresh, RefreshGoesToTheNextRowInOrderWhenRowsBeforeItWentToo) {
    auto table = openTable("alumnos.db", "INOMBRE");
    ASSERT_TRUE(table->findKey({"Chus"}));
    auto other = openTable();
    // With Chus at position n, Ciro moves from n+1 to n-1 once both rows are gone. Going back to
    // position n would skip Ciro, so refresh has to find its place by the order's values.
    for (int codigo : {30, 90}) { // álvaro, before it, and Chus
        ASSERT_TRUE(other->findKey({codigo}));
        other->deleteRecord();
    }
    table->refresh();
    EXPECT_EQ(table->field("Nombre").asString(), "Ciro");
}

TEST_F(BookmarkAndRefresh, RefreshAfterTheLastRowWasDeletedStandsOnTheNewLast) {
    auto table = openTable("alumnos.db", "INOMBRE");
    table->last();
    ASSERT_EQ(table->field("Nombre").asString(), "Peón");
    auto other = openTable();
    ASSERT_TRUE(other->findKey({40}));
    other->deleteRecord();

    // No row follows the deleted one, so refresh falls back to the row that is now last.
    table->refresh();
    EXPECT_EQ(table->field("Nombre").asString(), "Peña");
    // Being on the last row is not yet eof; the step that finds no further row sets it.
    table->next();
    EXPECT_TRUE(table->eof());
}

} // namespace
} // namespace enginetest
