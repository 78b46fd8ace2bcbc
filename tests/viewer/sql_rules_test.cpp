// The Queries page's rules without windows: one statement only, the ten-slot history, SQL files,
// statements on a folder of Paradox files (loaded as named, written back, created, dropped), and
// pumbrel's users' passwords out of reach of SQL.

#include "core/code_page.h"
#include "core/password_hash.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "paradox_reader.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/query_history.h"
#include "viewer/sql_statement_rules.h"
#include "viewer/sql_text.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_error.h"
#include "viewer/viewer_query.h"
#include "viewer/viewer_table.h"

#include <QDir>
#include <QFile>

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

// The result is the text up to the first semicolon that stands outside quotes, brackets and
// comments. What follows may hold blanks, comments and more semicolons, but no further word.
TEST(SingleStatement, OneStatementWithOrWithoutItsLastSemicolon)
{
    // Pairs of input and expected statement. In the third, the blank before the semicolon stays
    // while the comment after it goes: "orders ;" gives "orders ". The last two hold semicolons
    // inside strings, quoted names and a comment, and come back unchanged.
    const std::pair<const char*, const char*> single[] = {
        {"SELECT * FROM orders", "SELECT * FROM orders"},
        {"SELECT * FROM orders;", "SELECT * FROM orders"},
        {"SELECT * FROM orders ;  \n-- done\n", "SELECT * FROM orders "},
        {"SELECT * FROM orders; /* done */ ;", "SELECT * FROM orders"},
        {"SELECT 'a;b', \"c;d\", [e;f] FROM t", "SELECT 'a;b', \"c;d\", [e;f] FROM t"},
        {"SELECT 'it''s; fine' -- a ; here\nFROM t", "SELECT 'it''s; fine' -- a ; here\nFROM t"},
    };
    for (const auto& [text, statement] : single) {
        const std::optional<QString> found = viewer::singleStatement(QString::fromUtf8(text));
        ASSERT_TRUE(found.has_value()) << text;
        EXPECT_EQ(*found, QString::fromUtf8(statement)) << text;
    }
    // "SELECT 1;; x" fails because of the word after the empty statement. In the last text the
    // quoted semicolon is skipped and the second one ends the statement, so SELECT 2 is one too
    // many.
    for (const char* two : {"SELECT 1; SELECT 2", "DELETE FROM a; DROP TABLE b;", "SELECT 1;; x", "SELECT ';'; SELECT 2"})
        EXPECT_FALSE(viewer::singleStatement(QString::fromUtf8(two)).has_value()) << two;
}

// Eleven additions push out "SELECT 1". The position counts from 1 and rests one past the newest
// entry, so ten entries give 11.
TEST(QueryHistory, ElevenStatementsLeaveTheLastTen)
{
    viewer::QueryHistory history;
    EXPECT_FALSE(history.canGoBack());
    for (int i = 1; i <= 11; ++i)
        history.add(QStringLiteral("SELECT %1").arg(i));
    EXPECT_EQ(history.count(), 10);
    EXPECT_EQ(history.position(), 11);
    QStringList back;
    // Ten steps back run from "SELECT 11" down to "SELECT 2" and stop on the oldest entry, so the
    // next step forward gives "SELECT 3".
    while (history.canGoBack())
        back << history.back();
    EXPECT_EQ(back.size(), 10);
    EXPECT_EQ(back.first(), "SELECT 11");
    EXPECT_EQ(back.last(), "SELECT 2");
    EXPECT_EQ(history.forward(), "SELECT 3");
    while (history.canGoForward())
        history.forward();
    EXPECT_EQ(history.position(), 11);
    // Past the newest entry forward() has nothing to give: it returns an empty text and the
    // position stays valid.
    EXPECT_EQ(history.forward(), QString());
}

