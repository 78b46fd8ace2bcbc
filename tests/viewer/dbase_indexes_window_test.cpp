// The Indexes page of a dBase table with a production index: a row per tag, the expression in its
// own column, and the index selector offering the same tags.

#include "core/scripted_message_service.h"
#include "mdx_file.h"
#include "support/temp_folder.h"
#include "viewer/ui/main_window.h"
#include "viewer_window_test.h"

#include <QComboBox>
#include <QDir>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Opens a folder holding the sample table in the real main window and reads back what its widgets
// show. The test follows the window's own order: OpeningBase for the folder, then setTableName,
// then OpeningTable, after which the grid and the selector are filled. A scripted message service
// stands in for message boxes, so an unexpected message is recorded and fails the test at its end.
class DbaseIndexesWindow : public ViewerWindowTest {
protected:
    TempFolder tmp;
    ScriptedMessageService messages;
    ScopedMessageService scoped{messages};
};

TEST_F(DbaseIndexesWindow, EachTagIsARowWithItsExpressionAndTheSelectorOffersThem)
{
    const QString folder = tmp.filePath("Data");
    QDir().mkpath(folder);
    mdxtest::writeClients(folder, mdxtest::mdxFile(mdxtest::kTags));
    // Declared before the form, which uses the session and must be destroyed first.
    CurrentViewerSession current(tmp.filePath("motor.ini"));
    TForm1 form(current.session, ViewerSettings{});
    ASSERT_TRUE(form.OpeningBase(folder));
    form.setTableName("clients.dbf");
    ASSERT_TRUE(form.OpeningTable());

    auto* grid = form.findChild<QTableWidget*>("StringGrid2");
    ASSERT_NE(grid, nullptr);
    // A plus sign marks a property that holds: BYNAME is unique (column 3) and BYCITY is
    // descending (column 4). The expression goes in the last column.
    const QStringList expected[] = {
        {"BYNAME", "NAME", "", "+", "", "", ""},
        {"BYCITY", "", "", "", "+", "", "UPPER(CITY)+NAME"},
    };
    ASSERT_EQ(grid->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 7; ++column) {
            QTableWidgetItem* item = grid->item(row, column);
            // A cell without an item counts as empty text, so the grid may leave blank cells
            // unset.
            EXPECT_EQ(item ? item->text() : QString(), expected[row][column]) << row << "," << column;
        }
    auto* selector = form.findChild<QComboBox*>("ComboBox1");
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->findText("BYNAME"), -1);
    EXPECT_NE(selector->findText("BYCITY"), -1);
    EXPECT_TRUE(messages.messages().isEmpty());
}

} // namespace
