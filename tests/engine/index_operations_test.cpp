// Adding and dropping indexes and giving a table a primary key, on every backend.

#include "engine_fixture.h"

namespace enginetest {
namespace {

// A table of names without a key, as a table made elsewhere may come.
engine::TableDef namesDef()
{
    // Neither primaryKey nor indexes is set here, so the tests decide which key and orders the
    // table gets. Codigo may therefore repeat or stay empty, which the tests that expect a refused
    // key depend on.
    engine::TableDef def;
    def.name = QStringLiteral("nombres");
    def.fields = {{"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 20}};
    return def;
}

class IndexOperationsTest : public EngineTest {
protected:
    // Rows are appended in the order given. The cursor is local, so it is gone before a test
    // alters the table.
    void createNames(const std::vector<std::pair<int, QString>>& rows)
    {
        db().createTable(namesDef());
        engine::Table table(db(), "nombres");
        table.open();
        for (const auto& [code, name] : rows)
            appendRow(table, {{"Codigo", code}, {"Nombre", name}});
    }
    // Opens a new cursor on every call, so an index added a moment ago can be used. The codes come
    // back as text, and an empty order asks for the table's default one.
    QStringList codesInOrder(const QString& order)
    {
        auto table = openTable("nombres", order);
        return walk(*table, "Codigo");
    }
};

TEST_F(IndexOperationsTest, AnAddedIndexOrdersInTheSpanishCollationAndIsKeptInTheDefinition)
{
    // The names tell collations apart: byte order would put Ñandú last, and reading Ñ as N would
    // put it before nube. Expected is NADA, nube, Ñandú, oso, that is 4, 2, 1, 3, with case
    // ignored and Ñ following N.
    createNames({{1, "Ñandú"}, {2, "nube"}, {3, "oso"}, {4, "NADA"}});
    engine::IndexDef byName;
    byName.name = "PorNombre";
    // Written in lower case on purpose: the check through the other connection expects the table's
    // own spelling, Nombre.
    byName.fields = {"nombre"};
    db().addIndex("nombres", byName);
    EXPECT_EQ(codesInOrder("PorNombre"), QStringList({"4", "2", "1", "3"}));

    // The same IndexDef is used again, so its field list and its default case setting carry over;
    // only the name and the direction change.
    byName.name = "PorNombreDesc";
    byName.descending = true;
    db().addIndex("nombres", byName);
    EXPECT_EQ(codesInOrder("PorNombreDesc"), QStringList({"3", "1", "2", "4"}));

    // Another connection reads the definition as stored, fields spelt as the table has them.
    const auto other = connect();
    const engine::IndexDef* stored = other->tableDef("nombres").findIndex("pornombredesc");
    // ASSERT and not EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->fields, QStringList({"Nombre"}));
    EXPECT_TRUE(stored->descending);
    EXPECT_TRUE(stored->caseInsensitive);
}

TEST_F(IndexOperationsTest, AUniqueIndexOverRepeatedValuesFailsWithKeyViolationAndChangesNothing)
{
    createNames({{1, "Ana"}, {2, "ana"}});
    engine::IndexDef unique;
    unique.name = "UNombre";
    unique.fields = {"Nombre"};
    unique.unique = true;
    // Without case, "Ana" and "ana" are one key.
    EXPECT_EQ(errorCodeOf([&] { db().addIndex("nombres", unique); }), int(ErrorCode::KeyViolation));
    // The refused index must be missing both from the definition this connection holds and from
    // the one a new connection reads.
    EXPECT_EQ(db().tableDef("nombres").indexes.size(), 0);
    EXPECT_EQ(connect()->tableDef("nombres").indexes.size(), 0);
    // With case the two are different keys.
    unique.caseInsensitive = false;
    // The request is repeated under the same name, so its success also shows that the failed
    // attempt did not leave the name taken.
    db().addIndex("nombres", unique);
    engine::Table table(db(), "nombres");
    table.open();
    // The index also guards rows appended after it was built: a second "Ana" in the same case is
    // refused.
    EXPECT_EQ(errorCodeOf([&] { appendRow(table, {{"Codigo", 3}, {"Nombre", "Ana"}}); }), int(ErrorCode::KeyViolation));
}

TEST_F(IndexOperationsTest, BadRequestsFailAndChangeNothing)
{
    // One IndexDef is changed step by step, so every request has a single reason to fail. The
    // checks ask for some error code, not for a particular one.
    createStudents();
    engine::IndexDef index;
    index.name = "INOMBRE"; // taken, in any case
    index.fields = {"Curso"};
    EXPECT_NE(errorCodeOf([&] { db().addIndex("alumnos", index); }), 0);
    index.name = "primario"; // the engine's own name for the key
    EXPECT_NE(errorCodeOf([&] { db().addIndex("alumnos", index); }), 0);
    index.name = "ICampo";
    index.fields = {"NoExiste"};
    EXPECT_NE(errorCodeOf([&] { db().addIndex("alumnos", index); }), 0);
    EXPECT_NE(errorCodeOf([&] { db().dropIndex("alumnos", "NoExiste"); }), 0);
    EXPECT_NE(errorCodeOf([&] { db().addPrimaryKey("alumnos", {"Nombre"}); }), 0); // it has one
    // Compares the whole definition once after the five refused requests, so a trace left by one
    // of them would show here.
    EXPECT_EQ(db().tableDef("alumnos").toJson(), studentsDef().toJson());
}

TEST_F(IndexOperationsTest, ADroppedIndexLeavesTheDefinitionAndItsNameCanBeUsedAgain)
{
    createStudents();
    db().dropIndex("alumnos", "inombre");
    EXPECT_EQ(db().tableDef("alumnos").findIndex("INOMBRE"), nullptr);
    EXPECT_EQ(connect()->tableDef("alumnos").findIndex("INOMBRE"), nullptr);
    // The index whose name begins with the dropped one's name still opens and reaches every row.
    EXPECT_EQ(openTable("alumnos.db", "INOMBREDESC")->recordCount(), int(sampleStudents().size()));
    engine::IndexDef again;
    again.name = "INOMBRE";
    // The new index has the old name but another field. A first Curso of "1A" shows that rows now
    // follow this field.
    again.fields = {"Curso"};
    db().addIndex("alumnos", again);
    EXPECT_EQ(walk(*openTable("alumnos.db", "INOMBRE"), "Curso").first(), "1A");
}

TEST_F(IndexOperationsTest, APrimaryKeyKeepsTheRowsAndRefusesRepeatedKeys)
{
    // The rows go in as 30, 10, 20, so the expected 10, 20, 30 cannot be mere insertion order.
    // Names rise together with codes, which makes the result the same by key and by name.
    createNames({{30, "Carla"}, {10, "Ana"}, {20, "Berta"}});
    engine::IndexDef byName;
    byName.name = "PorNombre";
    byName.fields = {"Nombre"};
    // Added before the key, so that the later walk by PorNombre proves the index survives the
    // table getting its key.
    db().addIndex("nombres", byName);
    db().addPrimaryKey("nombres", {"codigo"});

    EXPECT_EQ(db().tableDef("nombres").primaryKey, QStringList({"Codigo"}));
    EXPECT_EQ(connect()->tableDef("nombres").primaryKey, QStringList({"Codigo"}));
    EXPECT_EQ(codesInOrder({}), QStringList({"10", "20", "30"}));
    EXPECT_EQ(codesInOrder("PorNombre"), QStringList({"10", "20", "30"}));
    // The rows were there before the key was, and their highest code, 30, counts all the same.
    EXPECT_EQ(db().highestKeyEver("nombres", "Codigo"), 30);
    engine::Table table(db(), "nombres");
    table.open();
    EXPECT_EQ(errorCodeOf([&] { appendRow(table, {{"Codigo", 20}, {"Nombre", "Otra"}}); }), int(ErrorCode::KeyViolation));
    // Drops the refused row, so that the cursor can begin another append.
    table.cancel();
    appendRow(table, {{"Codigo", 40}, {"Nombre", "Dora"}});
    EXPECT_EQ(db().highestKeyEver("nombres", "Codigo"), 40);
}

TEST_F(IndexOperationsTest, AKeyFieldWithoutValuesIsRefusedAndTheTableStaysAsItWas)
{
    createNames({{1, "Ana"}});
    {
        // The inner block ends this cursor before the key is requested. The appended row gives no
        // Codigo, so that field stays null.
        engine::Table table(db(), "nombres");
        table.open();
        appendRow(table, {{"Nombre", "Sin código"}});
    }
    const QByteArray before = db().tableDef("nombres").toJson();

    // There is one null and no repeated code, so the error has to be RequiredField and not
    // KeyViolation.
    EXPECT_EQ(errorCodeOf([&] { db().addPrimaryKey("nombres", {"Codigo"}); }), int(ErrorCode::RequiredField));

    EXPECT_EQ(db().tableDef("nombres").toJson(), before);
    EXPECT_EQ(connect()->tableDef("nombres").primaryKey, QStringList());
    auto table = openTable("nombres");
    // Both rows are still there; the null code reads as empty text.
    EXPECT_EQ(walk(*table, "Codigo"), QStringList({"1", ""}));
}

TEST_F(IndexOperationsTest, RepeatedKeysFailWithKeyViolationAndLeaveTheTableIntact)
{
    createNames({{1, "Ana"}, {2, "Berta"}, {1, "Carla"}});
    engine::IndexDef byName;
    byName.name = "PorNombre";
    byName.fields = {"Nombre"};
    db().addIndex("nombres", byName);
    const QByteArray before = db().tableDef("nombres").toJson();
    // Taken before the failed attempt, so that the last check shows the count going on from here
    // instead of starting again.
    const qint64 sequence = db().changeSequence("nombres");

    EXPECT_EQ(errorCodeOf([&] { db().addPrimaryKey("nombres", {"Codigo"}); }), int(ErrorCode::KeyViolation));

    EXPECT_EQ(db().tableDef("nombres").toJson(), before);
    EXPECT_EQ(connect()->tableDef("nombres").toJson(), before);
    // Opening by PorNombre shows that the index still works after the refusal, not just that the
    // definition still lists it.
    auto table = openTable("nombres", "PorNombre");
    EXPECT_EQ(walk(*table), QStringList({"Ana", "Berta", "Carla"}));
    // The table still counts its changes.
    appendRow(*table, {{"Codigo", 4}, {"Nombre", "Dora"}});
    EXPECT_GT(db().changeSequence("nombres"), sequence);
}

} // namespace
} // namespace enginetest