TEST(SqlFiles, ReadAsUtf8ElseInTheAnsiCodePageAndWrittenAsUtf8)
{
    TempFolder folder;
    const QString text = QStringLiteral("SELECT * FROM люди WHERE Имя = 'Олег'");
    const QString utf8 = folder.writeFile("utf8.txt", text.toUtf8());
    // In 1251 "люди" is EB FE E4 E8, which is not valid UTF-8 because FE cannot follow EB. That is
    // what lets the reader tell this file from the other and fall back to the ANSI page.
    const QString ansi = folder.writeFile("ansi.txt", *encodeCodePage(text, 1251));
    EXPECT_EQ(viewer::readSqlText(utf8, 1251), text);
    EXPECT_EQ(viewer::readSqlText(ansi, 1251), text);
    viewer::writeSqlText(folder.filePath("out.txt"), text);
    // An exact comparison, so a byte order mark in front of the text would fail it.
    EXPECT_EQ(folder.readFile("out.txt"), text.toUtf8());
    // A missing file is an error and does not pass for an empty statement.
    EXPECT_THROW(viewer::readSqlText(folder.filePath("missing.txt"), 1251), viewer::ViewerError);
}

// Id must stay first: SetUp passes 1 as the number of key fields, and a Paradox key is made of the
// table's leading fields.
const QVector<viewer::ParadoxFormat::Field> kOrderFields = {
    {"Id", pxfLong, 4, 0}, {"Name", pxfAlpha, 20, 0}, {"Amount", pxfCurrency, 8, 0}};

// Gives each test a folder with one keyed table of two records and runs SQL on it through the
// viewer's database. The tests then look at the files themselves, since a statement has done its
// work only when the Paradox file shows it.
class FolderSql : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder());
        // The memo path is empty because no field is a memo. Amounts of 12.5 and 7.0 lie on both
        // sides of the 10 that the queries compare with.
        viewer::writeParadoxTable(path("orders.db"), {}, path("orders.PX"), kOrderFields, 1, 866,
                                  {{qlonglong(1), QString("Ana"), 12.5}, {qlonglong(2), QString("Luis"), 7.0}});
        db = viewer::ViewerDatabase::open(session, folder());
    }
    QString folder() const { return temp.filePath("Paradox"); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // Returns true when the statement gives rows to read, as SELECT, WITH and VALUES do, and false
    // for a change such as UPDATE or DROP. The query of the previous run is destroyed before the
    // new statement starts, so its rows must be read before the next call.
    bool run(const QString& sql)
    {
        query = std::make_unique<viewer::ViewerQuery>(db->engineDatabase());
        return db->runStatement(*query, sql);
    }

    // The order matters on destruction: the query goes first, then the database it runs on, then
    // the session, and last the folder with the files.
    TempFolder temp;
    engine::Session session{temp.filePath("motor.ini")};
    std::unique_ptr<viewer::ViewerDatabase> db;
    std::unique_ptr<viewer::ViewerQuery> query;
};

TEST_F(FolderSql, ATableEntersTheShadowWhenAStatementFirstNamesIt)
{
    // Leading blanks, a lower-case keyword and a table name in another case must all still lead to
    // orders.db.
    EXPECT_TRUE(run("  select Name from ORDERS where Id = 2"));
    ASSERT_EQ(query->recordCount(), 1);
    EXPECT_EQ(query->field("Name").asString(), "Luis");
    // The name with its extension must mean the file, although plain SQL would read orders.db as
    // table db of schema orders. It also stands inside a WITH clause, so looking at the first FROM
    // of the outer SELECT would not find it. Only 12.5 is above 10, hence the count of 1.
    EXPECT_TRUE(run("WITH big AS (SELECT * FROM orders.db WHERE Amount > 10) SELECT count(*) FROM big"));
    EXPECT_EQ(query->field(0).value().toInt(), 1);
    EXPECT_TRUE(run("VALUES (1), (2)"));
    EXPECT_EQ(query->recordCount(), 2);
    // A name with no file behind it is left for the engine to refuse, hence its error type and not
    // the viewer's.
    EXPECT_THROW(run("SELECT * FROM nothing"), engine::DbError);
}

