// Folders of foreign files: Paradox tables (pxlib, in their header's code page, with .MB and .PX),
// dBase files with memos (CP1251), ASCII text. Each opened table lives in a private shadow; edits
// go back whole to the file only while it is as it was loaded, and the files are read back with
// other readers (pxlib itself, python3-dbfread, the raw bytes).

#include "cyrillic_desktop.h"
#include "core/code_page.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "engine/sqlite_backend.h"
#include "paradox_reader.h"
#include "support/dbfread.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

using viewer::ParadoxFormat;
using viewer::ViewerDatabase;
using viewer::ViewerError;
using viewer::ViewerErrorCode;
using viewer::ViewerTable;
using viewer::WriteBack;

// The text must be one that CP866 can hold, since the result is dereferenced directly.
QByteArray cp866(const QString &text) { return *encodeCodePage(text, 866); }

// The dumps are read by position in this list: column 0 is Id, column 1 is Name. Id has to stay
// first, because the key that writeOrders() asks for is made of the first field.
const QVector<ParadoxFormat::Field> kOrderFields = {
    {"Id", pxfLong, 4, 0},        {"Name", pxfAlpha, 20, 0}, {"Notes", pxfMemoBLOb, 20, 0},
    {"Amount", pxfCurrency, 8, 0}, {"Day", pxfDate, 4, 0},
};

// Every test starts from its own temporary folder with one table of each format, and opens it
// through openFolder(). Tests that need other tables write them into the same folder before
// opening it.
class ForeignFilesTest : public testing::Test {
protected:
    // In each table the first row is filled and the second leaves its memo or note empty, so both
    // cases are there to be read and written back.
    void SetUp() override {
        QDir().mkpath(folder());
        writeOrders({{qlonglong(1), QString("Привет"), QString("Первая заметка"), 12.5, QDate(2024, 3, 1)},
                     {qlonglong(2), QString("Ана"), QVariant(), 7.0, QVariant()}});
        // The code page goes into the file's header, which is where an outside reader learns how
        // to decode the names and memos.
        engine::createDbaseFile(path("clients.dbf"), {{"NAME", 'C', 20, 0}, {"NOTES", 'M', 10, 0}},
                                quint8(engine::DbfCodePage::Windows1251), QDate(2024, 1, 1));
        engine::DbfFile(path("clients.dbf"))
            .appendAll({{QString("Олег"), QString("Заметка об Олеге")}, {QString("Ира"), QVariant()}});
        // The quoted comma must not split Ana's note in two. The first line gives the column
        // names, as this file has no .sch beside it.
        m_temp.writeFile("My Data/notes.txt", "Name,Note\r\nAna,\"Hola, mundo\"\r\nLuis,\r\n");
        m_temp.writeFile("My Data/readme.pdf", "%PDF");
    }

    QString folder() const { return m_temp.filePath("My Data"); }
    QString path(const QString &name) const { return QDir(folder()).filePath(name); }
    // Takes a name inside the folder, like path(), and returns the file as it is on disk, past any
    // open shadow.
    QByteArray bytes(const QString &name) const { return m_temp.readFile("My Data/" + name); }
    // Hidden files are listed too, so a leftover cannot escape the comparisons, and sorting by
    // name makes two listings comparable.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Replaces the table, its memo file and its primary index together. The 1 is the number of key
    // fields and 866 the code page. Besides making the fixture, it plays the other program that
    // changes the file behind an open table.
    void writeOrders(const std::vector<engine::Record> &rows) {
        viewer::writeParadoxTable(path("orders.db"), path("orders.MB"), path("orders.PX"), kOrderFields, 1, 866, rows);
    }

    // Each call loads the files anew into another shadow, so a second call shows what really
    // reached the disk.
    std::unique_ptr<ViewerDatabase> openFolder() { return ViewerDatabase::open(m_session, folder(), kCyrillicDesktop); }

    TempFolder m_temp;
    // Declared after m_temp because its path comes from it; members are destroyed in reverse
    // order, so the session also goes before the folder does.
    engine::Session m_session{m_temp.filePath("motor.ini")};
};

