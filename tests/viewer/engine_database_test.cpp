// The viewer over the engine's own databases: by alias (SQLite, or PostgreSQL as "SQL") and by
// folder; lists, structure, filter and count, isolation and transactions; pumbrel's shared
// database with its users' passwords hidden and ADMIN's password asked before the first write.

#include "engine/engine_fixture.h"
#include "pumbrel_users.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QDir>

namespace {

using enginetest::EngineTest;
using viewer::DatabaseKind;
using viewer::Isolation;
using viewer::ViewerDatabase;
using viewer::ViewerError;
using viewer::ViewerErrorCode;

// Runs the viewer on a database that the engine's own fixture has made, either on SQLite or on
// PostgreSQL; onPostgres tells where the expectations differ. Most tests create the students table
// through the fixture, then open the alias prueba as a ViewerDatabase and work through the tables
// it hands out. The fixture keeps its own connection beside the viewer's, which lets a test read
// what is really stored. Refusals come as ViewerError, and the tests check its code rather than
// its text.
class ViewerEngineTest : public EngineTest {
protected:
    std::unique_ptr<ViewerDatabase> openAlias() { return ViewerDatabase::open(session(), "prueba"); }
};

TEST_F(ViewerEngineTest, AnAliasListsItsTablesWithTheirStructure) {
    createStudents();
    auto db = openAlias();
    EXPECT_EQ(db->kind(), onPostgres() ? DatabaseKind::Sql : DatabaseKind::Standard);
    EXPECT_TRUE(db->isAlias());
    EXPECT_TRUE(db->tableNames().contains("alumnos", Qt::CaseInsensitive));

    const viewer::TableStructure structure = db->structure("alumnos");
    QStringList types;
    for (const viewer::ViewerField &field : structure.fields)
        types << field.name + ":" + field.typeName + ":" + QString::number(field.size);
    // Each field is flattened to name:type:size, so one comparison covers order, types and sizes.
    // Nombre and Curso, the String fields, carry their length; the other types report 0.
    EXPECT_EQ(types, QStringList({"Codigo:Integer:0", "Nombre:String:30", "Curso:String:10", "Alta:Date:0",
                                  "Cuota:Currency:0", "Activo:Boolean:0"}));
    // The primary key comes first and counts among the four. The fields of a compound index are
    // joined by a semicolon, as in Curso;Nombre.
    ASSERT_EQ(structure.indexes.size(), 4);
    EXPECT_TRUE(structure.indexes[0].primary);
    EXPECT_EQ(structure.indexes[0].fields, "Codigo");
    EXPECT_EQ(structure.indexes[3].name, "ICURSO");
    EXPECT_EQ(structure.indexes[3].fields, "Curso;Nombre");
}

TEST_F(ViewerEngineTest, FilterByOurExpressionAndCount) {
    createStudents();
    auto db = openAlias();
    auto table = db->openTable("alumnos");
    EXPECT_EQ(table->recordCount(), 12);
    // Setting the text does not depend on the filter being on; setFiltered switches it. The count
    // follows the filter, going from 12 to 3 and back to 12.
    table->setFilterText("Curso = '2A' AND Cuota >= 45");
    table->setFiltered(true);
    EXPECT_EQ(table->recordCount(), 3); // Peón, Beatriz, Cesar
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 12);

    // A rejected expression keeps the one in force.
    table->setFiltered(true);
    // The filter is on here, so the failed call must leave both the text and the filtered rows
    // alone: still 3 records, not 12 and not 0.
    try {
        table->setFilterText("Nombre = ");
        ADD_FAILURE() << "accepted";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::BadFilter);
    }
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(table->filterText(), "Curso = '2A' AND Cuota >= 45");
}

TEST_F(ViewerEngineTest, IsolationFollowsTheKindOfDatabase) {
    createStudents();
    auto db = openAlias();
    db->setIsolation(Isolation::RepeatableRead);
    // A local database works in dirty read; a server database keeps what is set.
    EXPECT_EQ(db->isolation(), onPostgres() ? Isolation::RepeatableRead : Isolation::DirtyRead);
}

TEST_F(ViewerEngineTest, StartAndRollbackLeaveTheTableAsItWas) {
    createStudents();
    auto db = openAlias();
    auto table = db->openTable("alumnos");
    db->startTransaction();
    EXPECT_TRUE(db->inTransaction());
    // Changes one existing row and adds another inside the same transaction, so the rollback has
    // both an update and an insert to undo.
    table->edit();
    table->field("Nombre").setValue("Cambiado");
    table->post();
    table->append();
    table->field("Codigo").setValue(999);
    table->post();
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    // The cursor is read again before it is checked, so that the count and the search see the rows
    // as the rollback left them.
    table->refresh();
    EXPECT_EQ(table->recordCount(), 12);
    EXPECT_FALSE(table->locate("Nombre", "Cambiado"));
}

TEST_F(ViewerEngineTest, AFolderWithTheEngineDatabaseIsThatDatabase) {
    if (onPostgres())
        GTEST_SKIP() << "a folder is an SQLite database";
    createStudents();
    // Closes the fixture's own database, so the viewer opens the folder afresh by its path.
    m_db.reset();
    auto db = ViewerDatabase::open(session(), m_folder.path());
    EXPECT_FALSE(db->isAlias());
    EXPECT_EQ(db->kind(), DatabaseKind::Standard);
    EXPECT_TRUE(db->tableNames().contains("alumnos", Qt::CaseInsensitive));
    EXPECT_EQ(db->openTable("alumnos")->recordCount(), 12);
}