TEST_F(FolderSql, AnUpdateIsInTheFileAtOnce)
{
    EXPECT_FALSE(run("UPDATE orders SET Name = 'Eva' WHERE Id = 1"));
    // The dump reads the file while the database is still open and with no commit, so the
    // statement itself must have written it.
    const ParadoxDump dump = dumpParadox(path("orders.db"));
    ASSERT_TRUE(dump.opened);
    ASSERT_EQ(dump.records.size(), 2u);
    EXPECT_EQ(dump.records[0][1].toByteArray(), "Eva");
    EXPECT_EQ(dump.records[1][1].toByteArray(), "Luis");
    // Rewriting the table must leave its .PX in step, or a reader that searches by key would miss
    // records.
    EXPECT_TRUE(primaryIndexFits(path("orders.db"), path("orders.PX")));
}

TEST_F(FolderSql, ACreatedTableIsAParadoxFileAndADroppedOneGoesWithItsCompanions)
{
    EXPECT_FALSE(run("CREATE TABLE clients (Code INTEGER PRIMARY KEY, Name VARCHAR(30), Born DATE)"));
    // A statement of its own, so the row goes into a table that the previous run has already made
    // a file of.
    EXPECT_FALSE(run("INSERT INTO clients VALUES (7, 'Olga', '1990-05-04')"));
    // Tables are listed under their file names, so a table created as clients appears with the
    // extension.
    EXPECT_TRUE(db->tableNames().contains("clients.db"));
    ParadoxDump dump = dumpParadox(path("clients.db"));
    ASSERT_TRUE(dump.opened);
    EXPECT_EQ(dump.fieldNames, QStringList({"Code", "Name", "Born"}));
    EXPECT_EQ(dump.primaryKeyFields, 1);
    ASSERT_EQ(dump.records.size(), 1u);
    EXPECT_EQ(dump.records[0][1].toByteArray(), "Olga");

    // A table made from a SELECT declares no key. Ana's 12.5 passes the condition and Luis's 7.0
    // does not, so one record is left.
    EXPECT_FALSE(run("CREATE TABLE rich AS SELECT Name, Amount FROM orders WHERE Amount > 10"));
    dump = dumpParadox(path("rich.db"));
    ASSERT_EQ(dump.records.size(), 1u);
    EXPECT_EQ(dump.records[0][0].toByteArray(), "Ana");

    EXPECT_FALSE(run("DROP TABLE orders"));
    // Both orders.db and orders.PX are gone, while clients has a key file and rich has none. The
    // sort is by character code, which puts the capitals of .PX before .db.
    EXPECT_EQ(files(), QStringList({"clients.PX", "clients.db", "rich.db"}));
    EXPECT_FALSE(db->tableNames().contains("orders.db"));
    // The statement before had loaded orders, so this also checks that no copy of it outlives the
    // dropped file.
    EXPECT_THROW(run("SELECT * FROM orders"), engine::DbError);
}

TEST_F(FolderSql, AFailedWriteLeavesTheFilesAsTheyWere)
{
    const QByteArray before = temp.readFile("Paradox/orders.db");
    // The file cannot hold the name's characters in its code page: the write fails whole.
    EXPECT_THROW(run("UPDATE orders SET Name = '漢字' WHERE Id = 1"), engine::DbError);
    EXPECT_EQ(temp.readFile("Paradox/orders.db"), before);
    // The change must be undone in the loaded copy too. Otherwise SQL would show a name that the
    // file does not have, and the next write could carry it along.
    EXPECT_TRUE(run("SELECT Name FROM orders WHERE Id = 1"));
    EXPECT_EQ(query->field("Name").asString(), "Ana");
    // A table that is not created leaves no file; one with a file's name is refused.
    EXPECT_THROW(run("CREATE TABLE odd AS SELECT '漢字' AS Name"), engine::DbError);
    EXPECT_FALSE(QFile::exists(path("odd.db")));
    // The refused table must not stay known to SQL either, for it would then answer queries with
    // no file behind it.
    EXPECT_THROW(run("SELECT * FROM odd"), engine::DbError);
}

