// Adding or deleting an index of an engine table needs the table to itself: refused (10241) while
// another desktop holds a record lock on one of its rows, done once the lock is gone.

#include "engine/engine_fixture.h"
#include "viewer/index_rules.h"
#include "viewer/viewer_database.h"

#include <gtest/gtest.h>

namespace {

using enginetest::errorCodeOf;
using viewer::NewIndex;

// Each test plays two desktops: one connection keeps a row in edit, while a viewer database opened
// separately tries to change the indexes. The definitions are read back through a fresh
// connection, so they show what was stored.
class IndexLocks : public enginetest::EngineTest {
protected:
    std::unique_ptr<viewer::ViewerDatabase> openAlias() { return viewer::ViewerDatabase::open(session(), "prueba"); }
    // As a new connection reads it.
    engine::TableDef definition(const QString& table) { return connect()->tableDef(table); }
    QStringList indexNames()
    {
        QStringList names;
        for (const engine::IndexDef& index : definition("alumnos").indexes)
            names << index.name;
        return names;
    }
};

TEST_F(IndexLocks, AddingAndDeletingAreRefusedWhileAnotherDesktopHoldsARow)
{
    createStudents();
    const QStringList before = indexNames();
    auto otherConnection = connect();
    engine::Table theirs(*otherConnection, "alumnos");
    theirs.open();
    // The row has to be found before edit, since edit locks the current record. The lock then
    // stays until cancel.
    ASSERT_TRUE(theirs.findKey({40}));
    theirs.edit();

    auto viewerDb = openAlias();
    // The attempts are wrapped in functions so that errorCodeOf can run them and catch what they
    // throw. One would add an index and the other remove an existing one; both meet the same lock.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"a secondary index", [&] { viewerDb->addIndex("alumnos", NewIndex{"ICIUDAD", "Nombre", viewer::IndexUnique}); }},
        {"deleting an index", [&] { viewerDb->deleteIndex("alumnos", "INOMBRE"); }},
    };
    for (const auto& [what, action] : refused)
        EXPECT_EQ(errorCodeOf(action), 10241) << what;
    // A refusal must leave the definition whole, with no index half added or half removed.
    EXPECT_EQ(indexNames(), before);

    // Cancel gives the lock back without changing the row. The same viewer database then succeeds,
    // so a refusal does not leave it unusable.
    theirs.cancel();
    viewerDb->deleteIndex("alumnos", "INOMBRE");
    EXPECT_FALSE(indexNames().contains("INOMBRE"));
}

TEST_F(IndexLocks, ANewPrimaryKeyIsRefusedWhileAnotherDesktopHoldsARow)
{
    engine::TableDef def;
    def.name = "notas";
    def.fields = {{"Codigo", engine::FieldKind::LongInt, 0}, {"Texto", engine::FieldKind::Alpha, 10}};
    db().createTable(def);
    {
        // The block closes this table once its row is posted, so the only hold on notas during the
        // attempt is the other desktop's.
        engine::Table notes(db(), "notas");
        notes.open();
        enginetest::appendRow(notes, {{"Codigo", 1}, {"Texto", "a"}});
    }
    auto otherConnection = connect();
    engine::Table theirs(*otherConnection, "notas");
    theirs.open();
    theirs.first();
    theirs.edit();

    auto viewerDb = openAlias();
    EXPECT_EQ(errorCodeOf([&] { viewerDb->addIndex("notas", NewIndex{{}, "Codigo", viewer::IndexPrimary | viewer::IndexUnique}); }),
              10241);
    EXPECT_TRUE(definition("notas").primaryKey.isEmpty());

    theirs.cancel();
    // A primary key has an empty index name. The same call that was refused above goes through
    // once the lock is gone.
    viewerDb->addIndex("notas", NewIndex{{}, "Codigo", viewer::IndexPrimary | viewer::IndexUnique});
    EXPECT_EQ(definition("notas").primaryKey, QStringList{"Codigo"});
}

} // namespace