TEST_F(ForeignFilesTest, AFolderListsItsFileTablesAndMakesNothingThere) {
    // Taken before the folder is opened, to be compared once all three tables have been opened and
    // read.
    const QStringList before = files();
    auto db = openFolder();
    EXPECT_EQ(db->kind(), viewer::DatabaseKind::Standard);
    // The memo and index files that belong to a table are not listed as tables, nor is the PDF.
    EXPECT_EQ(db->tableNames(), QStringList({"clients.dbf", "notes.txt", "orders.db"}));

    auto orders = db->openTable("orders.db");
    EXPECT_EQ(orders->recordCount(), 2);
    EXPECT_EQ(orders->field("Name").asString(), "Привет");
    EXPECT_EQ(orders->field("Notes").asString(), "Первая заметка");
    EXPECT_EQ(orders->field("Day").asDate(), QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(orders->field("Amount").asFloat(), 12.5);
    auto clients = db->openTable("clients.dbf");
    EXPECT_EQ(clients->field("NOTES").asString(), "Заметка об Олеге");
    auto notes = db->openTable("notes.txt");
    EXPECT_EQ(notes->field("Note").asString(), "Hola, mundo");

    EXPECT_EQ(files(), before);
}

TEST_F(ForeignFilesTest, StructureKeepsTheFilesTypes) {
    auto db = openFolder();
    // Flattens each field to name:type:size, so one comparison covers the names, the types, the
    // sizes and the order of the fields.
    const auto typesOf = [&](const QString &table) {
        QStringList out;
        for (const viewer::ViewerField &field : db->structure(table).fields)
            out << field.name + ":" + field.typeName + ":" + QString::number(field.size);
        return out;
    };
    // The size is kept for strings alone: Notes is declared with 20 in the Paradox file, yet as a
    // memo it reports 0.
    EXPECT_EQ(typesOf("orders.db"),
              QStringList({"Id:Integer:0", "Name:String:20", "Notes:Memo:0", "Amount:Currency:0", "Day:Date:0"}));
    EXPECT_EQ(typesOf("clients.dbf"), QStringList({"NAME:String:20", "NOTES:Memo:0"}));
    // With no side file to say otherwise, each text column is a string of 255.
    EXPECT_EQ(typesOf("notes.txt"), QStringList({"Name:String:255", "Note:String:255"}));
    const viewer::TableStructure orders = db->structure("orders.db");
    // The key of the Paradox file shows up as a single primary index on its first field.
    ASSERT_EQ(orders.indexes.size(), 1);
    EXPECT_TRUE(orders.indexes[0].primary);
    EXPECT_EQ(orders.indexes[0].fields, "Id");
}

// Outside a transaction each post() writes the file at once, so the dump can be taken while the
// table is still open.
TEST_F(ForeignFilesTest, AParadoxEditIsWrittenBackInItsCodePage) {
    auto db = openFolder();
    auto orders = db->openTable("orders.db");
    orders->first();
    orders->edit();
    orders->field("Name").setValue("Мир");
    orders->field("Notes").setValue("Новая заметка");
    orders->post();
    EXPECT_EQ(orders->lastWriteBack(), WriteBack::Written);
    // Appended last but with the lowest key: the writer has to sort by Id, so this row must come
    // out as record 0, before Ids 1 and 2.
    orders->append();
    orders->field("Id").setValue(0);
    orders->field("Name").setValue("Ноль");
    orders->post();

    // Read through pxlib rather than the viewer, so a mistake shared by the viewer's reader and
    // writer cannot hide itself.
    const ParadoxDump dump = dumpParadox(path("orders.db"));
    ASSERT_TRUE(dump.opened);
    EXPECT_EQ(dump.codePage, 866);
    EXPECT_EQ(dump.primaryKeyFields, 1);
    // The header carries a table name of its own, which must be that of the final file and not
    // that of a temporary one.
    EXPECT_EQ(dump.tableName, QByteArray("orders.db"));
    ASSERT_EQ(dump.records.size(), 3u);
    // In key order, the text in CP866.
    EXPECT_EQ(dump.records[0][0], QVariant(qlonglong(0)));
    EXPECT_EQ(dump.records[0][1].toByteArray(), cp866("Ноль"));
    EXPECT_EQ(dump.records[1][1].toByteArray(), cp866("Мир"));
    // The memo is looked for in the raw bytes of the .MB, since its text must be in the table's
    // code page as well.
    EXPECT_TRUE(bytes("orders.MB").contains(cp866("Новая заметка")));
    EXPECT_EQ(dump.records[2][1].toByteArray(), cp866("Ана"));
    // The rows have moved, so the index must have been rewritten to fit the new table.
    EXPECT_TRUE(primaryIndexFits(path("orders.db"), path("orders.PX")));
    // No temporary file may be left beside the table after a successful write.
    EXPECT_EQ(files().filter(".quillon-new"), QStringList());

    // Read again as a fresh database does.
    auto fresh = openFolder();
    auto again = fresh->openTable("orders.db");
    ASSERT_TRUE(again->locate("Id", 1));
    EXPECT_EQ(again->field("Name").asString(), "Мир");
    EXPECT_EQ(again->field("Notes").asString(), "Новая заметка");
}

TEST_F(ForeignFilesTest, EveryParadoxTypeWrittenReadsBackTheSame) {
    const QVector<ParadoxFormat::Field> fields = {
        {"Short", pxfShort, 2, 0},   {"Long", pxfLong, 4, 0},         {"Number", pxfNumber, 8, 0},
        {"Money", pxfCurrency, 8, 0}, {"Flag", pxfLogical, 1, 0},     {"Day", pxfDate, 4, 0},
        {"Hour", pxfTime, 4, 0},     {"Stamp", pxfTimestamp, 8, 0}, {"Text", pxfAlpha, 12, 0},
        {"Memo", pxfMemoBLOb, 11, 0}, {"Data", pxfBLOb, 10, 0},
    };
    // One value per field, in the order of fields. The flag is false so that it can be told from a
    // null, and the blob holds a zero byte, which is why its length is given: without it the
    // literal would end after two bytes.
    const engine::Record full{qlonglong(-12), qlonglong(123456), 3.25, 19.99, false, QDate(1999, 12, 31),
                              QTime(13, 45, 10), QDateTime(QDate(2024, 2, 29), QTime(8, 0, 5)), QString("Щука"),
                              QString("Длинная заметка, больше заголовка"), QByteArray("\x01\x02\x00\x03", 4)};
    // A record of invalid QVariants, one per field, which is written as a row of nulls.
    const engine::Record empty(fields.size());
    // No .PX path and 0 key fields make a table without a primary index, so the rows keep the
    // order given here.
    viewer::writeParadoxTable(path("types.db"), path("types.MB"), {}, fields, 0, 866, {full, empty});
    // Opens a fresh database on each call, so the rows come from the file and not from a shadow
    // that already held them.
    const auto readBack = [&] {
        auto db = openFolder();
        auto table = db->openTable("types.db");
        std::vector<engine::Record> rows;
        for (table->first(); !table->eof(); table->next())
            rows.push_back(table->currentValues());
        return rows;
    };
    std::vector<engine::Record> rows = readBack();
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name.toStdString());
        EXPECT_EQ(rows[0][i], full[i]);
        // A null has to come back as null, not as 0, false or an empty text.
        EXPECT_TRUE(rows[1][i].isNull()) << rows[1][i].toString().toStdString();
    }
    // Written again by the viewer, unchanged but for one value.
    {
        // The block closes the table and its database before the file is read again. Changing one
        // flag in the last row makes the viewer rewrite the whole file, so the untouched first row
        // passes through its writer too.
        auto db = openFolder();
        auto table = db->openTable("types.db");
        table->last();
        table->edit();
        table->field("Flag").setValue(true);
        table->post();
    }
    rows = readBack();
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(rows[0][i], full[i]) << fields[i].name.toStdString();
    // Column 4 is Flag, the value just set in the row that was all null.
    EXPECT_EQ(rows[1][4], QVariant(true));
}

