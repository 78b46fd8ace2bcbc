// Emptying, deleting and renaming tables: the rename rule, file tables with their companion files
// (read back with pxlib), and the engine's tables (rows, indexes and counters kept; refused while
// another desktop holds a row).

#include "engine/engine_fixture.h"
#include "engine/table_maintenance.h"
#include "paradox_reader.h"
#include "pumbrel_users.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/table_maintenance.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

using enginetest::errorCodeOf;
using viewer::ViewerDatabase;

// The names are compared without regard to case, and after the old extension has been added to a
// bare new name. So "Orders" for orders.db becomes "Orders.db", which the list already holds as
// "orders.db", and it is refused even though it names the table itself.
TEST(RenameRule, OkOnlyForANewNameOfTheSameKindNotTaken) {
    const QStringList files{"orders.db", "items.db", "clients.dbf"};
    const QStringList engine{"orders", "customers"};
    struct Case {
        const char *oldName;
        const char *newName;
        const QStringList *listed;
        bool allowed;
    };
    // The list passed in decides what counts as taken. File tables may change their name but not
    // their extension, a path separator or ".." refuses the name, and a table without an extension
    // may not gain one.
    const Case cases[] = {
        {"orders.db", "customers", &files, true},
        {"orders.db", "customers.DB", &files, true},
        {"orders.db", "customers.txt", &files, false},
        {"orders.db", "ORDERS.DB", &files, false},
        {"orders.db", "Orders", &files, false},
        {"orders.db", "", &files, false},
        {"orders.db", "../x", &files, false},
        {"orders.db", "sub/x", &files, false},
        {"orders.db", "sub\\x", &files, false},
        {"orders.db", "a..b", &files, false},
        {"orders.db", "Items", &files, false},
        {"orders.db", "clients", &files, true}, // clients.db is not clients.dbf
        {"clients.dbf", "people.DBF", &files, true},
        {"clients.dbf", "people.db", &files, false},
        {"orders", "invoices", &engine, true},
        {"orders", "Customers", &engine, false},
        {"orders", "invoices.db", &engine, false},
        {"orders.db", "customers", &engine, false}, // an engine table opened with its extension
    };
    // The rows share one expectation, so the failure text carries both names to tell which row
    // broke.
    for (const Case &c : cases)
        EXPECT_EQ(viewer::renameAllowed(c.oldName, c.newName, *c.listed), c.allowed) << c.oldName << " -> " << c.newName;
}

// A new name that already ends in .db is taken as typed, so "orders.DB" with "customers.db" gives
// "customers.db" and not a doubled extension. An engine table has no extension to hand on, and its
// new name stays bare.
TEST(RenameRule, TheOldExtensionIsAppendedUnlessTheNewNameHasDb) {
    EXPECT_EQ(viewer::renamedTableName("orders.db", "customers"), "customers.db");
    EXPECT_EQ(viewer::renamedTableName("orders.DB", "customers.db"), "customers.db");
    EXPECT_EQ(viewer::renamedTableName("clients.dbf", "people"), "people.dbf");
    EXPECT_EQ(viewer::renamedTableName("orders", "customers"), "customers");
}

// Companions are found by base name and extension, both without regard to case. orders2.db only
// begins like orders.db, and orders.txt is a table of its own, so neither may travel with
// orders.db when it is renamed or deleted.
TEST(TableFiles, ATableCarriesItsCompanionsOfItsKindOnly) {
    TempFolder temp;
    // Each file holds a single character, so none could be read as a table: the answer has to come
    // from the names alone.
    for (const char *name : {"orders.db", "ORDERS.PX", "orders.mb", "orders.X02", "orders.Y02", "orders.XG0", "orders.VAL",
                             "orders.txt", "orders2.db", "clients.DBF", "clients.dbt", "clients.MDX", "notes.txt", "notes.sch",
                             "notes.db"})
        temp.writeFile(name, "x");
    const auto names = [&](const QString &table) {
        QStringList out;
        for (const QString &file : viewer::tableFiles(temp.path(), table))
            out << QFileInfo(file).fileName();
        // Sorting without regard to case makes the lists independent of the order the folder is
        // read in. A plain sort would put ORDERS.PX ahead of orders.db.
        out.sort(Qt::CaseInsensitive);
        return out;
    };
    EXPECT_EQ(names("orders.db"), QStringList({"orders.db", "orders.mb", "ORDERS.PX", "orders.VAL", "orders.X02", "orders.XG0",
                                               "orders.Y02"}));
    EXPECT_EQ(names("clients.dbf"), QStringList({"clients.DBF", "clients.dbt", "clients.MDX"}));
    // notes.db has the same base name but is another kind of table, so only the .sch file goes
    // with notes.txt.
    EXPECT_EQ(names("notes.txt"), QStringList({"notes.sch", "notes.txt"}));
}

