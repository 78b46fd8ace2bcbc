// Adding and deleting indexes per kind of table: the engine's tables through the engine, a Paradox
// primary key by writing the file again with a new .PX (read back with pxlib), and the index files
// nothing here writes.

#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "paradox_reader.h"
#include "support/temp_folder.h"
#include "viewer/index_rules.h"
#include "viewer/paradox_format.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

using viewer::NewIndex;
using viewer::ViewerDatabase;
using viewer::ViewerError;
using viewer::ViewerErrorCode;

// The order counts: a Paradox key must begin at the first field, so Id can be the key and Name
// alone cannot. The rows given to writeItems follow this order too.
const QVector<viewer::ParadoxFormat::Field> kFields = {{"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 10, 0}};

// The tables live in a subfolder and the session's settings file beside it, so a listing of the
// subfolder shows table files and nothing of the session.
class IndexesTest : public testing::Test {
protected:
    IndexesTest() { QDir().mkpath(folder()); }
    QString folder() const { return m_temp.filePath("Data"); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    // Writes the rows in the order given and without a key, so a test can start from a file that
    // is out of order or holds repeated values.
    void writeItems(const std::vector<engine::Record>& rows)
    {
        viewer::writeParadoxTable(path("items.db"), {}, {}, kFields, 0, 866, rows);
    }
    std::unique_ptr<ViewerDatabase> open() { return ViewerDatabase::open(m_session, folder()); }
    // Returns 0 when nothing is thrown. An exception that is not a DbError passes through and
    // fails the test.
    static int codeOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const engine::DbError& error) {
            return error.code();
        }
        return 0;
    }

    // Declared before the session, which builds its path from it and must be destroyed first.
    TempFolder m_temp;
    engine::Session m_session{m_temp.filePath("motor.ini")};
};

TEST_F(IndexesTest, AParadoxPrimaryKeyRewritesTheFileInKeyOrderWithANewPx)
{
    // The ids are written as 30, 10, 20, so only a real rewrite in key order can give 10 first and
    // 30 last.
    writeItems({{qlonglong(30), QString("c")}, {qlonglong(10), QString("a")}, {qlonglong(20), QString("b")}});
    auto db = open();
    EXPECT_TRUE(db->structure("items.db").indexes.isEmpty());
    // The field is called Id in the file; asking for ID shows that the name is matched without
    // regard to case.
    db->addIndex("items.db", NewIndex{{}, "ID", viewer::IndexPrimary | viewer::IndexUnique});

    const ParadoxDump dump = dumpParadox(path("items.db"));
    ASSERT_TRUE(dump.opened);
    EXPECT_EQ(dump.primaryKeyFields, 1);
    ASSERT_EQ(dump.records.size(), 3u);
    EXPECT_EQ(dump.records[0][0].toInt(), 10);
    EXPECT_EQ(dump.records[2][0].toInt(), 30);
    // The index file is checked against the table file, since a .PX that does not match its table
    // would be of no use to a reader.
    EXPECT_TRUE(primaryIndexFits(path("items.db"), path("items.PX")));
    // The database sees the new key, and the table opens on it.
    const viewer::TableStructure structure = db->structure("items.db");
    ASSERT_EQ(structure.indexes.size(), 1);
    EXPECT_TRUE(structure.indexes[0].primary);
    EXPECT_EQ(db->openTable("items.db")->recordCount(), 3);
}

// Two rows share Id 1, so no unique key can exist. The failure must come before the table file is
// replaced, which the comparison of its bytes before and after shows.
TEST_F(IndexesTest, RepeatedParadoxKeysFailWithKeyViolationAndLeaveTheFileAsItWas)
{
    writeItems({{qlonglong(1), QString("a")}, {qlonglong(1), QString("b")}});
    const QByteArray before = m_temp.readFile("Data/items.db");
    auto db = open();
    EXPECT_EQ(codeOf([&] { db->addIndex("items.db", NewIndex{{}, "Id", viewer::IndexPrimary | viewer::IndexUnique}); }),
              int(engine::ErrorCode::KeyViolation));
    EXPECT_EQ(m_temp.readFile("Data/items.db"), before);
    // The list has to be exact: neither a .PX nor a working copy may stay behind after the
    // failure.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList({"items.db"}));
    EXPECT_EQ(db->openTable("items.db")->recordCount(), 2);
}

TEST_F(IndexesTest, WhatNoLibraryWritesFailsWithItsMessage)
{
    writeItems({{qlonglong(1), QString("a")}});
    engine::createDbaseFile(path("clients.dbf"), {{"NAME", 'C', 20, 0}}, 0x57, QDate(2024, 1, 1));
    auto db = open();
    const QString message = "Index files of this format cannot be written here.";
    // Each case is a format for which only the refusal is supported: secondary Paradox indexes,
    // adding or deleting, and dBase indexes on a field or an expression. The error must carry its
    // own code as well as the text, since callers may tell errors apart by code.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a Paradox secondary index", [&] { db->addIndex("items.db", NewIndex{"ByName", "Name", viewer::IndexCaseInsensitive}); }},
        {"a dBase field", [&] { db->addIndex("clients.dbf", NewIndex{"BYNAME", "NAME", 0}); }},
        {"a dBase expression", [&] { db->addIndex("clients.dbf", NewIndex{"BYNAME", "UPPER(NAME)", viewer::IndexExpression}); }},
        {"deleting a Paradox secondary index", [&] { db->deleteIndex("items.db", "X02"); }},
    };
    for (const auto& [what, action] : cases) {
        try {
            action();
            // Reached only when nothing was thrown. It records the failure and goes on, so the
            // remaining cases still run.
            ADD_FAILURE() << what;
        } catch (const ViewerError& error) {
            EXPECT_EQ(error.viewerCode(), ViewerErrorCode::IndexNotWritable) << what;
            EXPECT_EQ(error.error().message, message) << what;
        }
    }
    EXPECT_EQ(dumpParadox(path("items.db")).primaryKeyFields, 0);
}