// The numbers in use are 1 and 7, so the next one must be 8; counting the rows would give 3. Num
// is never set by hand, and the shadow and the file have to arrive at the same number.
TEST_F(ForeignFilesTest, ANewRowTakesTheSameAutoincrementInTheFileAndTheShadow) {
    viewer::writeParadoxTable(path("items.db"), {}, path("items.PX"), {{"Num", pxfAutoInc, 4, 0}, {"Text", pxfAlpha, 10, 0}},
                              1, 866, {{qlonglong(1), QString("a")}, {qlonglong(7), QString("b")}});
    auto db = openFolder();
    auto items = db->openTable("items.db");
    items->append();
    items->field("Text").setValue("c");
    items->post();
    EXPECT_EQ(items->field("Num").asInteger(), 8);
    const ParadoxDump dump = dumpParadox(path("items.db"));
    ASSERT_EQ(dump.records.size(), 3u);
    EXPECT_EQ(dump.records[2][0], QVariant(qlonglong(8)));
    EXPECT_EQ(dump.records[2][1].toByteArray(), QByteArray("c"));
    EXPECT_EQ(dump.autoIncrement, 8) << "the header's counter";

    // Deleting the last numbered row does not take its number back.
    items->last();
    // Makes sure that the row about to be deleted is the one numbered 8.
    ASSERT_EQ(items->field("Num").asInteger(), 8);
    items->deleteRecord();
    // The highest number left in the rows is 7, so a counter worked out from them would fall back
    // and hand out 8 twice.
    EXPECT_EQ(dumpParadox(path("items.db")).autoIncrement, 8);
}