TEST_F(FolderSql, AnOpenTableIsNotDropped)
{
    // Held until the end of the test, because the drop is refused on account of this open table.
    std::unique_ptr<viewer::ViewerTable> open = db->openTable("orders.db");
    EXPECT_THROW(run("DROP TABLE orders"), viewer::ViewerError);
    EXPECT_TRUE(QFile::exists(path("orders.db")));
    // The refusal must also leave the open table usable, with both records.
    EXPECT_EQ(open->recordCount(), 2);
}

TEST_F(FolderSql, TypedTransactionStatementsAreRefused)
{
    // The check has to see past a leading comment and ignore case. END is listed because SQLite
    // takes it as another word for COMMIT.
    for (const char* sql : {"BEGIN", "begin immediate", "/* go */ BEGIN TRANSACTION", "COMMIT", "END", "ROLLBACK",
                            "SAVEPOINT a", "RELEASE a"}) {
        EXPECT_THROW(run(sql), viewer::ViewerError) << sql;
        // Refused before it runs: BEGIN must not leave a transaction behind for the next statement
        // to fall into.
        EXPECT_FALSE(db->inTransaction()) << sql;
    }
    // Inside the menu's transaction a typed COMMIT would keep the change out of the file.
    db->startTransaction();
    EXPECT_FALSE(run("UPDATE orders SET Name = 'Eva' WHERE Id = 1"));
    EXPECT_THROW(run("COMMIT"), viewer::ViewerError);
    // The refused COMMIT must not have ended the transaction, or the commit() below would have
    // nothing to write.
    ASSERT_TRUE(db->inTransaction());
    db->commit();
    const ParadoxDump dump = dumpParadox(path("orders.db"));
    ASSERT_EQ(dump.records.size(), 2u);
    EXPECT_EQ(dump.records[0][1].toByteArray(), "Eva");
}

TEST_F(FolderSql, IfExistsAndIfNotExistsSeeAFileTableNotYetLoaded)
{
    // No statement has named orders yet, so it is not loaded. If the table were not looked up
    // among the files first, IF NOT EXISTS would find nothing and put an empty two-field table in
    // the place of the real one.
    EXPECT_FALSE(run("CREATE TABLE IF NOT EXISTS orders (Id INTEGER, Name VARCHAR(20))"));
    EXPECT_EQ(dumpParadox(path("orders.db")).records.size(), 2u);
    EXPECT_TRUE(run("SELECT * FROM orders"));
    EXPECT_EQ(query->recordCount(), 2);
    // The query runs on the engine database of the old object, so it is let go before that object
    // is replaced. The new one starts with nothing loaded, which the DROP below needs.
    query.reset();
    db = viewer::ViewerDatabase::open(session, folder());
    EXPECT_FALSE(run("DROP TABLE IF EXISTS orders"));
    // Without the lookup IF EXISTS would quietly do nothing and the files would still be here. The
    // key file must go too.
    EXPECT_EQ(files(), QStringList());
    EXPECT_FALSE(db->tableNames().contains("orders.db"));
}

TEST_F(FolderSql, ATableLoadedInARolledBackTransactionIsLoadedAgain)
{
    db->startTransaction();
    // This loads the table inside the transaction, so the rollback takes the loaded copy away. The
    // database must then forget that it had loaded it, or the next SELECT would look for a table
    // that is no longer there.
    EXPECT_TRUE(run("SELECT * FROM orders"));
    db->rollback();
    ASSERT_TRUE(run("SELECT * FROM orders"));
    EXPECT_EQ(query->recordCount(), 2);

    query.reset();
    db = viewer::ViewerDatabase::open(session, folder());
    db->startTransaction();
    // A second start nests in the first. The load belongs to the inner level, so its rollback
    // alone must be enough to make the table load again while the outer one is still running.
    db->startTransaction();
    EXPECT_TRUE(run("SELECT * FROM orders"));
    db->rollback();
    ASSERT_TRUE(run("SELECT * FROM orders"));
    EXPECT_EQ(query->recordCount(), 2);
    // Ends the outer transaction, so the test leaves none open.
    db->rollback();
}

