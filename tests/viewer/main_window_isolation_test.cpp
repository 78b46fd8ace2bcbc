// The transaction menu of the viewer's window over an engine alias: a local database works in
// dirty read alone; a server database offers the three levels outside a transaction and keeps the
// one chosen, starting its transactions at it.

#include "engine/engine_fixture.h"
#include "support/gui_application.h"
#include "viewer/ui/main_window.h"

#include <QAction>
#include <QSqlQuery>

namespace {

class WindowIsolationTest : public enginetest::EngineTest {
protected:
    void SetUp() override
    {
        guiApplication();
        EngineTest::SetUp();
        createStudents();
        form = std::make_unique<TForm1>(session(), ViewerSettings{});
        ASSERT_TRUE(form->OpeningBase("prueba"));
    }
    void TearDown() override
    {
        form.reset();
        EngineTest::TearDown();
    }
    QAction* action(const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // Enabled and checked, for Dirty Read, Committed Read, Repeatable Read.
    QString levels()
    {
        QString out;
        for (const char* name : {"NDirtyRead", "NCommittedRead", "NRepeatableRead"})
            out += QString(action(name)->isEnabled() ? "e" : "-") + (action(name)->isChecked() ? "x " : ". ");
        return out.trimmed();
    }
    // The level of the running transaction, as the server reports it.
    QString serverLevel()
    {
        QSqlQuery shown = form->database()->engineDatabase().run("SHOW transaction_isolation");
        return shown.next() ? shown.value(0).toString() : QString();
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowIsolationTest, TheLevelsOfferedFollowTheKindOfDatabaseAndTheTransaction)
{
    if (!onPostgres()) {
        EXPECT_EQ(form->databaseKind(), "STANDARD");
        EXPECT_EQ(levels(), "ex -. -.");
        action("NStartTransaction")->trigger();
        EXPECT_EQ(levels(), "ex -. -.");
        action("NCommit")->trigger();
        EXPECT_EQ(levels(), "ex -. -.");
        return;
    }
    EXPECT_EQ(form->databaseKind(), "SQL");
    EXPECT_EQ(levels(), "e. ex e.");
    action("NRepeatableRead")->trigger();
    EXPECT_EQ(form->database()->isolation(), viewer::Isolation::RepeatableRead);
    EXPECT_EQ(levels(), "e. e. ex");
    action("NStartTransaction")->trigger();
    EXPECT_EQ(levels(), "-. -. ex");
    EXPECT_EQ(serverLevel(), "repeatable read");
    action("NRollback")->trigger();
    EXPECT_EQ(levels(), "e. e. ex");
    EXPECT_FALSE(action("NRollback")->isEnabled());
}

} // namespace