// The lowest value of each size is refused along with those that overflow. Paradox stores integers
// with the sign bit flipped and reads all zero bytes as blank, so -32768 in a short would come
// back as null. The usable range is -32767 to 32767, and likewise for the long.
TEST_F(ForeignFilesTest, ParadoxNumbersOutsideTheirFieldFailThePost) {
    viewer::writeParadoxTable(path("nums.db"), {}, {}, {{"Small", pxfShort, 2, 0}, {"Big", pxfLong, 4, 0}}, 0,
                              866, {{qlonglong(1), qlonglong(1)}});
    const QByteArray before = bytes("nums.db");
    const struct {
        const char *field;
        qlonglong value;
    } refused[] = {{"Small", 32768}, {"Small", -32768}, {"Big", 2147483648LL}, {"Big", -2147483648LL}};
    auto db = openFolder();
    auto nums = db->openTable("nums.db");
    for (const auto &c : refused) {
        SCOPED_TRACE(c.value);
        nums->first();
        nums->edit();
        nums->field(c.field).setValue(c.value);
        try {
            nums->post();
            ADD_FAILURE() << "posted";
        } catch (const ViewerError &error) {
            EXPECT_EQ(error.viewerCode(), ViewerErrorCode::WriteBack);
            // The message has to name the field, as a row may hold several numbers.
            EXPECT_TRUE(error.error().message.contains(c.field)) << error.what();
        }
        // Compared after each refusal, so that a partial write cannot be covered by a later one.
        EXPECT_EQ(bytes("nums.db"), before);
        // A refused post leaves the row in edit with the bad value; cancelling drops it before the
        // next case edits the same row.
        nums->cancel();
    }
    nums->first();
    nums->edit();
    // The outermost values that do fit, both in one row, to show that the limits are not drawn too
    // tight.
    nums->field("Small").setValue(qlonglong(-32767));
    nums->field("Big").setValue(qlonglong(2147483647));
    nums->post();
    const ParadoxDump dump = dumpParadox(path("nums.db"));
    ASSERT_EQ(dump.records.size(), 1u);
    EXPECT_EQ(dump.records[0][0].toLongLong(), -32767);
    EXPECT_EQ(dump.records[0][1].toLongLong(), 2147483647);
}

// Calls the writer directly, without a session. A memo that does not fit must raise an error
// naming its field rather than be cut short.
TEST_F(ForeignFilesTest, AParadoxMemoThatCannotBeStoredFailsTheWrite) {
    // No .MB to hold a memo longer than the record's leader.
    const QString longMemo(200, QChar('x'));
    try {
        // The two empty paths mean no memo file and no index. The 200 characters then have nowhere
        // to go, since the field itself is declared with 20.
        viewer::writeParadoxTable(path("memos.db"), {}, {}, {{"Notes", pxfMemoBLOb, 20, 0}}, 0, 866,
                                  {{longMemo}});
        ADD_FAILURE() << "written";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::WriteBack);
        EXPECT_TRUE(error.error().message.contains("Notes")) << error.what();
    }
}