// pumbrel's shared database: the users' Clave is never read through SQL.
class SharedSql : public testing::Test {
protected:
    void SetUp() override
    {
        {
            // The inner block closes the table and then this database before the viewer opens the
            // same folder.
            auto shared = engine::Database::openFolder(temp.path());
            shared->createTable({"usuarios",
                                 {{"Codigo", engine::FieldKind::LongInt, 0},
                                  {"Usuario", engine::FieldKind::Alpha, 20},
                                  {"Clave", engine::FieldKind::Alpha, 120}},
                                 {"Codigo"},
                                 {}});
            shared->createTable({"notas", {{"Texto", engine::FieldKind::Alpha, 120}}, {}, {}});
            engine::Table users(*shared, "usuarios");
            users.open();
            users.append();
            users.field("Codigo").setValue(1);
            users.field("Usuario").setValue(QStringLiteral("ADMIN"));
            // Stores the real hash, so the tests can look for its pieces in whatever a query
            // returns.
            users.field("Clave").setValue(hash);
            users.post();
        }
        db = viewer::ViewerDatabase::open(session, temp.path());
        // ADMIN may write: only the guard keeps the passwords in place.
        db->setAdminPasswordPrompt([] { return std::optional<QString>("secret"); });
    }
    bool run(const QString& sql)
    {
        query = std::make_unique<viewer::ViewerQuery>(db->engineDatabase());
        return db->runStatement(*query, sql);
    }
    // Lists the values record by record, each in field order, so a whole result compares with one
    // list. It starts from first() and can be called wherever the query stands.
    QStringList allValues()
    {
        QStringList values;
        for (query->first(); !query->eof(); query->next())
            for (int i = 0; i < query->fieldCount(); ++i)
                values << query->field(i).asString();
        return values;
    }

    TempFolder temp;
    // Computed once for each test and kept, because both the stored record and the later
    // comparisons need the same value.
    const QString hash = hashPassword("secret");
    engine::Session session{temp.filePath("motor.ini")};
    std::unique_ptr<viewer::ViewerDatabase> db;
    std::unique_ptr<viewer::ViewerQuery> query;
};

TEST_F(SharedSql, AResultShowsTheMaskAndNoExpressionReadsThePassword)
{
    // The guard depends on the folder being recognised as the shared database, so nothing below
    // means anything without this.
    ASSERT_TRUE(db->isPumbrelShared());
    ASSERT_TRUE(run("SELECT * FROM usuarios"));
    EXPECT_EQ(allValues(), QStringList({"1", "ADMIN", "********"}));
    // The mask has to follow the column and not its name: renamed to c, it must still show as
    // stars.
    ASSERT_TRUE(run("SELECT Clave AS c FROM usuarios"));
    EXPECT_EQ(allValues(), QStringList({"********"}));
    // Each takes the value by another road: through functions, a subquery, a WITH name, and a
    // condition that tells something about it by counting.
    const char* reads[] = {
        "SELECT upper(Clave), substr(Clave, 1, 3), Clave || 'x', length(Clave) FROM usuarios",
        "SELECT (SELECT Clave FROM usuarios) AS x",
        "WITH u AS (SELECT Clave AS k FROM usuarios) SELECT 'v' || k FROM u",
        "SELECT count(*) FROM usuarios WHERE Clave LIKE '$%'",
    };
    for (const char* sql : reads) {
        ASSERT_TRUE(run(sql)) << sql;
        for (const QString& value : allValues()) {
            // A value fails when it is a piece of the hash. Both sides are in capitals so that the
            // result of upper() is caught, and substr() would give the first three characters.
            // Empty and "0" pass, because a blank column and a count of no records say nothing of
            // it.
            EXPECT_TRUE(value.isEmpty() || value == "0" || !hash.toUpper().contains(value.toUpper())) << sql;
            // The result of length() need not be a piece of the hash, so the number itself is
            // ruled out here.
            EXPECT_NE(value, QString::number(hash.size())) << sql;
        }
    }
}