TEST_F(ViewerEngineTest, AnAliasOfAFolderWithoutTheEngineDatabaseMakesNoneThere) {
    if (onPostgres())
        GTEST_SKIP() << "a folder alias is an SQLite database";
    TempFolder other;
    other.writeFile("notes.txt", "Name\r\nAna\r\n");
    session().setAlias("ficheros", {"PATH=" + other.path()}, false);
    auto db = ViewerDatabase::open(session(), "ficheros");
    EXPECT_EQ(db->tableNames(), QStringList({"notes.txt"}));
    // Checked after the viewer has opened and listed the folder: the text file is still the sole
    // file, so opening created no database file.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList({"notes.txt"}));
}

TEST_F(ViewerEngineTest, TheSessionClosingItsDatabasesLeavesTheViewerWorking) {
    createStudents();
    auto db = openAlias();
    auto table = db->openTable("alumnos");
    // The cursor opened earlier is closed with the session's databases, but the ViewerDatabase
    // object remains usable and serves new lists and tables. Code holding a table across closeAll
    // must check isOpen and open it again.
    session().closeAll();
    EXPECT_FALSE(table->isOpen());
    EXPECT_TRUE(db->tableNames().contains("alumnos", Qt::CaseInsensitive));
    EXPECT_EQ(db->openTable("alumnos")->recordCount(), 12);
}

TEST_F(ViewerEngineTest, AnUnknownNameOpensNothing) {
    try {
        // The path lies inside the fixture's folder but was never created. The failure line after
        // it is reached only if open returns.
        ViewerDatabase::open(session(), m_folder.filePath("nada"));
        ADD_FAILURE() << "opened";
    } catch (const ViewerError &error) {
        EXPECT_EQ(error.viewerCode(), ViewerErrorCode::UnknownDatabase);
    }
}

// pumbrel's shared database: its users table.
class ViewerSharedDatabaseTest : public ViewerEngineTest {
protected:
    void SetUp() override { createPumbrelUsers(db(), {{"ADMIN", "secreto"}, {"ANA", "clave-de-ana"}}); }

    // Reads the password through the fixture's connection, past the viewer's mask, with the user
    // bound as a parameter. An unknown user gives a null string. Inside the tests a local db hides
    // the fixture's db() method, but this method still uses the fixture's.
    QString storedPassword(const QString &user) {
        QSqlQuery q = db().run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                   .arg(db().backend().columnName("Clave"), engine::quoteName("usuarios"),
                                        db().backend().columnName("Usuario")),
                               {user});
        return q.next() ? q.value(0).toString() : QString();
    }
};

TEST_F(ViewerSharedDatabaseTest, PasswordsAreNeverShownSearchedOrEdited) {
    auto db = openAlias();
    ASSERT_TRUE(db->isPumbrelShared());
    auto users = db->openTable("usuarios");
    const int clave = users->field("Clave").index();
    EXPECT_TRUE(users->isMasked(clave));
    // The mask has eight asterisks whatever the length of the password: secreto has 7 characters
    // and clave-de-ana 12, and both look the same.
    for (int row = 0; row < users->recordCount(); ++row)
        EXPECT_EQ(users->valueAt(row, clave), QVariant("********"));
    EXPECT_EQ(users->columnValues(clave), QVector<QVariant>({"********", "********"}));
    EXPECT_EQ(users->field("Clave").asString(), "********");
    // The search uses ANA's true password and still finds nothing, so a match cannot confirm a
    // value the mask hides. The filter is refused outright for the same field.
    EXPECT_FALSE(users->locate("Clave", "clave-de-ana"));
    EXPECT_EQ(users->lookup({"Usuario"}, {"ANA"}, "Clave"), QVariant("********"));
    EXPECT_THROW(users->setFilterText("Clave = 'clave-de-ana'"), ViewerError);
}

TEST_F(ViewerSharedDatabaseTest, TheFirstWriteAsksForAdminsPasswordOnce) {
    struct Case {
        const char *what;
        std::optional<QString> answer;
        bool writes;
    };
    const std::vector<Case> cases = {
        {"right password", QString("secreto"), true},
        {"wrong password", QString("otra"), false},
        {"declined", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, because the answer is remembered by the open database and
        // would carry over to the next case.
        auto db = openAlias();
        int asked = 0;
        db->setAdminPasswordPrompt([&] {
            ++asked;
            return c.answer;
        });
        auto users = db->openTable("usuarios");
        ASSERT_TRUE(users->locate("Usuario", "ANA"));
        // Two attempts show that the answer is kept either way: after a right password the second
        // write goes through unasked, and after a refusal it fails unasked, so asked stays at 1.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                users->edit();
                users->field("Usuario").setValue("ANA");
                users->post();
                EXPECT_TRUE(c.writes);
            } catch (const ViewerError &error) {
                EXPECT_FALSE(c.writes);
                EXPECT_EQ(error.viewerCode(), ViewerErrorCode::AdminRefused);
                // A refused write must not leave the cursor in edit state, or the second attempt
                // would start from a half-open edit.
                EXPECT_EQ(users->state(), engine::Cursor::State::Browse);
            }
        }
        EXPECT_EQ(asked, 1);
        // The refusal also turns the table read-only for the rest of this database's life in the
        // test, which lets the window reflect it.
        EXPECT_EQ(db->isReadOnly("usuarios"), !c.writes);
        if (c.writes) {
            // Clave cannot be typed into, and a post leaves it as stored.
            users->edit();
            EXPECT_THROW(users->field("Clave").setValue("nueva"), ViewerError);
            users->post();
            // Read from the table itself: had the post written back what the viewer shows,
            // asterisks would be stored here.
            EXPECT_EQ(storedPassword("ANA"), "clave-de-ana");
        }
    }
}

} // namespace