TEST_F(ForeignFilesTest, ADbaseEditIsWrittenBackWithItsMemo) {
    REQUIRE_DBFREAD(python);
    auto db = openFolder();
    auto clients = db->openTable("clients.dbf");
    // The last row had no memo, so this edit gives it its first one, while the memo of the other
    // row has to survive the rewrite.
    clients->last();
    clients->edit();
    clients->field("NAME").setValue("Ирина");
    clients->field("NOTES").setValue("Заметка\r\nвторая строка");
    clients->post();
    EXPECT_EQ(clients->lastWriteBack(), WriteBack::Written);

    const QJsonObject read = readWithDbfread(python, path("clients.dbf"));
    // The code page mark in the header must survive the write, or other programs would decode the
    // names wrongly.
    EXPECT_EQ(read["encoding"].toString(), "cp1251");
    const QJsonArray records = read["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toArray()[1].toString(), "Заметка об Олеге");
    EXPECT_EQ(records[1].toArray()[0].toString(), "Ирина");
    // The line break inside the memo must come back as CR LF, unchanged.
    EXPECT_EQ(records[1].toArray()[1].toString(), "Заметка\r\nвторая строка");
}

// The order matters: the table is opened, which loads the file, then the file changes, and then
// the row is posted. Each case works on its own file, so one outside change does not disturb the
// next.
TEST_F(ForeignFilesTest, AnEditAfterAnOutsideChangeIsRefusedAndTheFileUntouched) {
    struct Case {
        QString table;
        QString field;
        // Plays the other program; it is called while the viewer's table is open.
        std::function<void()> changeOutside;
        QString changedFile;
    };
    const std::vector<Case> cases = {
        {"orders.db", "Name",
         [this] { writeOrders({{qlonglong(5), QString("Другой"), QVariant(), 1.0, QVariant()}}); },
         "orders.db"},
        {"clients.dbf", "NAME",
         [this] { engine::DbfFile(path("clients.dbf")).append({QString("Третий"), QVariant()}); },
         "clients.dbf"},
        {"notes.txt", "Name", [this] { m_temp.writeFile("My Data/notes.txt", "Name,Note\r\nOtro,x\r\n"); },
         "notes.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        auto db = openFolder();
        auto table = db->openTable(c.table);
        c.changeOutside();
        // Taken after the outside change: what must survive the refused post is the other
        // program's version, not the one loaded here.
        const QByteArray outside = bytes(c.changedFile);
        table->first();
        table->edit();
        table->field(c.field).setValue("Нов");
        try {
            table->post();
            ADD_FAILURE() << "posted";
        } catch (const ViewerError &error) {
            EXPECT_EQ(error.viewerCode(), ViewerErrorCode::FileChanged);
            EXPECT_EQ(error.error().message, "The file was changed by another program.");
        }
        // The refusal keeps the row in edit with the typed value, so the user loses nothing and
        // can still cancel.
        EXPECT_EQ(table->state(), engine::Cursor::State::Edit);
        EXPECT_EQ(table->field(c.field).asString(), "Нов");
        EXPECT_EQ(bytes(c.changedFile), outside);
        EXPECT_EQ(files().filter(".quillon-new"), QStringList());
        table->cancel();
    }
}

// The post fails as a whole: the characters are not replaced by others, and the error names the
// field that holds them.
TEST_F(ForeignFilesTest, TextTheCodePageCannotHoldFailsThePost) {
    auto db = openFolder();
    auto orders = db->openTable("orders.db");
    const QByteArray before = bytes("orders.db");
    orders->first();
    orders->edit();
    orders->field("Name").setValue("Año €"); // neither ñ nor € is in CP866
    try {
        orders->post();
        ADD_FAILURE() << "posted";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::CodePage);
        EXPECT_TRUE(error.error().message.contains("Name")) << error.what();
    }
    // The row stays in edit, so the text can be corrected and posted again.
    EXPECT_EQ(orders->state(), engine::Cursor::State::Edit);
    EXPECT_EQ(bytes("orders.db"), before);
}

// Such a table still opens and shows its rows; the refusal comes at edit(), before anything has
// been typed, and not at post().
TEST_F(ForeignFilesTest, AParadoxTableWithSecondaryIndexFilesIsReadOnly) {
    m_temp.writeFile("My Data/orders.X02", QByteArray(64, '\0'));
    auto db = openFolder();
    QString why;
    EXPECT_TRUE(db->isReadOnly("orders.db", &why));
    EXPECT_TRUE(why.contains("secondary indexes")) << why.toStdString();
    auto orders = db->openTable("orders.db");
    EXPECT_EQ(orders->recordCount(), 2);
    try {
        orders->edit();
        ADD_FAILURE() << "edited";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::ReadOnlyTable);
        // The error repeats the reason given by isReadOnly(), so both ways of asking tell the user
        // the same.
        EXPECT_EQ(error.error().message, why);
    }
    // The restriction belongs to the one table; the others in the folder can still be edited.
    EXPECT_FALSE(db->isReadOnly("clients.dbf"));
}

