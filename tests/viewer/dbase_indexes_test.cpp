// The tags of a dBase table's production index (.mdx), read from its header: listed on the
// Indexes page of a folder's file and of an engine database's dBase table; a damaged .mdx lists
// nothing and the table still opens.

#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "support/temp_folder.h"
#include "viewer/table_export.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using viewer::ViewerDatabase;
using viewer::ViewerIndex;

constexpr int kPage = 512;

struct Tag {
    QByteArray name;
    int page;            // where its header starts, in 512-byte pages
    quint8 keyFormat;    // 0x08 descending, 0x40 unique
    quint8 uniqueFlag;
    QByteArray expression;
};

void put16(QByteArray& bytes, int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
void put32(QByteArray& bytes, int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

// A dBase IV multiple-index file as its documented layout has it: the file header, the tag table
// from byte 544 (32-byte slots), each tag's header on its own page; no key pages.
QByteArray mdxFile(const QVector<Tag>& tags)
{
    QByteArray bytes(8 * kPage, '\0');
    bytes[0] = 2;                             // version
    bytes.replace(4, 7, "CLIENTS");           // the .dbf's name
    put16(bytes, 20, 2);                      // pages to a block
    put16(bytes, 22, 1024);                   // block length
    bytes[24] = 1;                            // production index
    bytes[25] = 48;                           // tag slots
    bytes[26] = 32;                           // slot length
    put16(bytes, 28, quint16(tags.size()));  // tags in use
    for (int i = 0; i < tags.size(); ++i) {
        const Tag& tag = tags[i];
        const int slot = 544 + 32 * i;
        put32(bytes, slot, quint32(tag.page));
        bytes.replace(slot + 4, tag.name.size(), tag.name);
        bytes[slot + 15] = tag.expression.contains('(') ? 0x00 : 0x10;
        bytes[slot + 20] = 'C';
        const int header = tag.page * kPage;
        bytes[header + 8] = char(tag.keyFormat);
        bytes[header + 9] = 'C';
        bytes[header + 23] = char(tag.uniqueFlag);
        bytes.replace(header + 24, tag.expression.size(), tag.expression);
    }
    return bytes;
}

const QVector<Tag> kTags = {
    {"BYNAME", 4, 0x40, 1, "NAME"},
    {"BYCITY", 6, 0x08, 0, "UPPER(CITY)+NAME"},
};

class DbaseIndexesTest : public testing::Test {
protected:
    DbaseIndexesTest() { QDir().mkpath(folder()); }
    QString folder() const { return m_temp.filePath("Data"); }
    // clients.dbf with two rows and its production flag (byte 28) as given, and the .mdx beside it.
    void writeTable(const QByteArray& mdx, char productionFlag = 1, const QString& mdxName = "clients.mdx")
    {
        const QString dbf = QDir(folder()).filePath("clients.dbf");
        engine::createDbaseFile(dbf, {{"NAME", 'C', 20, 0}, {"CITY", 'C', 20, 0}}, 0x57, QDate(2024, 1, 1));
        engine::DbfFile(dbf).appendAll({{QString("Ana"), QString("Vigo")}, {QString("Luis"), QString("Lugo")}});
        QByteArray bytes = m_temp.readFile("Data/clients.dbf");
        bytes[28] = productionFlag;
        m_temp.writeFile("Data/clients.dbf", bytes);
        if (!mdx.isNull())
            m_temp.writeFile("Data/" + mdxName, mdx);
    }
    std::unique_ptr<ViewerDatabase> open() { return ViewerDatabase::open(m_session, folder()); }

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

TEST_F(DbaseIndexesTest, AnEngineDatabasesDbaseTableListsItsTagsToo)
{
    engine::Database::openFolder(folder());
    writeTable(mdxFile(kTags), 1, "CLIENTS.MDX"); // the name differs only in case
    auto db = open();
    expectTags(db->structure("clients.dbf").indexes);
}

TEST_F(DbaseIndexesTest, NoProductionIndexOrADamagedOneListsNothing)
{
    const QByteArray good = mdxFile(kTags);
    QByteArray tooManyTags = good;
    put16(tooManyTags, 28, 49);
    QByteArray pageOutside = good;
    put32(pageOutside, 544 + 32, 4000);
    QByteArray pageZero = good;
    put32(pageZero, 544, 0);
    QByteArray unterminated = mdxFile({{"BYCITY", 7, 0, 0, QByteArray(kPage - 24, 'X')}});
    QByteArray nameless = good;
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
    ASSERT_EQ(copied.indexes.size(), 1);
    EXPECT_EQ(copied.indexes[0].name, "BYNAME");
    EXPECT_EQ(copied.indexes[0].fields, QStringList{"NAME"});
    EXPECT_TRUE(copied.indexes[0].unique);
}

} // namespace