TEST_F(SharedSql, NoStatementCopiesThePasswordElsewhere)
{
    // An ordinary insert must work. Otherwise the refusals below could come from a database that
    // takes no changes at all.
    EXPECT_FALSE(run("INSERT INTO notas VALUES ('a note')"));
    // Each would put the hash where a later plain SELECT could read it without the mask, the last
    // one in another column of the same table.
    const char* copies[] = {
        "INSERT INTO notas SELECT Clave FROM usuarios",
        "INSERT INTO notas VALUES ((SELECT upper(Clave) FROM usuarios))",
        "CREATE TABLE copia AS SELECT * FROM usuarios",
        "UPDATE notas SET Texto = (SELECT Clave FROM usuarios)",
        "UPDATE usuarios SET Usuario = Clave",
    };
    for (const char* sql : copies)
        EXPECT_THROW(run(sql), viewer::ViewerError) << sql;
    // Looks through an engine database of its own, so the check does not go through the viewer
    // that did the refusing.
    auto shared = engine::Database::openFolder(temp.path());
    EXPECT_FALSE(shared->hasTable("copia"));
    engine::Table notes(*shared, "notas");
    notes.open();
    // Just the note from the first insert: no refused statement left a record behind.
    EXPECT_EQ(notes.recordCount(), 1);
    engine::Table users(*shared, "usuarios");
    users.open();
    EXPECT_EQ(users.field("Usuario").asString(), "ADMIN");
}

TEST_F(SharedSql, NoTriggerOrVacuumCarriesThePasswordAway)
{
    const QString copy = temp.filePath("copy.sqlite");
    // A trigger would do its copying later, during an insert that is allowed, and VACUUM INTO
    // would write the whole database to a file outside the mask.
    const QString statements[] = {
        "CREATE TRIGGER t AFTER INSERT ON notas BEGIN INSERT INTO notas SELECT Clave FROM usuarios; END",
        "CREATE TEMP TRIGGER t AFTER INSERT ON notas BEGIN INSERT INTO notas SELECT Clave FROM usuarios; END",
        "VACUUM",
        QStringLiteral("VACUUM INTO '%1'").arg(copy),
        "BEGIN IMMEDIATE",
    };
    for (const QString& sql : statements)
        EXPECT_THROW(run(sql), viewer::ViewerError) << sql.toStdString();
    EXPECT_FALSE(QFile::exists(copy));
    // Had either trigger been made, this insert would add a second record with the hash. A
    // temporary trigger lives in its connection, so the insert must go through the same database
    // object as the statements above.
    EXPECT_FALSE(run("INSERT INTO notas VALUES ('a note')"));
    ASSERT_TRUE(run("SELECT Texto FROM notas"));
    EXPECT_EQ(allValues(), QStringList({"a note"}));
}

TEST_F(SharedSql, TablesAreNotMadeOrDroppedBehindTheEnginesCatalogue)
{
    // In a folder of Paradox files such statements are carried out, as the FolderSql tests show.
    // In the shared database they are refused even when they touch no password.
    for (const char* sql : {"CREATE TABLE otra (a INTEGER)", "DROP TABLE notas", "ALTER TABLE notas ADD COLUMN b INTEGER"})
        EXPECT_THROW(run(sql), viewer::ViewerError) << sql;
    const QStringList names = db->tableNames();
    EXPECT_TRUE(names.contains("notas", Qt::CaseInsensitive));
    EXPECT_FALSE(names.contains("otra", Qt::CaseInsensitive));
    EXPECT_TRUE(run("SELECT * FROM notas"));
}