// Two tables of different formats change in one transaction, one by an edit and the other by a
// deletion, and a single commit has to write both.
TEST_F(ForeignFilesTest, ATransactionWritesTheFilesAtCommit) {
    auto db = openFolder();
    auto orders = db->openTable("orders.db");
    auto clients = db->openTable("clients.dbf");
    const QByteArray ordersBefore = bytes("orders.db");
    db->startTransaction();
    orders->first();
    orders->edit();
    orders->field("Name").setValue("Мир");
    orders->post();
    // Deferred tells the caller that the post reached the shadow but not yet the file.
    EXPECT_EQ(orders->lastWriteBack(), WriteBack::Deferred);
    clients->first();
    clients->deleteRecord();
    // Both files are checked before the commit, while the shadow already holds the changes.
    EXPECT_EQ(bytes("orders.db"), ordersBefore);
    EXPECT_EQ(engine::DbfFile(path("clients.dbf")).recordCount(), 2);
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(dumpParadox(path("orders.db")).records.at(0).at(1).toByteArray(), cp866("Мир"));
    EXPECT_EQ(engine::DbfFile(path("clients.dbf")).recordCount(), 1);
}

TEST_F(ForeignFilesTest, ACommitAfterAnOutsideChangeFailsAndStaysInTheTransaction) {
    auto db = openFolder();
    auto orders = db->openTable("orders.db");
    db->startTransaction();
    orders->first();
    orders->edit();
    orders->field("Name").setValue("Мир");
    orders->post();
    // The file changes after the post and before the commit. The post wrote nothing to it, so the
    // conflict can come to light only when commit() goes to write.
    writeOrders({{qlonglong(5), QString("Другой"), QVariant(), 1.0, QVariant()}});
    const QByteArray outside = bytes("orders.db");
    try {
        db->commit();
        ADD_FAILURE() << "committed";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::FileChanged);
    }
    // The failed commit leaves the transaction open, so the caller can still decide to roll back.
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(bytes("orders.db"), outside);
    db->rollback();
    // The rollback undoes the rows in the shadow; the open table has to be refreshed to show them.
    orders->refresh();
    orders->first();
    // The name is the one loaded at the start, not the other program's: neither rollback nor
    // refresh reads the file again.
    EXPECT_EQ(orders->field("Name").asString(), "Привет");
    EXPECT_EQ(bytes("orders.db"), outside);
}

TEST_F(ForeignFilesTest, TextTablesAreWrittenAsRfc4180) {
    auto db = openFolder();
    auto notes = db->openTable("notes.txt");
    notes->last();
    notes->edit();
    // Holds a quote, a comma and a line break, the characters that oblige a field to be quoted.
    notes->field("Note").setValue("Говорит \"да\", и\r\nдальше");
    notes->post();
    const QString text = decodeCodePage(bytes("notes.txt"), 1251);
    // Quotes inside the value are doubled, and fields that need no quoting, such as Ana, stay
    // bare. The line of column names is kept.
    EXPECT_EQ(text, "Name,Note\r\nAna,\"Hola, mundo\"\r\nLuis,\"Говорит \"\"да\"\", и\r\nдальше\"\r\n");
}

