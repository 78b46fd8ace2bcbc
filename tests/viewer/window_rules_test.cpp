/*
 * Checks the viewer's rules that can be tried without opening a window: the wording of counts and
 * captions, field names and index membership, window widths, the splitting of paths, and temporary
 * aliases for Access files. Most tests pass literal input to a plain function and compare its
 * result. The alias tests instead give AccessAliases three callbacks onto a set of names in
 * memory, so what it adds and removes can be read from that set.
 */
#include "viewer/access_aliases.h"
#include "viewer/database_paths.h"
#include "viewer/status_texts.h"
#include "viewer/structure_rules.h"
#include "viewer/window_geometry.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace viewer;

TEST(StatusTexts, CountsSayTheWordInTheRightNumber)
{
    // Only a count of 1 takes the singular; 0 is plural. QueryRecords uses the same word as
    // Records.
    const struct {
        CountKind kind;
        int count;
        const char* text;
    } cases[] = {
        {CountKind::Records, 1, "1 record"},   {CountKind::Records, 0, "0 records"},
        {CountKind::QueryRecords, 12, "12 records"}, {CountKind::Fields, 1, "1 field"},
        {CountKind::Fields, 5, "5 fields"},    {CountKind::Indexes, 1, "1 index"},
        {CountKind::Indexes, 2, "2 indexes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countText(c.kind, c.count), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(tableCountText(1), "1 table");
    EXPECT_EQ(tableCountText(3), "3 tables");
}

TEST(StatusTexts, CaptionAndEngineFailure)
{
    EXPECT_EQ(windowCaption("Quillon", {}), "Quillon");
    EXPECT_EQ(windowCaption("Quillon", "/tmp/My Data"), "Quillon - /tmp/My Data");
    // The parts are separated by a lone carriage return, with no line feed, and the engine's own
    // message stands in double quotes.
    EXPECT_EQ(engineFailureText("Opening database failed.", "no such folder"),
              "Opening database failed.\rMessage:\r\"no such folder\"");
}

TEST(StructureRules, LongFieldNamesAreCutAfterSeventeenCharacters)
{
    // The limit counts the characters kept, not the length shown: 17 letters stay whole, while 18
    // become 17 plus three dots, 20 in all.
    EXPECT_EQ(shownFieldName("ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(shownFieldName("ABCDEFGHIJKLMNOPQR"), "ABCDEFGHIJKLMNOPQ...");
    EXPECT_EQ(shownFieldName("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOPQ...");
}

TEST(StructureRules, IndexedByWholeItemsOfAnyIndex)
{
    // Each string in lists is one index, its fields separated by semicolons. An item must match as
    // a whole but letter case does not count, so "name" finds "NAME" while "Names" does not serve
    // for "Name".
    const struct {
        const char* field;
        QStringList lists;
        bool indexed;
    } cases[] = {
        {"Name", {"Name"}, true},
        {"Name", {"Code;Name"}, true},
        {"Name", {"Name;Code"}, true},
        {"Name", {"A;Name;B"}, true},
        {"name", {"Code;NAME"}, true},
        // The name inside a longer one is not the field; its own item later in the list is.
        {"Name", {"FirstName;Name"}, true},
        {"Name", {"FirstName"}, false},
        {"Name", {"Names;Code"}, false},
        {"Name", {"Code", "Other;Name"}, true},
        {"Name", {}, false},
        {"CustomerReference20", {"Date;CustomerReference20"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isIndexedField(c.field, c.lists), c.indexed) << c.field << " in " << c.lists.join('|').toStdString();
}

TEST(WindowGeometry, AutoWidthFollowsTheColumns)
{
    // The columns add up to 164, so 38 pixels are added for what the grid needs besides them.
    EXPECT_EQ(neededGridWidth({64, 100}), 202);
    // The window changes by needed minus grid: 585 + (900 - 460) = 1025, and 825 + (600 - 700) =
    // 725. For 202 the sum would be 327, but the width stops at 584. For 1850 it would be 1975,
    // more than the screen, so the result is 1920. When needed equals grid the window keeps its
    // width and is not recentred.
    const struct {
        int needed, grid, window, screen;
        AutoWidth expected;
    } cases[] = {
        {500, 500, 600, 1920, {600, false}},  // nothing to do
        {202, 460, 585, 1920, {584, true}},   // two narrow columns
        {900, 460, 585, 1920, {1025, true}},  // wider by the difference
        {1850, 460, 585, 1920, {1920, true}}, // less than 128 pixels left: the whole screen
        {600, 700, 825, 1920, {725, true}},   // narrower by the difference
    };
    for (const auto& c : cases) {
        const AutoWidth width = autoWidth(c.needed, c.grid, c.window, c.screen);
        EXPECT_EQ(width.windowWidth, c.expected.windowWidth) << c.needed;
        EXPECT_EQ(width.recentre, c.expected.recentre) << c.needed;
    }
}

TEST(DatabasePaths, CommandLineAndFolders)
{
    // A path with a space arrives as two arguments, which are joined again with one space.
    const QString path = commandLinePath({"C:\\My", "Data\\orders.db"});
    EXPECT_EQ(path, "C:\\My Data\\orders.db");
    EXPECT_EQ(folderOfPath(path), "C:\\My Data");
    EXPECT_EQ(lastPartOfPath(path), "orders.db");
    // At the root the separator stays, as "C:" or an empty string would no longer name the root
    // folder; deeper folders lose theirs.
    EXPECT_EQ(folderOfPath("C:\\orders.db"), "C:\\");
    EXPECT_EQ(folderOfPath("/tmp/My Data/orders.db"), "/tmp/My Data");
    EXPECT_EQ(folderOfPath("/orders.db"), "/");
    EXPECT_TRUE(isAccessFile("/x/Shop.MDB"));
    EXPECT_FALSE(isAccessFile("/x/shop.db"));
}

TEST(DatabasePaths, AliasFolderFromItsParameters)
{
    EXPECT_EQ(aliasFolder({"TYPE=STANDARD", "PATH=/data/db"}), "/data/db");
    // SERVER NAME and DATABASE NAME hold a file, so its last part is cut off, whereas PATH is
    // already a folder and is taken as it stands.
    EXPECT_EQ(aliasFolder({"SERVER NAME=/srv/base/main.gdb"}), "/srv/base");
    EXPECT_EQ(aliasFolder({"DATABASE NAME=C:\\Shop\\shop.mdb"}), "C:\\Shop");
    // PATH wins even when it comes second, and the parameter names match in any letter case.
    EXPECT_EQ(aliasFolder({"Database Name=x.mdb", "path=/first"}), "/first");
    EXPECT_EQ(aliasFolder({"HOST=localhost"}), "");
}

namespace {
// Stands in for the engine's alias list. The callbacks hold this object's address, so it must be
// declared before the AccessAliases that uses it and not be moved. The path passed on adding is
// thrown away, so path lookups have to be answered from AccessAliases' own record.
struct FakeAliases {
    QSet<QString> names;
    AccessAliases::Session session()
    {
        return {[this](const QString& n) { return names.contains(n); },
                [this](const QString& n, const QString&) { names.insert(n); },
                [this](const QString& n) { names.remove(n); }};
    }
};
} // namespace

TEST(AccessAliases, ReusedByPathNumberedAndDeletedAtTheEnd)
{
    FakeAliases fake;
    fake.names = {"shop"};
    AccessAliases aliases(fake.session());
    EXPECT_FALSE(aliases.created());
    // The first request for a path makes an alias; asking again for the same path gives the same
    // name and uses up no number.
    EXPECT_EQ(aliases.MSAccessSearch("/a/one.mdb"), "TempQLNAccessAlias1");
    EXPECT_EQ(aliases.MSAccessSearch("/a/one.mdb"), "TempQLNAccessAlias1");
    EXPECT_EQ(aliases.MSAccessSearch("/a/two.mdb"), "TempQLNAccessAlias2");
    EXPECT_EQ(aliases.MSAccessSearch("/a/ONE.mdb"), "TempQLNAccessAlias3"); // the path compared exactly
    EXPECT_TRUE(aliases.created());
    EXPECT_EQ(aliases.GetAccessPath("TempQLNAccessAlias2"), "/a/two.mdb");
    EXPECT_EQ(aliases.shown("TempQLNAccessAlias1"), "/a/one.mdb");
    EXPECT_EQ(aliases.shown("shop"), "shop");
    aliases.deleteAll();
    // Only the three names made here are removed; the alias that was there beforehand stays.
    EXPECT_EQ(fake.names, QSet<QString>{"shop"});
}

TEST(AccessAliases, AUserAliasWithTheSameWordIsNeitherOursNorDeleted)
{
    FakeAliases fake;
    // The name is taken before AccessAliases starts. Ownership goes by what the object itself
    // created, not by how a name begins, so this one is not temporary, is shown unchanged, and
    // pushes the first new alias on to number 2.
    fake.names = {"TempQLNAccessAlias1"};
    AccessAliases aliases(fake.session());
    EXPECT_FALSE(aliases.isTemporary("TempQLNAccessAlias1"));
    EXPECT_EQ(aliases.shown("TempQLNAccessAlias1"), "TempQLNAccessAlias1");
    EXPECT_EQ(aliases.MSAccessSearch("/a/one.mdb"), "TempQLNAccessAlias2");
    aliases.deleteAll();
    EXPECT_EQ(fake.names, QSet<QString>{"TempQLNAccessAlias1"});
}
