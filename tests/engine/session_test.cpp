// Sessions and aliases, opening tables by alias, and the engine's error values.

#include "engine_fixture.h"

namespace enginetest {
namespace {

using Sessions = EngineTest;

// Both aliases work in the session that set them. The last argument of setAlias decides whether
// saveConfig writes the alias, and so whether another session can find it.
TEST_F(Sessions, OnlyPersistentAliasesAreSavedAndReadBack) {
    TempFolder other;
    const QString config = m_folder.filePath("alias.ini");
    {
        engine::Session session(config);
        session.setAlias("curso2024", {"PATH=" + m_folder.path(), "DRIVER=SQLITE"}, true);
        session.setAlias("temporal", {"PATH=" + other.path()}, false);
        EXPECT_TRUE(session.aliasExists("temporal"));
        EXPECT_EQ(session.aliasParams("temporal"), QStringList{"PATH=" + other.path()});
        EXPECT_TRUE(session.aliasParams("nada").isEmpty());
        EXPECT_TRUE(session.saveConfig());
    }
    // The file itself is read as text, so a temporary alias written there but ignored on reading
    // would be noticed too.
    const QString saved = QString::fromUtf8(m_folder.readFile("alias.ini"));
    EXPECT_TRUE(saved.contains("[curso2024]", Qt::CaseInsensitive)) << saved.toStdString();
    EXPECT_FALSE(saved.contains("temporal", Qt::CaseInsensitive)) << saved.toStdString();

    // A second session on the same file knows only what was saved, so its answers show the whole
    // way out to the file and back.
    engine::Session reread(config);
    EXPECT_TRUE(reread.aliasExists("curso2024"));
    EXPECT_EQ(reread.aliasParams("curso2024").value(0), "PATH=" + m_folder.path());
    EXPECT_TRUE(reread.aliasParams("curso2024").contains("DRIVER=SQLITE"));
    EXPECT_FALSE(reread.aliasExists("temporal"));
    EXPECT_FALSE(reread.aliasExists("nada"));
}

TEST_F(Sessions, CurrentSessionOpensTablesByAlias) {
    createStudents();
    // The table and the query below are given just an alias, so they have to find their database
    // through the current session. It must be set before they are made.
    engine::Session::setCurrent(&session());
    EXPECT_EQ(engine::Session::current(), &session());

    engine::Table table("prueba", "alumnos.db");
    table.setIndexName("INOMBRE");
    table.open();
    EXPECT_EQ(table.recordCount(), 12);
    EXPECT_EQ(table.field("Nombre").asString(), "álvaro");
    appendRow(table, {{"Codigo", 130}, {"Nombre", "Por alias"}});
    // The fixture's own cursor finds the row, so the alias led to the same database.
    EXPECT_EQ(openTable()->lookup({"Codigo"}, {130}, "Nombre").toString(), "Por alias");

    engine::Query query("prueba");
    query.setSql("SELECT Codigo FROM alumnos.db WHERE Nombre = :n");
    query.setParam("n", "Por alias");
    query.open();
    EXPECT_EQ(query.field("Codigo").asInteger(), 130);
}

TEST_F(Sessions, TableByAliasWithoutACurrentSessionFailsWith10758) {
    createStudents();
    session(); // an alias exists, but no session is current
    engine::Session::setCurrent(nullptr);
    // Making the table and opening it both happen inside the call, so the code is caught whichever
    // of the two throws.
    const int code = errorCodeOf([] {
        engine::Table table("prueba", "alumnos.db");
        table.open();
    });
    EXPECT_EQ(code, 10758);
    EXPECT_EQ(errorCodeOf([] { engine::Session::require(); }), static_cast<int>(ErrorCode::NotInitialised));
}

TEST(EngineErrors, DisplayTextIsTheMessageOrTheCode) {
    const engine::DbError withMessage(ErrorCode::General, "disco lleno");
    EXPECT_EQ(withMessage.error().displayText(), "disco lleno");
    EXPECT_EQ(withMessage.code(), static_cast<int>(ErrorCode::General));

    const engine::DbError keyViolation(ErrorCode::KeyViolation, "");
    EXPECT_TRUE(keyViolation.is(ErrorCode::KeyViolation));
    EXPECT_EQ(keyViolation.code(), 9729);
    // With no message the text falls back on the code, written in hexadecimal: 9729 is 2601 in
    // base 16. The comparison is made in upper case, so the case of the words does not matter.
    EXPECT_EQ(keyViolation.error().displayText().toUpper(), "ERROR BDE #2601");
}

} // namespace
} // namespace enginetest