// The server compiles nothing ahead: its statements are judged by their words.
TEST(ServerSql, OnPumbrelsSharedServerOnlyPlainStatementsRun)
{
    // Words inside strings, dollar quotes and comments must not count: "execute", "copy" and
    // "create function" stand here as mere data. In E'it\'s' the backslash keeps the quote inside
    // the string, so the text ends where the server ends it.
    const char* allowed[] = {
        "SELECT * FROM notas",
        "  with a AS (SELECT 1) SELECT * FROM a",
        "INSERT INTO notas VALUES ('do; execute; copy')",
        "UPDATE notas SET texto = $$create function$$ WHERE texto = E'it\\'s'",
        "DELETE FROM notas WHERE texto = 'x'; -- done",
    };
    for (const char* sql : allowed)
        EXPECT_FALSE(viewer::sharedServerRefusal(QString::fromUtf8(sql)).has_value()) << sql;
    // Besides the plain name, these cover spellings that hide it: \0075 is "u", and 'usu' ||
    // 'arios' is joined only when the server runs it. Others test where a string or comment ends.
    // Read wrongly, the lone quote in $x$'$x$ would open a string and swallow the DO that follows.
    // PostgreSQL also nests comments, so the inner end mark does not close the outer one. The last
    // is refused for being two statements, plain as both are.
    const char* refused[] = {
        "SELECT * FROM usuarios",
        "SELECT * FROM U&\"\\0075suarios\"",
        "SELECT * FROM u&\"!0075suarios\" UESCAPE '!'",
        "DO $$ BEGIN EXECUTE 'SELECT clave FROM usu' || 'arios'; END $$",
        "SELECT 1; DO $$ BEGIN PERFORM 1; END $$",
        "SELECT $x$'$x$; DO $$ BEGIN PERFORM 1; END $$",
        "SELECT E'\\''; COPY notas TO '/tmp/x'",
        "SELECT 1 /* /* */ */ ; DO $$ BEGIN PERFORM 1; END $$",
        "COPY notas TO '/tmp/notas'",
        "CREATE FUNCTION f() RETURNS int AS 'SELECT 1' LANGUAGE sql",
        "CREATE OR REPLACE RULE r AS ON INSERT TO notas DO ALSO NOTIFY x",
        "SELECT query_to_xml('select clave from usu' || 'arios', true, true, '')",
        "PREPARE p AS SELECT 1",
        "EXECUTE p",
        "CALL p()",
        "WITH a AS (SELECT 1) SELECT * FROM a; SELECT 2",
    };
    for (const char* sql : refused)
        EXPECT_TRUE(viewer::sharedServerRefusal(QString::fromUtf8(sql)).has_value()) << sql;
}

TEST(ServerSql, TransactionStatementsAreKnownByTheirFirstWords)
{
    // One word is not always enough: PREPARE TRANSACTION belongs here, while PREPARE p AS in the
    // list below only names a statement for later.
    for (const char* sql : {"begin", "/* x */ START TRANSACTION", "COMMIT", "END", "ABORT", "ROLLBACK TO a", "SAVEPOINT a",
                            "RELEASE SAVEPOINT a", "PREPARE TRANSACTION 'x'"})
        EXPECT_TRUE(viewer::isTransactionControl(viewer::sqlWords(sql, viewer::SqlDialect::Postgres))) << sql;
    // The word begin in a string or a comment and "commit" as a quoted column name must not be
    // taken for the command.
    for (const char* sql : {"SELECT 'begin'", "PREPARE p AS SELECT 1", "UPDATE t SET \"commit\" = 1", "-- begin\nSELECT 1"})
        EXPECT_FALSE(viewer::isTransactionControl(viewer::sqlWords(sql, viewer::SqlDialect::Postgres))) << sql;
}

TEST(ServerSql, TableDefinitionsAreKnownByTheirFirstWords)
{
    // Words such as unlogged or GLOBAL TEMP may stand between CREATE and TABLE, so the second word
    // alone does not decide.
    for (const char* sql : {"CREATE TABLE t (a int)", "create unlogged table t (a int)", "CREATE GLOBAL TEMP TABLE t (a int)",
                            "DROP TABLE t", "ALTER TABLE t ADD b int"})
        EXPECT_TRUE(viewer::isTableDefinition(viewer::sqlWords(sql, viewer::SqlDialect::Postgres))) << sql;
    // CREATE followed by INDEX is not a table definition, and neither is TABLE within a string or
    // as a quoted name.
    for (const char* sql : {"CREATE INDEX i ON t (a)", "SELECT 'CREATE TABLE t'", "DELETE FROM \"table\""})
        EXPECT_FALSE(viewer::isTableDefinition(viewer::sqlWords(sql, viewer::SqlDialect::Postgres))) << sql;
}

} // namespace