// Each FieldN line gives name, type, width, decimals and offset. With the names in the .sch, the
// first line of the text is already data, hence two records.
TEST_F(ForeignFilesTest, TextTablesTakeTheirTypesFromTheSideFile) {
    m_temp.writeFile("My Data/pagos.txt", "\"Ana\",12.5,2024-03-01,TRUE\r\n\"Luis\",3,,FALSE\r\n");
    m_temp.writeFile("My Data/pagos.sch", "[pagos]\r\nCharSet=ANSI\r\nField1=Nombre,CHAR,10,00,00\r\n"
                                          "Field2=Importe,FLOAT,20,02,10\r\nField3=Fecha,DATE,10,00,30\r\n"
                                          "Field4=Pagado,BOOL,1,00,40\r\n");
    auto db = openFolder();
    EXPECT_TRUE(db->tableNames().contains("pagos.txt"));
    auto pagos = db->openTable("pagos.txt");
    EXPECT_EQ(pagos->recordCount(), 2);
    EXPECT_DOUBLE_EQ(pagos->field("Importe").asFloat(), 12.5);
    EXPECT_EQ(pagos->field("Fecha").asDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(pagos->field("Pagado").asBoolean());
    // Shows that Importe is compared as a number: 12.5 > 5 keeps Ana and 3 does not pass. Compared
    // as texts, "12.5" would sort before "5" and no row would be left.
    pagos->setFilterText("Importe > 5");
    pagos->setFiltered(true);
    EXPECT_EQ(pagos->recordCount(), 1);
}

TEST_F(ForeignFilesTest, TextValuesNotOfTheirTypeKeepTheTableFromBeingEdited) {
    // Writing back rewrites every line: a value that does not read as its type would come back
    // empty or changed in every row.
    const struct {
        const char *type;
        const char *value;
    } cases[] = {
        {"FLOAT", "\"1,5\""}, {"LONG", "N/A"}, {"DATE", "01/03/2024"}, {"BOOL", "S"}, {"TIME", "25:99"}};
    // Both files are written again for each type and the folder is opened anew, so each case
    // stands alone. The comma in 1,5 is inside quotes, so it reaches the field as part of the
    // value instead of starting a third one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QByteArray text = QByteArray("\"Ana\",") + c.value + "\r\n";
        m_temp.writeFile("My Data/raro.txt", text);
        m_temp.writeFile("My Data/raro.sch",
                         QByteArray("[raro]\r\nField1=Nombre,CHAR,10,00,00\r\nField2=Valor,") + c.type +
                             ",20,00,10\r\n");
        auto db = openFolder();
        QString why;
        EXPECT_TRUE(db->isReadOnly("raro.txt", &why));
        // The reason shows the offending value and its field, so the user can find it in the file.
        EXPECT_TRUE(why.contains(c.value) && why.contains("Valor")) << why.toStdString();
        auto raro = db->openTable("raro.txt");
        // The table opens for reading; it is edit() that refuses.
        EXPECT_THROW(raro->edit(), ViewerError);
        EXPECT_EQ(bytes("raro.txt"), text);
    }
}

// The counterpart of the refused values: 1e3, y and F do read as their types. An edit of Luis
// rewrites Ana's line too, in the writer's own spelling: 1e3 becomes 1000, y becomes TRUE, F
// becomes FALSE, and the needless quotes go. Empty values stay empty instead of turning into 0 or
// FALSE.
TEST_F(ForeignFilesTest, TextValuesOfTheirTypeStayEditable) {
    m_temp.writeFile("My Data/pagos.txt", "\"Ana\",1e3,2024-03-01,y,10:30:00\r\n\"Luis\",,,F,\r\n");
    m_temp.writeFile("My Data/pagos.sch",
                     "[pagos]\r\nField1=Nombre,CHAR,10,00,00\r\nField2=Importe,FLOAT,20,02,10\r\n"
                     "Field3=Fecha,DATE,10,00,30\r\nField4=Pagado,BOOL,1,00,40\r\n"
                     "Field5=Hora,TIME,8,00,41\r\n");
    auto db = openFolder();
    EXPECT_FALSE(db->isReadOnly("pagos.txt"));
    auto pagos = db->openTable("pagos.txt");
    pagos->last();
    pagos->edit();
    pagos->field("Nombre").setValue("Luisa");
    pagos->post();
    EXPECT_EQ(decodeCodePage(bytes("pagos.txt"), 1251),
              "Ana,1000,2024-03-01,TRUE,10:30:00\r\nLuisa,,,FALSE,\r\n");
}

