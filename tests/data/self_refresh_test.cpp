// Self-refreshing tables: another desktop's changes reach a registered table at the next tick,
// never while the table or one of its details is edited.

#include "data/self_refresh.h"
#include "engine/database.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::FieldKind;

class SelfRefresh : public testing::Test {
protected:
    void SetUp() override {
        mine = engine::Database::openFolder(folder.path());
        engine::TableDef students{"alumnos", {{"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 30}},
                                  {"Codigo"}, {}};
        engine::TableDef receipts{"recibos",
                                  {{"Factura", FieldKind::LongInt, 0}, {"Cliente", FieldKind::LongInt, 0}},
                                  {"Factura"},
                                  {engine::IndexDef{"ICLIENTE", {"Cliente"}}}};
        mine->createTable(students);
        mine->createTable(receipts);
        theirs = engine::Database::openFolder(folder.path());
        add(*theirs, "alumnos", {{"Codigo", 1}, {"Nombre", "ANA"}});
        add(*theirs, "recibos", {{"Factura", 1}, {"Cliente", 1}});
        grid = std::make_unique<TSelfRefreshTable>(*mine, "alumnos.db");
        grid->open();
    }
    void TearDown() override {
        grid.reset();
        TRefresher::Refresher().tick(); // forget this test's changes
    }

    static void add(engine::Database &db, const QString &table, const std::vector<std::pair<QString, QVariant>> &values) {
        engine::Table t(db, table);
        t.open();
        t.append();
        for (const auto &[field, value] : values)
            t.field(field).setValue(value);
        t.post();
    }

    TempFolder folder;
    std::unique_ptr<engine::Database> mine;
    std::unique_ptr<engine::Database> theirs;
    std::unique_ptr<TSelfRefreshTable> grid;
};

TEST_F(SelfRefresh, AnotherDesktopsRowArrivesAtTheNextTick) {
    EXPECT_EQ(grid->recordCount(), 1);
    add(*theirs, "alumnos", {{"Codigo", 2}, {"Nombre", "LUIS"}});
    EXPECT_EQ(grid->recordCount(), 1); // nothing happens between ticks
    TRefresher::Refresher().tick();
    EXPECT_EQ(grid->recordCount(), 2);
    EXPECT_TRUE(TRefresher::Refresher().pending().isEmpty());
}

TEST_F(SelfRefresh, ASecondGridOfThisProgramSeesTheFirstOnesPost) {
    TSelfRefreshTable other(*mine, "alumnos.db");
    other.open();
    add(*mine, "alumnos", {{"Codigo", 2}, {"Nombre", "LUIS"}});
    TRefresher::Refresher().tick();
    EXPECT_EQ(other.recordCount(), 2);
    EXPECT_EQ(grid->recordCount(), 2);
}

TEST_F(SelfRefresh, ATableWaitsWhileItOrOneOfItsDetailsIsEdited) {
    TSelfRefreshTable receipts(*mine, "recibos.db");
    receipts.setIndexFieldNames("Cliente");
    receipts.setMaster(grid.get(), "Codigo");
    receipts.open();
    int refreshes = 0;
    grid->AfterRefresh = [&](engine::Table &) { ++refreshes; };

    add(*theirs, "alumnos", {{"Codigo", 2}, {"Nombre", "LUIS"}});
    receipts.edit(); // a detail of the grid is being edited
    TRefresher::Refresher().tick();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(TRefresher::Refresher().pending().contains(grid.get()));
    receipts.cancel();

    grid->edit(); // the grid itself is being edited
    TRefresher::Refresher().tick();
    EXPECT_EQ(refreshes, 0);
    grid->cancel();

    TRefresher::Refresher().tick(); // no new change, but the pending refresh happens now
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(grid->recordCount(), 2);
}

TEST_F(SelfRefresh, AHoldKeepsTablesPendingUntilReleased) {
    add(*theirs, "alumnos", {{"Codigo", 2}, {"Nombre", "LUIS"}});
    {
        RefreshHold hold;
        TRefresher::Refresher().tick();
        EXPECT_EQ(grid->recordCount(), 1);
    }
    TRefresher::Refresher().applicationActivated();
    EXPECT_EQ(grid->recordCount(), 2);
}

TEST_F(SelfRefresh, APendingTableClosedBeforeTheTickIsDropped) {
    add(*theirs, "alumnos", {{"Codigo", 2}, {"Nombre", "LUIS"}});
    grid->edit();
    TRefresher::Refresher().tick();
    ASSERT_TRUE(TRefresher::Refresher().pending().contains(grid.get()));
    grid->cancel();
    grid->close();
    EXPECT_FALSE(TRefresher::Refresher().pending().contains(grid.get()));
    EXPECT_FALSE(TRefresher::Refresher().tables().contains(grid.get()));
}

TEST_F(SelfRefresh, TurningSelfRefreshOffUnregistersAtOnce) {
    grid->setSelfRefreshEnabled(false);
    add(*theirs, "alumnos", {{"Codigo", 2}, {"Nombre", "LUIS"}});
    TRefresher::Refresher().tick();
    EXPECT_EQ(grid->recordCount(), 1);
    grid->setSelfRefreshEnabled(true);
    add(*theirs, "alumnos", {{"Codigo", 3}, {"Nombre", "EVA"}});
    TRefresher::Refresher().tick();
    EXPECT_EQ(grid->recordCount(), 3);
}

} // namespace