// The memo field gives the table a blob file to carry along. The note stored in the first row has
// 38 characters, more than the 20 declared here, so it needs the .MB file to be read back whole.
const QVector<viewer::ParadoxFormat::Field> kOrderFields = {
    {"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}, {"Notes", pxfMemoBLOb, 20, 0}};

// Each test starts with a real table of three files in a folder of its own. The tests compare the
// whole folder listing, and the session's motor.ini path lies in that same folder, so anything
// that creates an extra file there breaks those lists.
class FileTableMaintenance : public testing::Test {
protected:
    void SetUp() override {
        viewer::writeParadoxTable(path("orders.db"), path("orders.MB"), path("orders.PX"), kOrderFields, 1, 866,
                                  {{qlonglong(1), QString("Ana"), QString("A long note that goes to the blob file")},
                                   {qlonglong(2), QString("Luis"), QVariant()}});
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // the db pointer, which would still be null.
        ASSERT_TRUE(QFileInfo::exists(path("orders.MB")));
        ASSERT_TRUE(QFileInfo::exists(path("orders.PX")));
        db = ViewerDatabase::open(session, temp.path());
    }
    QString path(const QString &name) const { return temp.filePath(name); }
    // QDir::Name sorts with regard to case, so the upper-case extensions come first: orders.MB,
    // orders.PX, orders.db. The expected lists follow that order.
    QStringList files() const { return QDir(temp.path()).entryList(QDir::Files, QDir::Name); }

    // The order of these members matters: the session's initializer uses temp, and destruction
    // runs backwards, so the database goes before its session and the folder goes last.
    TempFolder temp;
    engine::Session session{temp.filePath("motor.ini")};
    std::unique_ptr<ViewerDatabase> db;
};

// The result is checked twice, first by reading the files with pxlib and then through the viewer,
// so a mistake the viewer makes both when writing and when reading would still show.
TEST_F(FileTableMaintenance, RenamingAParadoxTableRenamesItsFilesAndItsHeaderName) {
    EXPECT_EQ(db->renameTable("orders.db", "customers"), "customers.db");
    EXPECT_EQ(files(), QStringList({"customers.MB", "customers.PX", "customers.db"}));
    const ParadoxDump dump = dumpParadox(path("customers.db"));
    ASSERT_TRUE(dump.opened);
    // A Paradox file stores its own table name in the header, so moving the files is not enough:
    // the header has to be rewritten too.
    EXPECT_EQ(dump.tableName, QByteArray("customers.db"));
    EXPECT_EQ(dump.records.size(), 2u);
    EXPECT_TRUE(primaryIndexFits(path("customers.db"), path("customers.PX")));

    EXPECT_FALSE(db->tableNames().contains("orders.db"));
    ASSERT_TRUE(db->tableNames().contains("customers.db"));
    auto table = db->openTable("customers.db");
    EXPECT_EQ(table->recordCount(), 2);
    // Reading the memo shows that the renamed .MB file is the one the renamed table now uses.
    EXPECT_EQ(table->field("Notes").asString(), "A long note that goes to the blob file");
}

TEST_F(FileTableMaintenance, ATakenNameRenamesNothing) {
    // With no blob or index path given, this writes items.db alone, as the listing below confirms.
    // The rename to "items" then runs into it once .db is added.
    viewer::writeParadoxTable(path("items.db"), {}, {}, {{"Id", pxfLong, 4, 0}}, 0, 866, {});
    EXPECT_NE(errorCodeOf([&] { db->renameTable("orders.db", "items"); }), 0);
    EXPECT_EQ(files(), QStringList({"items.db", "orders.MB", "orders.PX", "orders.db"}));
}

TEST_F(FileTableMaintenance, DeletingATableLeavesNoCompanion) {
    // These hold plain text, not real indexes, so the deletion has to pick them by name without
    // reading them.
    for (const char *index : {"orders.X02", "orders.Y02", "orders.VAL"})
        temp.writeFile(index, "index");
    temp.writeFile("orders.txt", "Name\r\n"); // another table of the same name
    db->deleteTable("orders.db");
    EXPECT_EQ(files(), QStringList({"orders.txt"}));
    EXPECT_FALSE(db->tableNames().contains("orders.db"));
}

TEST_F(FileTableMaintenance, EmptyingWritesTheFileWithoutRowsAndTheTableOpensEmpty) {
    {
        auto table = db->openTable("orders.db");
        EXPECT_EQ(table->recordCount(), 2);
    }
    db->emptyTable("orders.db");
    // The file itself is read, not the viewer's view of it: the rows must be gone from disk while
    // the three field definitions remain.
    const ParadoxDump dump = dumpParadox(path("orders.db"));
    ASSERT_TRUE(dump.opened);
    EXPECT_EQ(dump.records.size(), 0u);
    EXPECT_EQ(dump.fieldNames, QStringList({"Id", "Name", "Notes"}));
    auto table = db->openTable("orders.db");
    EXPECT_EQ(table->recordCount(), 0);
}

TEST_F(FileTableMaintenance, ATableOpenElsewhereIsNotTouched) {
    // This handle has to stay alive through both commands, since it is the reason they are
    // refused.
    auto table = db->openTable("orders.db");
    EXPECT_NE(errorCodeOf([&] { db->deleteTable("orders.db"); }), 0);
    EXPECT_NE(errorCodeOf([&] { db->renameTable("orders.db", "customers"); }), 0);
    EXPECT_EQ(files(), QStringList({"orders.MB", "orders.PX", "orders.db"}));
}

TEST_F(FileTableMaintenance, ATableWithChangesNotInItsFileIsNotRenamed) {
    db->startTransaction();
    {
        auto table = db->openTable("orders.db");
        table->first();
        table->edit();
        table->field("Name").setValue("Changed");
        table->post();
    }
    EXPECT_EQ(errorCodeOf([&] { db->renameTable("orders.db", "customers"); }), int(viewer::ViewerErrorCode::ReadOnlyTable));
    EXPECT_EQ(files(), QStringList({"orders.MB", "orders.PX", "orders.db"}));
    // After the refused rename the transaction must still be usable and the table still known by
    // its old name, so the commit can bring "Changed" through.
    db->commit();
    auto table = db->openTable("orders.db");
    table->first();
    EXPECT_EQ(table->field("Name").asString(), "Changed");
}

TEST_F(FileTableMaintenance, ANameNoFormatReadsRenamesNothingAndTheTableStaysListed) {
    EXPECT_NE(errorCodeOf([&] { db->renameTable("orders.db", "customers.dbx"); }), 0);
    EXPECT_EQ(files(), QStringList({"orders.MB", "orders.PX", "orders.db"}));
    // A refusal that came after the table had been dropped from the viewer's list would leave the
    // files right but the table unreachable, so listing and opening are both checked.
    ASSERT_TRUE(db->tableNames().contains("orders.db"));
    EXPECT_EQ(db->openTable("orders.db")->recordCount(), 2);
}

TEST_F(FileTableMaintenance, AFailedRenameNamesTheFilesThatCouldNotGoBack) {
    int renames = 0;
    const QString why = viewer::renameTableFiles(temp.path(), "orders.db", "customers.db", [&](const QString &from, const QString &to) {
        ++renames;
        if (renames == 1)
            return viewer::renameFile(from, to);
        return QStringLiteral("refused"); // the second file, then the first on its way back
    });
    EXPECT_TRUE(why.startsWith("refused")) << why.toStdString();
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(path("customers.MB")))) << why.toStdString();
    EXPECT_EQ(files(), QStringList({"customers.MB", "orders.PX", "orders.db"}));
}

