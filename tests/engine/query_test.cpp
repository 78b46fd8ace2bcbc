// Local SQL: table file names, bound parameters, read-only results, statements that change rows.

#include "engine_fixture.h"

#include "engine/collation.h"

#include <optional>

namespace enginetest {
namespace {

// Runs SQL text through engine::Query against the student rows that SetUp creates and checks what
// comes back. selectCodes opens a query and walks its result into a list of codes, while exec runs
// a statement and returns the number of rows it changed. Both build their own Query, so only the
// database carries state from one call to the next. Tests that look at the cursor, its fields or
// its errors build the Query themselves, in the same order: text, then parameters and field
// settings, then open. Changes made by SQL are read back through another query or through a Table.
class LocalSql : public EngineTest {
protected:
    void SetUp() override { createStudents(); }

    // The statement must return a column named Codigo, because the walk collects that field as
    // text; callers add ORDER BY when more than one row can match. Parameter names are given
    // without the colon they have in the SQL.
    QStringList selectCodes(const QString &sql, const QVariantMap &params = {}) {
        engine::Query query(db());
        query.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.setParam(it.key(), it.value());
        query.open();
        return walk(query, "Codigo");
    }

    // For statements that return no rows. A statement that fails throws DbError, which some
    // callers catch through errorCodeOf.
    int exec(const QString &sql, const QVariantMap &params = {}) {
        engine::Query query(db());
        query.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.setParam(it.key(), it.value());
        return query.execSql();
    }
};

// Each case supplies only the WHERE clause and compares the codes it selects. Dates, numbers,
// booleans and texts go in as QVariants, so no case has to write a value in SQL syntax.
TEST_F(LocalSql, ParametersAreBoundAsValuesOfTheirType) {
    struct Case {
        QString where;
        QVariantMap params;
        QStringList codes;
    };
    const Case cases[] = {
        {"Alta >= :desde AND Nombre LIKE :patron", {{"desde", QDate(2023, 9, 1)}, {"patron", "P%"}}, {"40", "110"}},
        {"Alta < :hasta", {{"hasta", QDate(2022, 10, 5)}}, {"30", "120"}},
        {"Cuota > :c", {{"c", 44.5}}, {"40", "70", "80", "110", "120"}},
        {"Codigo BETWEEN :a AND :b", {{"a", 20}, {"b", 40}}, {"20", "30", "40"}},
        {"Nombre = :n", {{"n", "Peña"}}, {"70"}},
        {"Activo = :a", {{"a", false}}, {"30", "70", "110"}},
        {"Codigo = :c OR Codigo = :c + 10", {{"c", 10}}, {"10", "20"}}, // one parameter used twice
        {"Nombre <> ':c' AND Codigo = :c", {{"c", 10}}, {"10"}},       // no parameter inside a text
        // Quotes and SQL inside a value are data.
        {"Nombre = :n", {{"n", "x' OR '1'='1"}}, {}},
        {"Nombre = :n", {{"n", "'; DELETE FROM alumnos; --"}}, {}},
        {"Nombre LIKE :n", {{"n", "%' OR Nombre LIKE '%"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        EXPECT_EQ(selectCodes("SELECT * FROM alumnos.db WHERE " + c.where + " ORDER BY Codigo", c.params), c.codes);
    }
    // One of the values above contains a DELETE. All twelve rows still being there shows that it
    // was compared as a name and not run.
    EXPECT_EQ(openTable()->recordCount(), 12);
}

// The SQL function es_pliega is applied to the column and to the pattern alike, so case and
// accents drop out on both sides while ñ stays different from n.
TEST_F(LocalSql, FoldedTextsMatchWithoutCaseOrAccentsAndKeepEnyeApart) {
    struct Case {
        QString pattern;
        QStringList codes;
    };
    // The pattern is folded after it is bound, so % has to survive folding: "pe%a" finds both Peña
    // (70) and Penalva (110).
    const Case cases[] = {
        {"%alvaro%", {"30"}},  // "álvaro": the accent is ignored
        {"%ALVARO%", {"30"}},  // and the case, on both sides
        {"%PEON%", {"40"}},    // "Peón"
        {"%peón%", {"40"}},
        {"%nuñ%", {"20"}},     // "Nuñez", not "Nunoz"
        {"%nun%", {"60"}},     // "Nunoz", not "Nuñez"
        {"pe%a", {"70", "110"}}, // wildcards keep their meaning
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(selectCodes("SELECT Codigo FROM alumnos.db WHERE es_pliega(Nombre) LIKE es_pliega(:p) ORDER BY Codigo",
                              {{"p", c.pattern}}),
                  c.codes);
    }
    // The C++ folding has to follow the same rules as the SQL function: É becomes e and Ç becomes
    // c, but Ñ only becomes ñ.
    EXPECT_EQ(engine::pliegaTexto(QStringLiteral("INGLÉS Ñandú Çà")), QStringLiteral("ingles ñandu ca"));
}

TEST_F(LocalSql, TableFileNamesMapToTheirTables) {
    EXPECT_EQ(selectCodes("SELECT Codigo FROM ALUMNOS.DB WHERE Codigo < 30 ORDER BY Codigo"),
              (QStringList{"10", "20"}));
    EXPECT_EQ(selectCodes("SELECT a.Codigo FROM alumnos.db a WHERE a.Nombre = :n", {{"n", "Chus"}}),
              QStringList{"90"});
    // The same file name appears twice under two aliases, so both occurrences must be mapped. Code
    // 70 shares its Curso only with 100, and the <> condition removes 70 itself.
    EXPECT_EQ(selectCodes("SELECT a.Codigo FROM alumnos.db a JOIN alumnos.db b ON b.Curso = a.Curso "
                          "WHERE b.Codigo = :c AND a.Codigo <> b.Codigo ORDER BY a.Codigo",
                          {{"c", 70}}),
              QStringList{"100"});
}

// A table file name is rewritten where it names a table, but the same characters inside a quoted
// text must stay as they are, also after a doubled quote.
TEST_F(LocalSql, QuotedTextsAreLeftAlone) {
    const QString sql = "SELECT * FROM alumnos.db WHERE Nombre = 'l''alumnos.db' OR Nombre = 'recibos.DB'";
    const QString rewritten = engine::rewriteTableNames(sql);
    EXPECT_TRUE(rewritten.contains("'l''alumnos.db'")) << rewritten.toStdString();
    EXPECT_TRUE(rewritten.contains("'recibos.DB'")) << rewritten.toStdString();
    // The quoted text still contains alumnos.db, so the check includes FROM to look at the table
    // reference alone.
    EXPECT_FALSE(rewritten.contains("FROM alumnos.db")) << rewritten.toStdString();

    // Storing the texts and finding them again shows the rewritten statements still run. A rewrite
    // that altered the texts equally in both statements would also match here; the contains checks
    // above are what rule that out.
    EXPECT_EQ(exec("INSERT INTO alumnos.db (Codigo, Nombre) VALUES (130, 'copia de recibos.db')"), 1);
    EXPECT_EQ(exec("INSERT INTO alumnos.db (Codigo, Nombre) VALUES (140, 'l''alumnos.db')"), 1);
    EXPECT_EQ(selectCodes("SELECT Codigo FROM alumnos.db WHERE Nombre IN ('copia de recibos.db', 'l''alumnos.db') "
                          "ORDER BY Codigo"),
              (QStringList{"130", "140"}));
}

// The statements build on each other: one row is inserted, the three rows of 1A are updated, an
// update matches nothing and returns 0 without an error, and three inactive rows are deleted.
TEST_F(LocalSql, ExecSqlReturnsTheRowsChangedAndStoresValuesVerbatim) {
    auto table = openTable();
    const QString hostile = "O'Brien \"x\"; DROP TABLE alumnos; --";
    EXPECT_EQ(exec("INSERT INTO alumnos.db (Codigo, Nombre, Alta) VALUES (:c, :n, :d)",
                   {{"c", 130}, {"n", hostile}, {"d", QDate(2024, 5, 6)}}),
              1);
    EXPECT_EQ(exec("UPDATE alumnos.db SET Cuota = Cuota + 1 WHERE Curso = :curso", {{"curso", "1A"}}), 3);
    EXPECT_EQ(exec("UPDATE alumnos.db SET Cuota = 0 WHERE Curso = :curso", {{"curso", "9Z"}}), 0);
    EXPECT_EQ(exec("DELETE FROM alumnos.db WHERE Activo = :a", {{"a", false}}), 3);

    EXPECT_TRUE(db().hasTable("alumnos"));
    // The table was opened before the statements ran, so it is refreshed before its rows are
    // compared with their effect.
    table->refresh();
    // 12 rows at the start, plus 1 inserted, minus 3 deleted.
    EXPECT_EQ(table->recordCount(), 10);
    ASSERT_TRUE(table->findKey({130}));
    EXPECT_EQ(table->field("Nombre").asString(), hostile);
    EXPECT_EQ(table->field("Alta").asDate(), QDate(2024, 5, 6));
    ASSERT_TRUE(table->findKey({90}));
    // Chus is in 1A, so the first UPDATE raised the fee from 30 to 31; the one for 9Z must not
    // have set it to 0.
    EXPECT_DOUBLE_EQ(table->field("Cuota").asFloat(), 31.0);
}

// A query result can be navigated and searched like a table, but writing to it throws and leaves
// both the result and the stored row unchanged.
TEST_F(LocalSql, ResultIsAReadOnlyCursor) {
    engine::Query query(db());
    query.setSql("SELECT Codigo, Nombre, Alta, Cuota FROM alumnos.db WHERE Curso = :c ORDER BY Codigo");
    query.setParam("c", "2A");
    query.open();

    EXPECT_EQ(query.recordCount(), 4);
    EXPECT_EQ(query.field("nombre").asString(), "Carlos");
    EXPECT_EQ(query.field("Alta").asDate(), QDate(2023, 9, 1));
    EXPECT_DOUBLE_EQ(query.field("Cuota").asFloat(), 40.0);
    EXPECT_TRUE(query.locate("Nombre", "Beatriz"));
    EXPECT_EQ(query.field("Codigo").asInteger(), 80);
    // lookup reads a value from another row without moving: it returns Cesar from row 120 while
    // the cursor stays on 80.
    EXPECT_EQ(query.lookup({"Codigo"}, {120}, "Nombre").toString(), "Cesar");
    EXPECT_EQ(query.field("Codigo").asInteger(), 80);

    // Both ways of writing are refused, by field index (1 is Nombre in the select list) and
    // through the field object.
    EXPECT_THROW(query.setFieldValue(1, "Otro"), DbError);
    EXPECT_THROW(query.field("Nombre").setValue("Otro"), DbError);
    EXPECT_EQ(query.field("Nombre").asString(), "Beatriz");
    EXPECT_EQ(openTable()->lookup({"Codigo"}, {80}, "Nombre").toString(), "Beatriz");
}

// takeFieldsFrom names a table whose field definitions are applied to result columns of the same
// name, ignoring case. That is how cuota comes back as Money and alta as a Date.
TEST_F(LocalSql, ColumnsOfATableItTakesFieldsFromKeepTheirKinds) {
    engine::Query query(db());
    query.setSql("SELECT a.alta, a.Nombre AS apodo, a.cuota, a.codigo FROM alumnos.db a WHERE a.Codigo = :c");
    query.setParam("c", 80);
    query.takeFieldsFrom("alumnos");
    query.open();

    ASSERT_EQ(query.fieldCount(), 4);
    EXPECT_EQ(query.field(0).name(), "Alta"); // spelt as the table spells it, on every backend
    EXPECT_EQ(query.field(0).kind(), FieldKind::Date);
    EXPECT_EQ(query.field(0).value(), QVariant(QDate(2023, 9, 1)));
    EXPECT_EQ(query.field(0).asString(), "01/09/2023");
    EXPECT_EQ(query.field("apodo").kind(), FieldKind::Alpha); // not a field's name: as the database says
    EXPECT_EQ(query.field("apodo").asString(), "Beatriz");
    EXPECT_EQ(query.field("Cuota").kind(), FieldKind::Money);
    EXPECT_EQ(query.field("Codigo").kind(), FieldKind::LongInt);
    EXPECT_EQ(query.field("Codigo").asInteger(), 80);
}

// Calculated fields are declared and the callback is set before open. They follow the stored
// columns, so two selected columns and two calculated ones give a field count of 4.
TEST_F(LocalSql, CalculatedFieldsAreFilledForEveryRowFromItsStoredColumns) {
    engine::Query query(db());
    query.setSql("SELECT Codigo, Cuota FROM alumnos.db WHERE Curso = :c ORDER BY Codigo");
    query.setParam("c", "2A");
    query.addCalculatedField("doble", FieldKind::Money);
    query.addCalculatedField("etiqueta", FieldKind::Alpha, 20);
    // The callback sees one row at a time and reads stored columns by name, so a column it uses
    // has to be in the SELECT list.
    query.onCalcFields = [](engine::CalcRow &row) {
        row.setValue("doble", row.asFloat("Cuota") * 2);
        row.setValue("etiqueta", "N" + row.asString("Codigo"));
    };
    query.open();

    ASSERT_EQ(query.fieldCount(), 4);
    EXPECT_EQ(query.field("doble").role(), engine::FieldRole::Calculated);
    EXPECT_EQ(query.field("doble").kind(), FieldKind::Money);
    EXPECT_DOUBLE_EQ(query.field("doble").asFloat(), 80.0);
    // The rows of 2A are 10, 40, 80 and 120, so position 1 is code 40, although the cursor is
    // still on the first row.
    EXPECT_EQ(query.valueAt(1, query.field("etiqueta").index()).toString(), "N40");
    // A calculated field can also serve as a search key, which needs its value on rows the cursor
    // has not visited.
    EXPECT_EQ(query.lookup({"etiqueta"}, {"N120"}, "Codigo").toInt(), 120);
}

// Statements that would write or lock rows must fail in open, even when they begin with WITH or
// SELECT. Each refusal is followed by an ordinary UPDATE, to show that the connection has not been
// left read-only or in a failed transaction.
TEST_F(LocalSql, AQueryOnlyReadsWhateverItsTextSaysAndTheConnectionWritesAfterwards) {
    const QString refused = "La consulta solo puede leer datos: no puede añadir, cambiar ni borrar registros";
    struct Case {
        QString sql;
        QString message; // "" where the backend's own message is kept
        bool onServerOnly = false;
    };
    const Case cases[] = {
        {"WITH x AS (SELECT 1) DELETE FROM alumnos.db", refused},
        {"WITH x AS (SELECT 1) UPDATE alumnos.db SET Nombre = 'Nadie'", refused},
        {"WITH x AS (SELECT 1) INSERT INTO alumnos.db (Codigo, Nombre) VALUES (999, 'Nadie')", refused},
        {"WITH borrados AS (DELETE FROM alumnos.db RETURNING Codigo) SELECT * FROM borrados", refused, true},
        {"SELECT * FROM alumnos.db FOR UPDATE", refused, true},
        {"DELETE FROM alumnos.db", "La consulta no devuelve filas"},
        {"SELECT NoExiste FROM alumnos.db", ""},
    };
    const QStringList names = selectCodes("SELECT Codigo FROM alumnos.db ORDER BY Codigo");
    // Counts the follow-up updates, as each adds 1 to the fee of row 10 and the number of cases
    // depends on the backend.
    int casesRun = 0;
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "on its own");
        // Stays empty in the first pass, so the same loop body runs with and without an enclosing
        // transaction.
        std::optional<engine::TransactionGuard> transaction;
        if (inTransaction)
            transaction.emplace(db());
        for (const Case &c : cases) {
            if (c.onServerOnly && !onPostgres())
                continue;
            SCOPED_TRACE(c.sql.toStdString());
            ++casesRun;
            // This query is still alive during the UPDATE below, so a failed open must free the
            // connection by itself, without waiting for the destructor.
            engine::Query query(db());
            query.setSql(c.sql);
            try {
                query.open();
                // A non-fatal failure, so the remaining cases still run.
                ADD_FAILURE() << "the query opened";
            } catch (const DbError &e) {
                if (!c.message.isEmpty())
                    EXPECT_EQ(e.error().message, c.message);
            }
            // The connection writes again at once, inside the same transaction too.
            EXPECT_EQ(errorCodeOf([&] { exec("UPDATE alumnos.db SET Cuota = Cuota + 1 WHERE Codigo = 10"); }), 0);
            // A deleted row or one renamed to Nadie would drop out of this list. The condition
            // would hide an inserted Nadie, which the row count at the end covers.
            EXPECT_EQ(selectCodes("SELECT Codigo FROM alumnos.db WHERE Nombre <> 'Nadie' ORDER BY Codigo"), names);
        }
        if (transaction)
            transaction->commit();
    }
    auto table = openTable();
    ASSERT_TRUE(table->findKey({10}));
    // Five cases in two passes give 50, or seven cases on PostgreSQL give 54. The second pass is
    // committed, so its updates count too.
    EXPECT_DOUBLE_EQ(table->field("Cuota").asFloat(), 40.0 + casesRun);
    EXPECT_EQ(table->recordCount(), 12);
}

TEST_F(LocalSql, BackendFailureKeepsItsMessage) {
    engine::Query query(db());
    query.setSql("SELECT NoExiste FROM alumnos.db");
    try {
        query.open();
        FAIL() << "a query naming an unknown column opened";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.error().message.isEmpty());
        // Compared without case because PostgreSQL folds unquoted names to lower case in its
        // messages.
        EXPECT_TRUE(e.error().message.contains("NoExiste", Qt::CaseInsensitive)) << e.what();
        // The user is shown the backend's text unchanged, with nothing added around it.
        EXPECT_EQ(e.error().displayText(), e.error().message);
        EXPECT_FALSE(e.is(ErrorCode::KeyViolation));
    }
}

} // namespace
} // namespace enginetest
