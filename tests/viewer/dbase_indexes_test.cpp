// The tags of a dBase table's production index (.mdx), read from its header: listed on the
// Indexes page of a folder's file and of an engine database's dBase table; a damaged .mdx lists
// nothing and the table still opens.

#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "mdx_file.h"
#include "support/temp_folder.h"
#include "viewer/table_export.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using viewer::ViewerDatabase;
using viewer::ViewerIndex;
using namespace mdxtest;

// Writes a small clients table and its .mdx into a temporary folder, opens that folder through
// ViewerDatabase and compares the indexes it reports. A test builds the .mdx bytes first, writes
// them with writeTable, and then calls open, since the viewer reads what is on disk at that
// moment. The helper expectTags holds the expected reading of the two sample tags, so the plain
// folder and the engine database are held to the same result. The damaged cases start from the
// same good bytes and change one thing each.
class DbaseIndexesTest : public testing::Test {
protected:
    DbaseIndexesTest() { QDir().mkpath(folder()); }
    QString folder() const { return m_temp.filePath("Data"); }
    void writeTable(const QByteArray& mdx, char productionFlag = 1, const QString& mdxName = "clients.mdx")
    {
        writeClients(folder(), mdx, productionFlag, mdxName);
    }
    std::unique_ptr<ViewerDatabase> open() { return ViewerDatabase::open(m_session, folder()); }

    // The two tags differ in kind: BYNAME indexes a plain field and fills fields, while BYCITY
    // indexes an expression and leaves fields empty. The size check returns from this helper
    // alone, before the subscripts could run past the end; the calling test goes on.
    static void expectTags(const QVector<ViewerIndex>& indexes)
    {
        ASSERT_EQ(indexes.size(), 2);
        EXPECT_EQ(indexes[0].name, "BYNAME");
        EXPECT_EQ(indexes[0].fields, "NAME");
        EXPECT_EQ(indexes[0].expression, "");
        EXPECT_TRUE(indexes[0].unique);
        EXPECT_FALSE(indexes[0].descending);
        EXPECT_EQ(indexes[1].name, "BYCITY");
        EXPECT_EQ(indexes[1].fields, "");
        EXPECT_EQ(indexes[1].expression, "UPPER(CITY)+NAME");
        EXPECT_FALSE(indexes[1].unique);
        EXPECT_TRUE(indexes[1].descending);
        for (const ViewerIndex& index : indexes) {
            EXPECT_FALSE(index.primary);
            EXPECT_FALSE(index.caseInsensitive);
        }
    }

    // Declared before the session because the session's ini path comes from it; members are
    // destroyed in reverse, so the session ends before its folder goes.
    TempFolder m_temp;
    engine::Session m_session{m_temp.filePath("motor.ini")};
};

TEST_F(DbaseIndexesTest, TheProductionIndexTagsAreListedAndTheTableStillOpens)
{
    writeTable(mdxFile(kTags));
    auto db = open();
    expectTags(db->structure("clients.dbf").indexes);
    EXPECT_EQ(db->openTable("clients.dbf")->recordCount(), 2);
}

// The viewer refuses the edit itself, with ViewerError from edit(), so a caller that ignores
// isReadOnly still cannot change a row.
TEST_F(DbaseIndexesTest, AFolderTableWithAProductionIndexIsReadOnlySoTheIndexIsNeverLeftBehind)
{
    writeTable(mdxFile(kTags));
    auto db = open();
    auto table = db->openTable("clients.dbf");
    EXPECT_TRUE(table->isReadOnly());
    EXPECT_THROW(table->edit(), viewer::ViewerError);
}

TEST_F(DbaseIndexesTest, AnEngineDatabasesDbaseTableListsItsTagsToo)
{
    // Makes the folder an engine database before the table is written into it; the returned handle
    // is dropped at once, so the viewer opens the database by itself.
    engine::Database::openFolder(folder());
    writeTable(mdxFile(kTags), 1, "CLIENTS.MDX"); // the name differs only in case
    auto db = open();
    expectTags(db->structure("clients.dbf").indexes);
    // Edited in place, the file would leave its index behind.
    EXPECT_TRUE(db->openTable("clients.dbf")->isReadOnly());
}