class EngineTableMaintenance : public enginetest::EngineTest {
protected:
    std::unique_ptr<ViewerDatabase> openAlias() { return ViewerDatabase::open(session(), "prueba"); }

    // Asks the database's own catalogue rather than the engine's definitions, so it shows which
    // indexes really exist. The comparison respects case, so callers pass the name as stored:
    // "clientes", although the table is shown as "Clientes".
    QStringList sqlIndexes(const QString &table) {
        const QString sql = onPostgres() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                                                          "AND tablename = ?")
                                         : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
        QSqlQuery q = db().run(sql, {table});
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        names.sort();
        return names;
    }
};

TEST_F(EngineTableMaintenance, ARenamedTableKeepsItsRowsIndexesAndKey) {
    createStudents();
    const QStringList before = sqlIndexes("alumnos");
    auto viewerDb = openAlias();
    EXPECT_EQ(viewerDb->renameTable("alumnos", "Clientes"), "Clientes");

    engine::Database &renamedDb = viewerDb->engineDatabase();
    EXPECT_FALSE(renamedDb.hasTable("alumnos"));
    ASSERT_TRUE(renamedDb.hasTable("clientes"));
    EXPECT_EQ(renamedDb.tableDef("clientes").name, "Clientes");
    EXPECT_EQ(renamedDb.tableDef("clientes").indexes, enginetest::studentsDef().indexes);
    EXPECT_EQ(renamedDb.tableDef("clientes").primaryKey, QStringList({"Codigo"}));
    EXPECT_TRUE(viewerDb->tableNames().contains("Clientes"));
    // Index names must be unique within a PostgreSQL schema or an SQLite database. Any left under
    // the old name would get in the way when a new "alumnos" is created at the end of this test.
    EXPECT_TRUE(sqlIndexes("alumnos").isEmpty());
    QStringList renamed = before;
    // The index names contain the table's name, so the expected ones are the old names with that
    // part replaced, whatever scheme the backend uses for the rest.
    renamed.replaceInStrings("alumnos", "clientes");
    EXPECT_EQ(sqlIndexes("clientes"), renamed);

    engine::Table table(renamedDb, "clientes");
    table.setIndexName("INOMBRE");
    table.open();
    EXPECT_EQ(enginetest::walk(table), QStringList({"álvaro", "Beatriz", "Carlos", "Cesar", "charo", "Chus", "Ciro", "Nunoz",
                                                     "Nuñez", "Penalva", "Peña", "Peón"}));
    // The primary key still turns a repeated code away.
    EXPECT_EQ(errorCodeOf([&] { enginetest::appendRow(table, {{"Codigo", 10}, {"Nombre", "Otro"}}); }), 9729);
    // Gives up the refused row so that it is not left pending on the renamed table.
    table.cancel();

    // A new table of the old name gets indexes of its own.
    renamedDb.createTable(enginetest::studentsDef());
    EXPECT_EQ(sqlIndexes("alumnos"), before);
}

