// How a printed grid is cut into pages: the scales from printer to screen, the page-wide column
// groups and the page-high record groups.

#include "viewer/grid_pages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace viewer {
// The test framework finds PrintTo through the namespace of its argument, so it has to live in
// viewer beside ItemRange. With it a failed comparison shows groups as [0..38] instead of the
// bytes of the struct.
void PrintTo(const ItemRange& range, std::ostream* out) { *out << '[' << range.first << ".." << range.last << ']'; }
} // namespace viewer

namespace {

using viewer::ItemRange;
using Groups = QVector<ItemRange>;

// The widths and the page width share one unit. The expected ranges count columns from zero and
// include both ends, so {0, 2} is three columns and {1, 1} is one.
struct ColumnCase {
    const char* what;
    QVector<int> widths;
    int pageWidth;
    Groups expected;
};

class ColumnGroups : public testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnGroups, CutTheColumnsIntoPages)
{
    EXPECT_EQ(viewer::columnGroups(GetParam().widths, GetParam().pageWidth), GetParam().expected) << GetParam().what;
}

// Four columns of 300 on a page of 700 show the rule: two make 600, a third would make 900, so
// column 2 opens the next page and its own 300 counts there before column 3 joins it at 600. An
// overwide column is never cut or dropped; it becomes a group of one.
INSTANTIATE_TEST_SUITE_P(
    Widths, ColumnGroups,
    testing::Values(ColumnCase{"narrower than a page: one group", {100, 100, 100}, 500, {{0, 2}}},
                    ColumnCase{"exactly the page still fits", {200, 300}, 500, {{0, 1}}},
                    ColumnCase{"one pixel over opens a new page", {200, 301}, 500, {{0, 0}, {1, 1}}},
                    ColumnCase{"the column opening a page counts in it", {300, 300, 300, 300}, 700, {{0, 1}, {2, 3}}},
                    ColumnCase{"a wider column stands alone, closing those before", {100, 600, 100}, 500,
                               {{0, 0}, {1, 1}, {2, 2}}},
                    ColumnCase{"a wider first column", {600, 100, 100}, 500, {{0, 0}, {1, 2}}},
                    ColumnCase{"a wider last column", {100, 100, 600}, 500, {{0, 1}, {2, 2}}},
                    ColumnCase{"two wider columns in a row", {600, 700}, 500, {{0, 0}, {1, 1}}},
                    ColumnCase{"the last column closes the final group", {250, 250, 250}, 500, {{0, 1}, {2, 2}}},
                    ColumnCase{"one column", {80}, 500, {{0, 0}}},
                    ColumnCase{"no columns", {}, 500, {}}),
    [](const auto& info) { return std::to_string(info.index); });

// The ranges are zero-based and inclusive here too, so {78, 99} is 22 records.
struct RecordCase {
    const char* what;
    int records;
    int rowHeight;
    int pageHeight;
    Groups expected;
};

class RecordGroups : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordGroups, LeaveRoomForTheTitleRow)
{
    const RecordCase& c = GetParam();
    EXPECT_EQ(viewer::recordGroups(c.records, c.rowHeight, c.pageHeight), c.expected) << c.what;
}

// Each page gives one of its rows to the titles. 800 / 20 is 40 rows and so 39 records; 39 / 10
// rounds down to 3 rows and so 2 records. With 30 / 20 only one row fits and the titles would
// leave no room, yet each group still takes one record, so the cutting always moves forward.
INSTANTIATE_TEST_SUITE_P(
    Heights, RecordGroups,
    testing::Values(RecordCase{"forty rows a page: 39, 39, 22", 100, 20, 800, {{0, 38}, {39, 77}, {78, 99}}},
                    RecordCase{"a page and one record", 40, 20, 800, {{0, 38}, {39, 39}}},
                    RecordCase{"exactly a page", 39, 20, 800, {{0, 38}}},
                    RecordCase{"a page height between rows rounds down", 5, 10, 39, {{0, 1}, {2, 3}, {4, 4}}},
                    RecordCase{"one record", 1, 20, 800, {{0, 0}}},
                    RecordCase{"no records: nothing to print", 0, 20, 800, {}},
                    RecordCase{"a page lower than two rows still prints a record a page", 3, 20, 30,
                               {{0, 0}, {1, 1}, {2, 2}}}),
    [](const auto& info) { return std::to_string(info.index); });

// In the first case 24 dots over 4 and 3 pixels a millimetre give 6 and 8, and the page size is
// the last dot, one less than the count, divided by that scale. In the second, 827 dots over 210
// mm round to 4, and 4 over 5 is less than one, so the scale is 1. Zero pixels a millimetre must
// also end at 1 and not in a division by zero.
TEST(GridPageScale, IsPrinterDotsPerMillimetreOverTheScreensAtLeastOne)
{
    // A4 at 600 dpi: 4961 x 7016 dots, 23.6 dots a millimetre (24); a screen of 4 pixels a mm.
    EXPECT_EQ(viewer::gridPageScale({4961, 7016}, {210, 297}, 4, 3), (viewer::GridPageScale{6, 8, 4960 / 6, 7015 / 8}));
    // A printer coarser than the screen still draws a pixel a dot.
    EXPECT_EQ(viewer::gridPageScale({827, 1169}, {210, 297}, 5, 5), (viewer::GridPageScale{1, 1, 826, 1168}));
    // A screen that does not know its size.
    EXPECT_EQ(viewer::gridPageScale({4961, 7016}, {210, 297}, 0, 0), (viewer::GridPageScale{1, 1, 4960, 7015}));
}

} // namespace
