// How an index of an Access table, as libmdb reads it, is listed on the Indexes page.

#include "viewer/access_indexes.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Key columns are numbered from 1, so column 1 is Id and column 4 is City, while 0 and 5 fall
// outside.
const QStringList kColumns = {"Id", "Surname", "Name", "City"};

// Fills in an index by hand, adding the keys in the order given; the column is a signed short, so
// a test can pass -1.
MdbIndex mdbIndex(const char* name, unsigned char type, unsigned char flags, std::initializer_list<std::pair<short, unsigned char>> keys)
{
    MdbIndex index;
    // The loop below uses num_keys as its next free slot, so it has to start at 0.
    std::memset(&index, 0, sizeof index);
    std::strncpy(index.name, name, MDB_MAX_OBJ_NAME);
    index.index_type = type;
    index.flags = flags;
    for (const auto& [column, order] : keys) {
        index.key_col_num[index.num_keys] = column;
        index.key_col_order[index.num_keys] = order;
        ++index.num_keys;
    }
    return index;
}

// Field names are expected joined with semicolons in key order, not table order: keys 3 and 2 give
// Name;Surname. Index type 1 makes an index primary, and unique even with no flag set, while
// descending needs every key column to be descending.
TEST(AccessIndexes, NameKeyColumnsPrimaryUniqueAndDescending)
{
    struct Case {
        const char* what;
        MdbIndex index;
        viewer::ViewerIndex expected;
    };
    const Case cases[] = {
        {"the primary key", mdbIndex("PrimaryKey", 1, MDB_IDX_UNIQUE, {{1, MDB_ASC}}), {"PrimaryKey", "Id", true, true, false, false, {}}},
        {"a primary key without its unique flag is unique", mdbIndex("PrimaryKey", 1, 0, {{1, MDB_ASC}}),
         {"PrimaryKey", "Id", true, true, false, false, {}}},
        {"two columns in key order", mdbIndex("ByPerson", 0, 0, {{2, MDB_ASC}, {3, MDB_ASC}}),
         {"ByPerson", "Surname;Name", false, false, false, false, {}}},
        {"unique", mdbIndex("ByCity", 0, MDB_IDX_UNIQUE | MDB_IDX_IGNORENULLS, {{4, MDB_ASC}}),
         {"ByCity", "City", false, true, false, false, {}}},
        {"every column down", mdbIndex("Down", 0, 0, {{3, MDB_DESC}, {2, MDB_DESC}}), {"Down", "Name;Surname", false, false, true, false, {}}},
        {"mixed orders are not descending", mdbIndex("Mixed", 0, 0, {{3, MDB_DESC}, {2, MDB_ASC}}),
         {"Mixed", "Name;Surname", false, false, false, false, {}}},
        {"a UTF-8 name", mdbIndex("Ciudad\xc3\xb1", 0, 0, {{4, MDB_ASC}}), {QString::fromUtf8("Ciudadñ"), "City", false, false, false, false, {}}},
    };
    for (const Case& c : cases) {
        const auto listed = viewer::accessIndex(c.index, kColumns);
        // Stops the test when there is no result, because the checks below dereference it.
        ASSERT_TRUE(listed.has_value()) << c.what;
        EXPECT_EQ(listed->name, c.expected.name) << c.what;
        EXPECT_EQ(listed->fields, c.expected.fields) << c.what;
        EXPECT_EQ(listed->primary, c.expected.primary) << c.what;
        EXPECT_EQ(listed->unique, c.expected.unique) << c.what;
        EXPECT_EQ(listed->descending, c.expected.descending) << c.what;
        EXPECT_FALSE(listed->caseInsensitive) << c.what;
        EXPECT_TRUE(listed->expression.isEmpty()) << c.what;
    }
}

// An empty result means the index is left out. One bad column is enough: Past has a valid column
// 2, but its column 5 exceeds the four names, so the whole index is dropped.
TEST(AccessIndexes, ForeignKeysAndKeysOutsideTheTableAreNotListed)
{
    const std::pair<const char*, MdbIndex> cases[] = {
        {"a relationship's foreign key", mdbIndex("OrdersClients", 2, 0, {{1, MDB_ASC}})},
        {"no key column", mdbIndex("Empty", 0, 0, {})},
        {"column 0", mdbIndex("Zero", 0, 0, {{0, MDB_ASC}})},
        {"a column past the last", mdbIndex("Past", 0, 0, {{2, MDB_ASC}, {5, MDB_ASC}})},
        {"a negative column", mdbIndex("Negative", 0, 0, {{-1, MDB_ASC}})},
    };
    for (const auto& [what, index] : cases)
        EXPECT_FALSE(viewer::accessIndex(index, kColumns).has_value()) << what;
    MdbIndex tooMany = mdbIndex("TooMany", 0, 0, {{1, MDB_ASC}});
    // Only one key is filled in, but the count is set one above MDB_MAX_IDX_COLS, and such an
    // index is expected to be left out too.
    tooMany.num_keys = MDB_MAX_IDX_COLS + 1;
    EXPECT_FALSE(viewer::accessIndex(tooMany, kColumns).has_value());
}

} // namespace