// Three rows take the numbers 1 to 3, and the last is deleted. The highest number left is 2, but
// the counter must still say 3, so the next row gets 4. A counter rebuilt from the remaining rows
// would give out 3 a second time.
TEST_F(EngineTableMaintenance, ARenamedTableKeepsItsCounter) {
    engine::TableDef def;
    def.name = "pedidos";
    def.fields = {{"Num", engine::FieldKind::AutoInc, 0}, {"Texto", engine::FieldKind::Alpha, 10}};
    def.primaryKey = {"Num"};
    db().createTable(def);
    {
        auto table = openTable("pedidos");
        for (const char *text : {"a", "b", "c"})
            enginetest::appendRow(*table, {{"Texto", text}});
        table->last();
        table->deleteRecord();
    }
    engine::renameTable(db(), "pedidos", "facturas");
    EXPECT_DOUBLE_EQ(db().highestKeyEver("facturas", "Num"), 3);
    auto table = openTable("facturas");
    EXPECT_EQ(table->recordCount(), 2);
    enginetest::appendRow(*table, {{"Texto", "d"}});
    EXPECT_EQ(table->field("Num").asInteger(), 4);
}

TEST_F(EngineTableMaintenance, ATakenNameChangesNothing) {
    createStudents();
    db().createTable(enginetest::studentsDef("otros"));
    // The taken table is "otros", so the upper-case spelling shows that the engine's check ignores
    // case as well.
    EXPECT_NE(errorCodeOf([&] { engine::renameTable(db(), "alumnos", "OTROS"); }), 0);
    EXPECT_TRUE(db().hasTable("alumnos"));
    EXPECT_EQ(openTable("alumnos")->recordCount(), 12);
}