// The new name contains a semicolon. Where that is the separator, the name must be enclosed in the
// file's own delimiter, the apostrophe; where the separator is a tab, it needs no quoting and is
// written bare.
TEST_F(ForeignFilesTest, TextTablesKeepTheSeparatorAndDelimiterOfTheirSideFile) {
    const struct {
        const char *keys;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"Separator=;\r\nDelimiter='\r\n", "'Ana';12.5\r\n'Luis; hijo';3\r\n",
         "Ana;12.5\r\n'Luisa; hija';3\r\n"},
        {"Separator=\t\r\n", "Ana\t12.5\r\n\"Luis\"\t3\r\n", "Ana\t12.5\r\nLuisa; hija\t3\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        m_temp.writeFile("My Data/pagos.txt", c.before);
        m_temp.writeFile("My Data/pagos.sch",
                         QByteArray("[pagos]\r\nFiletype=VARYING\r\n") + c.keys +
                             "Field1=Nombre,CHAR,20,00,00\r\nField2=Importe,FLOAT,20,02,20\r\n");
        auto db = openFolder();
        auto pagos = db->openTable("pagos.txt");
        pagos->last();
        // In the first case this shows that the semicolon inside 'Luis; hijo' did not split the
        // name, which would have moved Importe to another column.
        EXPECT_DOUBLE_EQ(pagos->field("Importe").asFloat(), 3);
        pagos->edit();
        pagos->field("Nombre").setValue("Luisa; hija");
        pagos->post();
        EXPECT_EQ(bytes("pagos.txt"), c.after);
    }
}

// Nombre takes columns 0 to 9 and Importe the six from column 10, so the second line gives "Luis"
// without its padding and "  3.00", read as 3.
TEST_F(ForeignFilesTest, FixedWidthTextTablesAreReadAtTheirColumnsAndOnlyRead) {
    const QByteArray text = "Ana        12.50\r\nLuis        3.00\r\n";
    m_temp.writeFile("My Data/pagos.txt", text);
    m_temp.writeFile("My Data/pagos.sch", "[pagos]\r\nFiletype=FIXED\r\nField1=Nombre,CHAR,10,00,0\r\n"
                                          "Field2=Importe,FLOAT,6,02,10\r\n");
    auto db = openFolder();
    QString why;
    EXPECT_TRUE(db->isReadOnly("pagos.txt", &why));
    EXPECT_TRUE(why.contains("fixed width")) << why.toStdString();
    auto pagos = db->openTable("pagos.txt");
    pagos->last();
    EXPECT_EQ(pagos->field("Nombre").asString(), "Luis");
    EXPECT_DOUBLE_EQ(pagos->field("Importe").asFloat(), 3);
    EXPECT_THROW(pagos->edit(), ViewerError);
    EXPECT_EQ(bytes("pagos.txt"), text);
}

// The caller may still hold a table when its database goes. The table must then be closed but
// remain a valid object that can be asked isOpen() and released afterwards.
TEST_F(ForeignFilesTest, TablesCloseWithTheirDatabaseAndItsShadowGoes) {
    auto db = openFolder();
    auto orders = db->openTable("orders.db");
    // Asked for now, because the path comes from the database that is about to be destroyed.
    const QString shadowFile = engine::SqliteBackend::databaseFile(db->engineDatabase().params());
    ASSERT_TRUE(QFileInfo::exists(shadowFile));
    // The shadow lives outside the user's folder, so opening tables adds no file there.
    EXPECT_FALSE(shadowFile.startsWith(folder()));
    db.reset();
    EXPECT_FALSE(orders->isOpen());
    EXPECT_FALSE(QFileInfo::exists(shadowFile));
    orders.reset();
}

TEST_F(ForeignFilesTest, AccessFilesAreReadOnly) {
    GTEST_SKIP() << "no public writer of Microsoft Access (.mdb) files is installed to make a fixture "
                    "(mdbtools only reads them)";
}

// Opens the file itself by its path, not the folder around it. Content that is no Access database
// must end in a ForeignFile error instead of an empty database.
TEST_F(ForeignFilesTest, AnUnreadableAccessFileOpensNothing) {
    m_temp.writeFile("My Data/datos.mdb", QByteArray("not a database"));
    try {
        ViewerDatabase::open(m_session, path("datos.mdb"));
        ADD_FAILURE() << "opened";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::ForeignFile);
    }
}

} // namespace
