// Tables: names from file names, creation, definitions, upgrade keeping rows, drop and empty.

#include "engine_fixture.h"

namespace enginetest {
namespace {

// Both functions cut the name at the first dot, and tableKey also folds it to lower case. Cutting
// at the last dot would fail the last case, as "alumnos.db.bak" has to give "alumnos" and not
// "alumnos.db".
TEST(TableNames, TableIsTheFileNameBeforeTheFirstDot) {
    struct Case {
        QString file, name, key;
    };
    const Case cases[] = {
        {"recibos.db", "recibos", "recibos"},
        {"Recibos.DB", "Recibos", "recibos"},
        {"caixa", "caixa", "caixa"},
        {"alumnos.db.bak", "alumnos", "alumnos"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(engine::tableNameFromFile(c.file), c.name) << c.file.toStdString();
        EXPECT_EQ(engine::tableKey(c.file), c.key) << c.file.toStdString();
    }
}

// fieldIndex counts from 0 and answers -1 for a name that is not there, so a caller has to test
// for -1 before using the result as a position.
TEST(TableNames, FieldsAreFoundWithoutCase) {
    const engine::TableDef def = studentsDef();
    EXPECT_EQ(def.fieldIndex("NOMBRE"), 1);
    EXPECT_EQ(def.fieldIndex("cuota"), 4);
    EXPECT_EQ(def.fieldIndex("Apellidos"), -1);
}

using Schema = EngineTest;

// The name keeps the case it was created with when tables are listed, while every lookup here goes
// through without regard to case or extension.
TEST_F(Schema, ATableIsOneWhateverTheCaseAndExtensionOfItsName) {
    db().createTable(studentsDef("Recibos"));
    db().createTable(studentsDef("caixa"));

    EXPECT_TRUE(db().tableNames().contains("Recibos"));
    EXPECT_TRUE(db().tableNames().contains("caixa"));
    for (const QString &name : QStringList{"recibos", "recibos.db", "RECIBOS.DB", "Recibos.Db"})
        EXPECT_TRUE(db().hasTable(name)) << name.toStdString();
    // The beginning of a name is not a match: "recibo" must not find "Recibos".
    EXPECT_FALSE(db().hasTable("recibo"));
    EXPECT_EQ(db().tableDef("recibos.DB").fields, studentsDef().fields);
    EXPECT_EQ(db().tableDef("RECIBOS").primaryKey, QStringList{"Codigo"});
    EXPECT_EQ(db().tableDef("recibos").indexes.size(), 3);
    // A second creation under another spelling has to be refused, or two tables would answer to
    // one name.
    EXPECT_THROW(db().createTable(studentsDef("recibos.DB")), DbError);
    EXPECT_THROW(db().tableDef("nada"), DbError);

    // Two cursors opened under different spellings must reach the same rows: what is appended
    // through the first is walked through the second.
    auto lower = openTable("recibos.db");
    appendStudent(*lower, sampleStudents().front());
    auto upper = openTable("RECIBOS.DB");
    EXPECT_EQ(walk(*upper), QStringList{"Carlos"});
    EXPECT_TRUE(connect()->hasTable("Recibos.db"));
}

// A quote, a space and a double quote each break a statement that pastes the name in unquoted. The
// change number and the highest key are checked because they have to find the table by that same
// awkward name.
TEST_F(Schema, ATableWhoseNameNeedsQuotingKeepsItsChangeNumberAndHighestKey) {
    for (const QString &name : {QStringLiteral("l'alumno"), QStringLiteral("con espacio"), QStringLiteral("cita\"doble")}) {
        SCOPED_TRACE(name.toStdString());
        db().createTable(studentsDef(name));
        // Read before the first write, so that the difference further down counts just the writes
        // of this round: two appends and one delete make 3.
        const qint64 before = db().changeSequence(name);
        auto table = openTable(name);
        appendStudent(*table, sampleStudents()[0]);
        appendStudent(*table, sampleStudents()[1]);
        ASSERT_TRUE(table->findKey({20}));
        table->deleteRecord();
        EXPECT_EQ(db().changeSequence(name), before + 3);
        // Row 20 has just been deleted and only 10 is left, yet the answer stays 20. It is the
        // highest key the table has held, not the highest among its present rows.
        EXPECT_EQ(db().highestKeyEver(name, "Codigo"), 20);
        EXPECT_EQ(walk(*table), QStringList{"Carlos"});
    }
}

// field() answers with the spelling of the definition, whatever the spelling asked for. For an
// unknown name findField() returns null where field() throws UnknownField, so the choice between
// them decides who handles a missing field.
TEST_F(Schema, CursorFieldsAreFoundWithoutCase) {
    createStudents();
    auto table = openTable();
    EXPECT_EQ(table->field("nOMBRE").name(), "Nombre");
    EXPECT_EQ(table->fieldNames(), (QStringList{"Codigo", "Nombre", "Curso", "Alta", "Cuota", "Activo"}));
    EXPECT_EQ(table->findField("Apellidos"), nullptr);
    EXPECT_EQ(errorCodeOf([&] { table->field("Apellidos"); }), static_cast<int>(ErrorCode::UnknownField));
}

// The key and the index name their fields in another case than the field list does. Creation has
// to match them to the fields, and the cursor has to go on matching them when it orders rows and
// checks the key.
TEST_F(Schema, KeyAndIndexFieldsAreMatchedWithoutCase) {
    engine::TableDef def = studentsDef();
    def.primaryKey = {"CODIGO"};
    def.indexes[0].fields = {"nombre"};
    db().createTable(def);
    auto table = openTable("alumnos.db", "INOMBRE");
    for (const Student &s : sampleStudents())
        appendStudent(*table, s);
    // The lower-case, accented "álvaro" comes before "Beatriz", so INOMBRE sorts without regard to
    // case or accent. By plain character codes it would come last of these four.
    EXPECT_EQ(walk(*table).mid(0, 4), (QStringList{"álvaro", "Beatriz", "Carlos", "Cesar"}));
    // 9729 is the key violation code. Code 10 is already among the sample rows, so the refusal
    // shows that the key declared as "CODIGO" is enforced on Codigo.
    EXPECT_EQ(errorCodeOf([&] { appendRow(*table, {{"codigo", 10}}); }), 9729);
}

// The widening has to reach both the stored definition and the stored values. A definition that
// says 15 over a column still cut at 10 would lose the end of the text without an error.
TEST_F(Schema, UpgradeWidensATextFieldSoALongerValueIsKeptWhole) {
    createStudents();
    engine::TableDef wanted = studentsDef();
    wanted.fields[2].size = 15; // "Curso", stored with 10

    db().createOrUpgradeTable(wanted);

    // This connection did not run the upgrade, so the size it reports has to come from the
    // database and not from what the first connection remembers.
    auto second = connect();
    EXPECT_EQ(second->tableDef("alumnos").fields[2].size, 15);
    auto table = openTable();
    ASSERT_TRUE(table->findKey({90}));
    table->edit();
    // The text is exactly 15 characters long, so it fills the new size and would be cut under the
    // old size of 10.
    table->field("Curso").setValue("QUINCE LETRAS 1");
    table->post();
    // A new cursor reads the row back, which checks the stored value and not the one the editing
    // cursor still holds.
    auto again = openTable();
    ASSERT_TRUE(again->findKey({90}));
    EXPECT_EQ(again->field("Curso").asString(), "QUINCE LETRAS 1");
}

// A number field that the catalogue now keeps as a text (a customer code "A101" fits no number):
// a database made before holds it as a number column and gets its values as texts.
TEST_F(Schema, UpgradeTurnsANumberFieldIntoATextKeepingValuesRowsAndIndexes) {
    engine::TableDef antes;
    antes.name = "facturas";
    // Cliente, the field that will change kind, is outside the primary key but leads the index
    // CLIFEC. The upgrade therefore has to keep both the key and an index over the changed column.
    antes.fields = {{"Serie", FieldKind::Alpha, 1}, {"Factura", FieldKind::Number, 0},
                    {"Cliente", FieldKind::Number, 0}, {"Nombre", FieldKind::Alpha, 20}};
    antes.primaryKey = {"Serie", "Factura"};
    engine::IndexDef porCliente;
    porCliente.name = "CLIFEC";
    porCliente.fields = {"Cliente", "Nombre"};
    antes.indexes = {porCliente};
    db().createTable(antes);
    // Row ids before the upgrade, by invoice number. They are compared afterwards, so an upgrade
    // that copies the rows into a new table must carry their ids over, or bookmarks would point at
    // other rows.
    QHash<double, engine::RowId> filas;
    {
        // The cursor lives in this block alone, so it is gone before the upgrade changes the table
        // under it.
        auto table = openTable("facturas.DB");
        // The three rows cover a whole number, one with decimals and a missing value, which are
        // the cases the conversion to text has to tell apart.
        appendRow(*table, {{"Serie", "A"}, {"Factura", 1}, {"Cliente", 101}, {"Nombre", "ANA"}});
        appendRow(*table, {{"Serie", "A"}, {"Factura", 2}, {"Cliente", 2.5}, {"Nombre", "LUIS"}});
        appendRow(*table, {{"Serie", "A"}, {"Factura", 3}, {"Nombre", "EVA"}});
        for (table->first(); !table->eof(); table->next())
            filas.insert(table->field("Factura").asFloat(), table->bookmark().id);
    }
    engine::TableDef ahora = antes;
    // The field is replaced in its place, with the same name and position, so the upgrade sees a
    // change of kind and not one field less and another more.
    ahora.fields[2] = {"Cliente", FieldKind::Alpha, 6};

    db().createOrUpgradeTable(ahora);
    db().createOrUpgradeTable(ahora); // a second run changes nothing

    auto second = connect();
    EXPECT_EQ(second->tableDef("facturas").fields[2].kind, FieldKind::Alpha);
    EXPECT_EQ(second->tableDef("facturas").fields[2].size, 6);
    auto table = openTable("facturas.DB");
    QStringList leidas;
    for (table->first(); !table->eof(); table->next()) {
        leidas << table->field("Cliente").asString() + " " + table->field("Nombre").asString();
        EXPECT_EQ(table->bookmark().id, filas.value(table->field("Factura").asFloat()));
    }
    // 101 becomes "101" with no decimals added, 2.5 keeps its point, and the missing value reads
    // as an empty text, not as "0".
    EXPECT_EQ(leidas, (QStringList{"101 ANA", "2.5 LUIS", " EVA"}));
    ASSERT_TRUE(table->findKey({"A", 1}));
    table->edit();
    // Leading zeros survive only in a text column: kept as a number, "007" would come back as 7.
    table->field("Cliente").setValue("007");
    table->post();
    appendRow(*table, {{"Serie", "A"}, {"Factura", 4}, {"Cliente", "A101"}, {"Nombre", "ROSA"}});
    // Serie A with Factura 4 was added just above, so this row repeats the primary key and shows
    // that the key still holds after the change.
    EXPECT_THROW(appendRow(*table, {{"Serie", "A"}, {"Factura", 4}, {"Nombre", "OTRA"}}), DbError);
    // The refused row is still being entered in the cursor, so it is given up here.
    table->cancel();

    engine::Table porCodigo(*second, "facturas.DB");
    porCodigo.setIndexName("CLIFEC");
    // The bounds are compared as texts, character by character: "007" comes before "2.5", and
    // "2.5" before "A101". As numbers 2.5 would lie below 7 and drop out of the range. The row
    // with no customer lies before the lower bound and stays out.
    porCodigo.setRange({"007"}, {"A101"});
    porCodigo.open();
    QStringList rango;
    for (porCodigo.first(); !porCodigo.eof(); porCodigo.next())
        rango << porCodigo.field("Cliente").asString();
    EXPECT_EQ(rango, (QStringList{"007", "2.5", "A101"}));
}

TEST_F(Schema, UpgradeAddsMissingFieldsAndIndexesKeepingTheRows) {
    createStudents();
    engine::TableDef wanted = studentsDef();
    wanted.fields[1].name = "NOMBRE"; // the same field in another case is not added again
    wanted.fields.append({"Telefono", FieldKind::Alpha, 15});
    wanted.fields.append({"Saldo", FieldKind::Money, 0});
    // The index leads with Saldo, a field that is new itself, so the upgrade has to add the fields
    // before it makes the indexes.
    engine::IndexDef bySaldo;
    bySaldo.name = "ISALDO";
    bySaldo.fields = {"Saldo", "Codigo"};
    wanted.indexes.append(bySaldo);

    db().createOrUpgradeTable(wanted);
    db().createOrUpgradeTable(wanted); // a second run changes nothing

    auto second = connect();
    // The same checks run on the connection that did the upgrade and on one opened after it, so a
    // definition remembered from before the change would show up as a difference.
    for (engine::Database *database : {&db(), second.get()}) {
        SCOPED_TRACE(database == second.get() ? "second connection" : "same connection");
        const engine::TableDef def = database->tableDef("alumnos");
        // Six old fields and two new ones make 8. Had "NOMBRE" been taken for a new field there
        // would be 9, and Telefono would not be at position 6, right after the old ones.
        EXPECT_EQ(def.fields.size(), 8);
        EXPECT_EQ(def.fieldIndex("Telefono"), 6);
        EXPECT_NE(def.findIndex("ISALDO"), nullptr);

        engine::Table table(*database, "alumnos.db");
        table.setIndexName("INOMBRE");
        table.open();
        EXPECT_EQ(table.recordCount(), 12);
        // The old index must still give its order after the change, and the twelve rows must all
        // be there.
        EXPECT_EQ(walk(table).mid(0, 3), (QStringList{"álvaro", "Beatriz", "Carlos"}));
        table.first();
        // Rows that were there before the field was added hold null in it, not an empty text.
        EXPECT_TRUE(table.field("Telefono").isNull());
        EXPECT_EQ(table.field("Alta").asDate(), QDate(2022, 9, 1));
    }

    auto table = openTable();
    ASSERT_TRUE(table->findKey({90}));
    table->edit();
    table->field("Telefono").setValue("600123456");
    table->field("Saldo").setValue(-5);
    table->post();
    // The order changes while the table stays open. The search that follows gives only Saldo, the
    // first of the two fields of ISALDO, so it also checks that part of a key is enough to find a
    // row.
    table->setIndexName("ISALDO");
    ASSERT_TRUE(table->findKey({-5}));
    EXPECT_EQ(table->field("Telefono").asString(), "600123456");
    EXPECT_EQ(table->field("Nombre").asString(), "Chus");
}

// A unique numbering cannot be made over repeated numbers, so the upgrade renumbers the repeats
// first instead of failing or dropping rows. Row order and the other fields stay as they were.
TEST_F(Schema, ANumberingIndexMadeOverRepeatedNumbersGivesTheRepeatsTheNextNumbersOfTheirGroup) {
    // The table starts with no key and no index, which is what lets the repeated line numbers
    // below be stored at all.
    engine::TableDef lineas{"lineas", {{"Serie", FieldKind::Alpha, 1}, {"Doc", FieldKind::Number, 0},
                                       {"Numlin", FieldKind::Number, 0}, {"Texto", FieldKind::Alpha, 10}}, {}, {}};
    db().createTable(lineas);
    auto table = openTable("lineas");
    const struct {
        const char *serie;
        double doc, numlin;
        const char *texto;
    } rows[] = {{"A", 1, 1, "a1"}, {"A", 1, 2, "a2"}, {"A", 1, 1, "a1 bis"}, {"A", 2, 1, "b1"},
                {"B", 1, 1, "c1"}, {"A", 1, 2, "a2 bis"}, {"A", 1, 1, "a1 ter"}};
    for (const auto &r : rows)
        appendRow(*table, {{"Serie", r.serie}, {"Doc", r.doc}, {"Numlin", r.numlin}, {"Texto", r.texto}});

    // Serie and Doc form the group and Numlin, the last field, is the number within it. Document
    // A/1 holds 1, 2, 1, 2, 1: its highest is 2, so the three repeats take 3, 4 and 5 in row
    // order. A/2 and B/1 have one row each and keep their 1.
    engine::IndexDef numbering{"ilinea", {"Serie", "Doc", "Numlin"}, true, false, false, true};
    engine::TableDef wanted = lineas;
    wanted.indexes << numbering;
    db().createOrUpgradeTable(wanted);
    ASSERT_NE(db().tableDef("lineas").findIndex("ilinea"), nullptr);

    auto after = openTable("lineas");
    QStringList seen;
    for (after->first(); !after->eof(); after->next())
        seen << after->field("Texto").asString() + "=" + after->field("Numlin").asString();
    // The first row of each number keeps it; the others follow the highest of their document.
    EXPECT_EQ(seen, (QStringList{"a1=1", "a2=2", "a1 bis=3", "b1=1", "c1=1", "a2 bis=4", "a1 ter=5"}));
    // Number 5 of document A/1 now belongs to "a1 ter", so using it again must be a key violation:
    // the index goes on guarding the numbers after the repair.
    EXPECT_EQ(errorCodeOf([&] { appendRow(*after, {{"Serie", "A"}, {"Doc", 1}, {"Numlin", 5}}); }), 9729);
    after->cancel();
}

// A caller need not ask whether the table exists: the same call creates it in full or brings it up
// to date.
TEST_F(Schema, UpgradeOfAMissingTableCreatesIt) {
    db().createOrUpgradeTable(studentsDef("nuevos"));
    EXPECT_TRUE(db().hasTable("nuevos.db"));
    EXPECT_EQ(db().tableDef("nuevos").fields, studentsDef().fields);
}

// Emptying keeps the table and its definition, ready for new rows, while dropping takes the name
// out of the catalogue. The table "otros" keeps its row throughout, to show that neither call
// reaches beyond the table it names.
TEST_F(Schema, EmptyTableRemovesTheRowsAndDropTableTheTable) {
    createStudents();
    db().createTable(studentsDef("otros"));
    auto others = openTable("otros");
    appendStudent(*others, sampleStudents().front());

    db().emptyTable("alumnos.db");
    EXPECT_TRUE(db().hasTable("alumnos"));
    auto table = openTable();
    EXPECT_EQ(table->recordCount(), 0);
    EXPECT_TRUE(table->eof());
    // An emptied table must still take rows, so more than its row count is checked.
    appendStudent(*table, sampleStudents().back());
    EXPECT_EQ(walk(*table), QStringList{"Cesar"});
    table->close();

    db().dropTable("ALUMNOS.DB");
    EXPECT_FALSE(db().hasTable("alumnos"));
    EXPECT_FALSE(db().tableNames().contains("alumnos", Qt::CaseInsensitive));
    EXPECT_THROW(openTable(), DbError);
    EXPECT_EQ(walk(*openTable("otros")), QStringList{"Carlos"});

    db().createTable(studentsDef()); // the name is free again
    // The table made again under the old name starts with no rows: nothing of the dropped one may
    // come back.
    EXPECT_EQ(openTable()->recordCount(), 0);
}

// A transaction may change or drop a table after writing to it, and what it wrote before counts.
TEST_F(Schema, ATransactionChangesAndDropsATableItHasWrittenTo) {
    createStudents();
    db().createTable(studentsDef("otros"));
    // Taken before the transaction, so that the count checked later covers exactly the two appends
    // to this table, one on each side of the upgrade.
    const qint64 before = db().changeSequence("otros");
    engine::TableDef wanted = studentsDef("otros");
    wanted.fields.append({"Telefono", FieldKind::Alpha, 15});

    db().startTransaction();
    appendRow(*openTable("otros"), {{"Codigo", 500}});
    db().createOrUpgradeTable(wanted);
    // The new field is written in the transaction that added it, before any commit, through a
    // cursor opened after the change.
    appendRow(*openTable("otros"), {{"Codigo", 600}, {"Telefono", "600123456"}});
    // The upgrade itself adds nothing to the change number: only the appends of 500 and 600 count.
    // The number from before the upgrade must not be lost either, or the answer would be short by
    // one.
    EXPECT_EQ(db().changeSequence("otros"), before + 2);
    EXPECT_EQ(db().highestKeyEver("otros", "Codigo"), 600);
    ASSERT_TRUE(openTable()->findKey({10}));
    // A new cursor deletes the record it opens on. Which row goes does not matter here: the point
    // is that alumnos has an uncommitted write when it is dropped.
    openTable()->deleteRecord();
    db().dropTable("alumnos");
    db().commit();

    // Another connection sees only what was committed, so the drop, the new field and both
    // counters must have gone in together.
    auto second = connect();
    EXPECT_FALSE(second->hasTable("alumnos"));
    EXPECT_EQ(second->changeSequence("otros"), before + 2);
    EXPECT_EQ(second->highestKeyEver("otros", "Codigo"), 600);
    engine::Table others(*second, "otros");
    others.open();
    EXPECT_EQ(walk(others, "Telefono"), (QStringList{"", "600123456"}));
}

// The students table as an older program made it: without its last field and its last index.
engine::TableDef olderStudents() {
    engine::TableDef def = studentsDef();
    // Taking from the end leaves the other positions alone, so going from this definition to
    // studentsDef() is a matter of adding one field and one index.
    def.fields.removeLast();
    def.indexes.removeLast();
    return def;
}

// ensureTables answers true when it changed something and false when the set was already as asked.
TEST_F(Schema, ASetOfTablesChangesOnlyWhenItsDefinitionsDo) {
    EXPECT_TRUE(db().ensureTables("curso", {olderStudents()}));
    appendRow(*openTable(), {{"Codigo", 1}, {"Nombre", "ANA"}});
    // A new connection gets false for the same definitions, so the record of what was applied is
    // kept in the database, not in the connection that applied it.
    EXPECT_FALSE(connect()->ensureTables("curso", {olderStudents()}));

    // A later program adds a field, an index and a table: the first of its connections changes the
    // set, keeping the rows; the others find it done.
    const QVector<engine::TableDef> later = {studentsDef(), studentsDef("recibos")};
    EXPECT_TRUE(connect()->ensureTables("curso", later));
    EXPECT_FALSE(connect()->ensureTables("curso", later));
    // The checks use one more connection, so they read what is stored and not what the connection
    // that made the change holds.
    auto fresh = connect();
    EXPECT_EQ(fresh->tableDef("alumnos").fields, studentsDef().fields);
    EXPECT_EQ(fresh->tableDef("alumnos").indexes, studentsDef().indexes);
    EXPECT_TRUE(fresh->hasTable("recibos"));
    engine::Table students(*fresh, "alumnos");
    students.open();
    EXPECT_EQ(walk(students), QStringList{"ANA"});
}

TEST_F(Schema, AChangeThatFailsHalfWayLeavesTheSetAsItWas) {
    db().ensureTables("curso", {olderStudents()});
    engine::TableDef broken = studentsDef("recibos");
    // No field is called "Nada", so this index cannot be made.
    broken.indexes[0].fields = {"Nada"};
    // The good definition comes first and the broken one second: a change kept table by table
    // would leave alumnos upgraded before recibos fails.
    EXPECT_THROW(connect()->ensureTables("curso", {studentsDef(), broken}), DbError);
    auto fresh = connect();
    EXPECT_EQ(fresh->tableDef("alumnos").fields, olderStudents().fields);
    EXPECT_FALSE(fresh->hasTable("recibos"));
    // False means that the set is still recorded with its old definitions. Had the failed change
    // left its mark, this call would find a difference and answer true.
    EXPECT_FALSE(fresh->ensureTables("curso", {olderStudents()}));
}

TEST_F(Schema, OnAServerAChangeGivesUpRatherThanHoldTablesARunningTransactionNeeds) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite's write lock holds every table: the change waits for the transaction to end";
    db().ensureTables("curso", {olderStudents()});
    // This connection plays a program at work: it writes to the table and keeps its transaction
    // open while another connection asks for the upgrade.
    auto run = connect();
    engine::TransactionGuard transaction(*run);
    engine::Table students(*run, "alumnos");
    students.open();
    // On PostgreSQL an uncommitted insert holds a lock on the table until its transaction ends,
    // and a change of the table's columns conflicts with that lock.
    appendRow(students, {{"Codigo", 1}, {"Nombre", "ANA"}});
    try {
        connect()->ensureTables("curso", {studentsDef()});
        ADD_FAILURE() << "the change went ahead of the running transaction";
    } catch (const DbError &e) {
        // The text is checked word for word because it is what the user gets to read, and it has
        // to say that trying again later will do.
        EXPECT_EQ(e.error().message, "Otro puesto está trabajando con las tablas y no se pueden poner al día ahora: "
                                     "vuelva a intentarlo cuando termine");
    }
    // The refused change must not have harmed the running transaction, which goes on writing and
    // commits. With its locks gone, the same change then goes through.
    appendRow(students, {{"Codigo", 2}, {"Nombre", "LUIS"}});
    EXPECT_NO_THROW(transaction.commit());
    EXPECT_TRUE(connect()->ensureTables("curso", {studentsDef()}));
}

} // namespace
} // namespace enginetest