TEST_F(EngineTableMaintenance, EveryCommandIsRefusedWhileAnotherDesktopHoldsARow) {
    createStudents();
    auto otherConnection = connect();
    engine::Table theirs(*otherConnection, "alumnos.db");
    theirs.open();
    // The edit on this second connection is what holds the row. If the key were not found there
    // would be no lock worth testing, hence the ASSERT.
    ASSERT_TRUE(theirs.findKey({40}));
    theirs.edit();

    auto viewerDb = openAlias();
    EXPECT_EQ(errorCodeOf([&] { viewerDb->emptyTable("alumnos"); }), 10241);
    EXPECT_EQ(errorCodeOf([&] { viewerDb->deleteTable("alumnos"); }), 10241);
    EXPECT_EQ(errorCodeOf([&] { viewerDb->renameTable("alumnos", "clientes"); }), 10241);
    EXPECT_EQ(openTable("alumnos")->recordCount(), 12);

    // Once the row is let go, the same viewer connection that was refused three times succeeds.
    // Emptying takes the rows but leaves the table.
    theirs.cancel();
    viewerDb->emptyTable("alumnos");
    EXPECT_EQ(openTable("alumnos")->recordCount(), 0);
    EXPECT_TRUE(db().hasTable("alumnos"));
}

// pumbrel's shared database: its users table makes every command ask ADMIN's password first.
TEST_F(EngineTableMaintenance, InPumbrelsSharedDatabaseEachCommandPassesTheAdminQuestion) {
    createPumbrelUsers(db(), {{"ADMIN", "secreto"}});
    createStudents();
    struct Case {
        const char *what;
        std::optional<QString> answer;
        bool done;
    };
    // The order matters: the accepted case renames and then deletes the table, so it has to come
    // last, after both refusals have found it intact.
    const Case cases[] = {{"declined", std::nullopt, false}, {"wrong password", QString("otra"), false},
                          {"right password", QString("secreto"), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is remembered by each opened database, a refusal included: three commands ask
        // only once. Every case therefore opens its own, or the first refusal would decide them
        // all.
        auto viewerDb = openAlias();
        ASSERT_TRUE(viewerDb->isPumbrelShared());
        int asked = 0;
        viewerDb->setAdminPasswordPrompt([&] {
            ++asked;
            return c.answer;
        });
        const int code = errorCodeOf([&] { viewerDb->renameTable("alumnos", "clientes"); });
        EXPECT_EQ(code, c.done ? 0 : int(viewer::ViewerErrorCode::AdminRefused));
        // Where the password was right, the commands form a chain: alumnos becomes clientes, which
        // is emptied and then deleted. Otherwise each command tries alumnos and must fail with the
        // same code.
        EXPECT_EQ(errorCodeOf([&] { viewerDb->emptyTable(c.done ? "clientes" : "alumnos"); }), code);
        EXPECT_EQ(errorCodeOf([&] { viewerDb->deleteTable(c.done ? "clientes" : "alumnos"); }), code);
        EXPECT_EQ(asked, 1);
        engine::Database &engineDb = viewerDb->engineDatabase();
        // After the accepted case neither name is left. After a refusal the old table is still
        // there with its twelve rows.
        EXPECT_EQ(engineDb.hasTable("alumnos"), !c.done);
        EXPECT_FALSE(engineDb.hasTable("clientes"));
        if (!c.done)
            EXPECT_EQ(openTable("alumnos")->recordCount(), 12);
    }
}

} // namespace