// Name is the second field. The file's key is told by a number of fields counted from the first,
// as primaryKeyFields shows, so a key on Name alone cannot be expressed.
TEST_F(IndexesTest, AParadoxKeyMustBeTheTablesFirstFields)
{
    writeItems({{qlonglong(1), QString("a")}});
    auto db = open();
    try {
        db->addIndex("items.db", NewIndex{{}, "Name", viewer::IndexPrimary | viewer::IndexUnique});
        ADD_FAILURE() << "added";
    } catch (const ViewerError& error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::KeyNotLeading);
    }
    EXPECT_EQ(dumpParadox(path("items.db")).primaryKeyFields, 0);
}

TEST_F(IndexesTest, EngineTablesGetRealIndexesThatTheStructureLists)
{
    {
        // The block closes the table and the engine's database before the viewer opens the folder,
        // because adding an index needs the table to itself.
        auto engineDb = engine::Database::openFolder(folder());
        engineDb->createTable({"people", {{"Code", engine::FieldKind::LongInt, 0}, {"Name", engine::FieldKind::Alpha, 20}}, {}, {}});
        engine::Table people(*engineDb, "people");
        people.open();
        for (const auto& [code, name] : {std::pair{1, "oso"}, {2, "Ñu"}, {3, "nube"}}) {
            people.append();
            people.field("Code").setValue(code);
            people.field("Name").setValue(QString::fromUtf8(name));
            people.post();
        }
    }
    auto db = open();
    // The secondary index is added while the table has no key, and the primary after it. The
    // structure still lists the primary first, which is why ByName is looked for at position 1.
    db->addIndex("people", NewIndex{"ByName", "Name", viewer::IndexCaseInsensitive | viewer::IndexDescending});
    db->addIndex("people", NewIndex{{}, "Code", viewer::IndexPrimary | viewer::IndexUnique});
    const viewer::TableStructure structure = db->structure("people");
    ASSERT_EQ(structure.indexes.size(), 2);
    EXPECT_TRUE(structure.indexes[0].primary);
    EXPECT_EQ(structure.indexes[1].name, "ByName");
    EXPECT_TRUE(structure.indexes[1].descending);
    EXPECT_TRUE(structure.indexes[1].caseInsensitive);
    {
        auto people = db->openTable("people");
        people->setIndexName("ByName");
        QStringList names;
        for (people->first(); !people->eof(); people->next())
            names << people->field("Name").asString();
        // Descending order in the Spanish collation, where Ñ is a letter between N and O: oso, Ñu,
        // nube. Sorting by character code would put Ñu first.
        EXPECT_EQ(names, QStringList({"oso", "Ñu", "nube"}));
    }
    // The name is given in lower case and still finds ByName. The one index left is the primary
    // key.
    db->deleteIndex("people", "byname");
    EXPECT_EQ(db->structure("people").indexes.size(), 1);
}

// The row is posted with no code, which a table without a key accepts. Making Code the key then
// fails as a missing value and not as a repeated one.
TEST_F(IndexesTest, AnEngineKeyOverEmptyValuesIsRefusedAndTheTableKeepsItsRows)
{
    {
        auto engineDb = engine::Database::openFolder(folder());
        engineDb->createTable({"people", {{"Code", engine::FieldKind::LongInt, 0}, {"Name", engine::FieldKind::Alpha, 20}}, {}, {}});
        engine::Table people(*engineDb, "people");
        people.open();
        people.append();
        people.field("Name").setValue("no code");
        people.post();
    }
    auto db = open();
    try {
        db->addIndex("people", NewIndex{{}, "Code", viewer::IndexPrimary | viewer::IndexUnique});
        ADD_FAILURE() << "a key over an empty value was added";
    } catch (const engine::DbError& error) {
        EXPECT_TRUE(error.is(engine::ErrorCode::RequiredField));
        EXPECT_EQ(error.error().message, "Some rows have no value in the fields of the primary key.");
    }
    EXPECT_TRUE(db->structure("people").indexes.isEmpty());
    auto people = db->openTable("people");
    ASSERT_EQ(people->recordCount(), 1);
    // The value is still null, so the refused attempt did not fill it with a zero to make the key
    // possible.
    EXPECT_TRUE(people->field("Code").isNull());
}

} // namespace