TEST_F(DbaseIndexesTest, NoProductionIndexOrADamagedOneListsNothing)
{
    const QByteArray good = mdxFile(kTags);
    QByteArray tooManyTags = good;
    // The count of tags in use is raised to 49 while the file keeps its real entries, so the
    // reader must check the count before it walks the table.
    put16(tooManyTags, 28, 49);
    QByteArray pageOutside = good;
    // The first tag entry starts at 544 and the next one 32 bytes later, so this breaks the second
    // tag alone. The first remains readable, yet the expected list is empty: one bad tag discards
    // the whole index.
    put32(pageOutside, 544 + 32, 4000);
    QByteArray pageZero = good;
    put32(pageZero, 544, 0);
    // The expression is filled with X to the very end of its space, leaving no room for the zero
    // byte that would end it.
    QByteArray unterminated = mdxFile({{"BYCITY", 7, 0, 0, QByteArray(kPage - 24, 'X')}});
    QByteArray nameless = good;
    // The name lies 4 bytes into the first entry (544 + 4 = 548). Replacing 11 bytes with 11 zero
    // bytes keeps every later offset where it was.
    nameless.replace(548, 11, QByteArray(11, '\0'));
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"the flag unset", [&] { writeTable(good, 0); }},
        {"the flag set, no .mdx", [&] { writeTable(QByteArray()); }},
        {"an empty .mdx", [&] { writeTable(QByteArray("")); }},
        {"a cut header", [&] { writeTable(good.left(20)); }},
        {"a cut tag table", [&] { writeTable(good.left(560)); }},
        {"a cut tag header", [&] { writeTable(good.left(6 * kPage + 10)); }},
        {"more tags in use than slots", [&] { writeTable(tooManyTags); }},
        {"a tag header past the end", [&] { writeTable(pageOutside); }},
        {"a tag header on the file header", [&] { writeTable(pageZero); }},
        {"an expression without its end", [&] { writeTable(unterminated); }},
        {"a tag without a name", [&] { writeTable(nameless); }},
    };
    // The folder is rebuilt for each case, because an .mdx left by the previous one would
    // otherwise be read when a case writes none. A null QByteArray stands for no file and an empty
    // one for a file of zero length.
    for (const auto& [what, write] : cases) {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        write();
        auto db = open();
        EXPECT_TRUE(db->structure("clients.dbf").indexes.isEmpty()) << what;
        EXPECT_EQ(db->openTable("clients.dbf")->recordCount(), 2) << what;
    }
}

TEST_F(DbaseIndexesTest, ExportingWithIndexesCopiesTheFieldTagsAndLeavesTheExpressionsOut)
{
    writeTable(mdxFile(kTags));
    auto db = open();
    const viewer::TableStructure structure = db->structure("clients.dbf");
    viewer::ExportSource source;
    source.fields = structure.fields;
    // One kind per field, in the order of source.fields; the values of a row follow the same
    // order.
    source.kinds = {engine::FieldKind::Alpha, engine::FieldKind::Alpha};
    source.indexes = structure.indexes;
    source.rows = {{QString("Ana"), QString("Vigo")}};
    auto engineDb = engine::Database::openFolder(m_temp.filePath("engine"));
    viewer::ExportTarget target;
    target.format = viewer::ExportFormat::EngineDatabase;
    target.database = engineDb.get();
    target.tableName = "Clients";
    viewer::ExportOptions options;
    options.copyIndexes = true;
    viewer::exportTable(source, target, options);
    const engine::TableDef& copied = engineDb->tableDef("Clients");
    // Of the two source tags one arrives: BYCITY has an expression and no field list, so there is
    // nothing to build an engine index from.
    ASSERT_EQ(copied.indexes.size(), 1);
    EXPECT_EQ(copied.indexes[0].name, "BYNAME");
    EXPECT_EQ(copied.indexes[0].fields, QStringList{"NAME"});
    EXPECT_TRUE(copied.indexes[0].unique);
}

} // namespace
