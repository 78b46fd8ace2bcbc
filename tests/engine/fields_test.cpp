// Field kinds: values stored and read back, nulls, conversions, automatic numbers.

#include "engine_fixture.h"

namespace enginetest {
namespace {

// One field of each kind these tests cover. Id is the key and Auto numbers itself; the others may
// stay empty, so a test fills just those it needs.
engine::TableDef kindsDef() {
    engine::TableDef def;
    def.name = "tipos";
    def.fields = {
        {"Id", FieldKind::LongInt, 0},      {"Texto", FieldKind::Alpha, 20},    {"Numero", FieldKind::Number, 0},
        {"Importe", FieldKind::Money, 0},   {"Corto", FieldKind::Short, 0},     {"Largo", FieldKind::LongInt, 0},
        {"Auto", FieldKind::AutoInc, 0},    {"Logico", FieldKind::Logical, 0},  {"Fecha", FieldKind::Date, 0},
        {"Hora", FieldKind::Time, 0},       {"Momento", FieldKind::Timestamp, 0}, {"Notas", FieldKind::Memo, 0},
        {"Foto", FieldKind::Blob, 0},
    };
    def.primaryKey = {"Id"};
    return def;
}

// Within this unnamed namespace the class hides the header's FieldValues alias, so the bare name
// means the fixture here. The braced lists given to appendRow still build the header's type,
// because its signature fixes it.
class FieldValues : public EngineTest {
protected:
    void SetUp() override { db().createTable(kindsDef()); }
};

// Reading through a second connection shows that the values come from the database and not from
// the memory of the cursor that wrote them.
TEST_F(FieldValues, EveryKindReadsBackWhatWasWrittenFromAnotherConnection) {
    const QString memo = QString("Observación larga; ").repeated(200);
    // The length is given because the bytes include zeros: without it the array would end at the
    // first one, after 8 of the 11 bytes.
    const QByteArray blob = QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    const QDateTime moment(QDate(2024, 3, 1), QTime(8, 30, 15));
    {
        // The block closes the writing cursor before the other connection reads.
        auto table = openTable("tipos.db");
        appendRow(*table, {{"Id", 1},
                           {"Texto", "Peña \"O'Brien\""},
                           {"Numero", 1234.5678},
                           {"Importe", 99.95},
                           {"Corto", -32000},
                           {"Largo", 2000000000},
                           {"Logico", true},
                           {"Fecha", QDate(2024, 2, 29)},
                           {"Hora", QTime(23, 59, 58)},
                           {"Momento", moment},
                           {"Notas", memo},
                           {"Foto", blob}});
    }
    auto other = connect();
    // The table was created as "tipos"; neither capitals nor the ".DB" ending keep it from being
    // found.
    engine::Table table(*other, "TIPOS.DB");
    table.open();
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.field("texto").asString(), "Peña \"O'Brien\"");
    EXPECT_DOUBLE_EQ(table.field("Numero").asFloat(), 1234.5678);
    EXPECT_DOUBLE_EQ(table.field("Importe").asFloat(), 99.95);
    EXPECT_EQ(table.field("Corto").asInteger(), -32000);
    EXPECT_EQ(table.field("Largo").asInteger(), 2000000000);
    EXPECT_TRUE(table.field("Logico").asBoolean());
    EXPECT_EQ(table.field("Fecha").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(table.field("Hora").asTime(), QTime(23, 59, 58));
    EXPECT_EQ(table.field("Momento").asDateTime(), moment);
    EXPECT_EQ(table.field("Notas").asString(), memo);
    EXPECT_EQ(table.field("Foto").asBytes(), blob);
}

TEST_F(FieldValues, NullsReadAsEmptyValuesButStayNull) {
    auto table = openTable("tipos.db");
    appendRow(*table, {{"Id", 1}, {"Texto", ""}, {"Notas", ""}}); // empty text is stored as null
    // Zero, false and a real date go into a second row, to be told apart from the nulls of the
    // first.
    appendRow(*table, {{"Id", 2}, {"Texto", "x"}, {"Numero", 0}, {"Logico", false}, {"Fecha", QDate(2024, 1, 1)}});

    ASSERT_TRUE(table->findKey({1}));
    // Id and Auto are left out because they do hold a value in row 1: the key was written and Auto
    // was numbered on posting.
    for (const QString &name : QStringList{"Texto", "Numero", "Importe", "Corto", "Largo", "Logico", "Fecha", "Hora",
                                "Momento", "Notas", "Foto"}) {
        SCOPED_TRACE(name.toStdString());
        const engine::Field &field = table->field(name);
        EXPECT_TRUE(field.isNull());
        EXPECT_EQ(field.asString(), "");
        EXPECT_EQ(field.asFloat(), 0.0);
        EXPECT_EQ(field.asInteger(), 0);
        EXPECT_FALSE(field.asBoolean());
        EXPECT_FALSE(field.asDate().isValid());
        EXPECT_NE(field.asDate(), QDate(1899, 12, 30));
    }

    ASSERT_TRUE(table->findKey({2}));
    EXPECT_FALSE(table->field("Numero").isNull()) << "zero is a value";
    EXPECT_FALSE(table->field("Logico").isNull()) << "false is a value";
    EXPECT_EQ(table->field("Fecha").asDate(), QDate(2024, 1, 1));

    // Asks the database itself, past the fields' conversions: the empty texts must really be NULL
    // in the table. Row 2 has the Texto "x", so only Id 1 comes back.
    engine::Query nulls(db());
    nulls.setSql("SELECT Id FROM tipos WHERE Texto IS NULL AND Notas IS NULL");
    nulls.open();
    EXPECT_EQ(walk(nulls, "Id"), QStringList{"1"});
}

TEST_F(FieldValues, WrittenValuesAreConvertedToTheFieldKind) {
    struct Case {
        const char *field;
        QVariant written;
        double expected;
    };
    // Text may use a comma or a point for its decimals: "12,5" and "12.5" both give 12.5.
    const Case cases[] = {
        {"Numero", "12,5", 12.5},  {"Numero", "12.5", 12.5}, {"Numero", 3, 3.0},
        {"Importe", "1234,56", 1234.56}, {"Largo", "42", 42}, {"Corto", "-7", -7},
    };
    auto table = openTable("tipos.db");
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.written.toString().toStdString());
        table->append();
        // Counts from 1 so that each case's row has its own key.
        table->field("Id").setValue(++id);
        table->field(c.field).setValue(c.written);
        // Checked before the post and again after it: the value is converted as soon as it is set,
        // and storing it must not change it.
        EXPECT_DOUBLE_EQ(table->field(c.field).asFloat(), c.expected);
        table->post();
        EXPECT_DOUBLE_EQ(table->field(c.field).asFloat(), c.expected);
    }
}

// The refusal comes from setValue itself, not from the post. Number and Money fields speak of a
// "número", Short and LongInt of a "número entero".
TEST_F(FieldValues, TextThatIsNoNumberOrDateIsRefusedInPlainSpanish) {
    auto table = openTable("tipos.db");
    // One unposted row serves all the cases, since a refused value leaves the cursor inserting and
    // the next field can be tried.
    table->append();
    const struct {
        const char *field, *message;
    } cases[] = {
        {"Numero", "'abc' no es un número válido para el campo Numero"},
        {"Importe", "'abc' no es un número válido para el campo Importe"},
        {"Corto", "'abc' no es un número entero válido para el campo Corto"},
        {"Largo", "'abc' no es un número entero válido para el campo Largo"},
        {"Fecha", "'abc' no es una fecha válida para el campo Fecha"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        try {
            // ADD_FAILURE throws nothing, so an accepted value is reported here without going
            // through the catch.
            table->field(c.field).setValue("abc");
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            EXPECT_EQ(e.error().message, QString::fromUtf8(c.message));
        }
    }
}

// Names are found without case, accented capitals included, wherever a name is given: the cursor's
// fields, the row a calculation reads and writes, and the row a filter reads.
TEST_F(EngineTest, FieldNamesAreFoundWithoutCaseAccentedCapitalsIncluded) {
    // The names carry ñ on purpose: a comparison that folds only the ASCII letters, as SQLite's
    // own does, would not match "PEÑA" with "Peña".
    engine::TableDef def;
    def.name = "cuotas";
    def.fields = {{"Año", FieldKind::LongInt, 0}, {"Peña", FieldKind::Alpha, 20}, {"Importe", FieldKind::Money, 0}};
    def.primaryKey = {"Año"};
    db().createTable(def);
    engine::Table table(db(), "cuotas.db");
    table.addCalculatedField("ConRecargo", FieldKind::Money);
    // Reads and writes under names in capitals. The 2023 row is from "Norte" and gets 5 + 10 = 15;
    // the 2024 row gets 7 + 0 = 7.
    table.events.onCalcFields = [](engine::CalcRow &row) {
        row.setValue("CONRECARGO", row.asFloat("IMPORTE") + (row.asString("PEÑA") == "Norte" ? 10 : 0));
    };
    table.open();
    appendRow(table, {{"AÑO", 2023}, {"peÑa", "Norte"}, {"importe", 5}});
    appendRow(table, {{"año", 2024}, {"PEÑA", "Sur"}, {"Importe", 7}});

    // The filter leaves only the 2023 row, so the checks on "Norte" and 15 also show that it read
    // the right year.
    table.setFilter([](const engine::RowView &row) { return row.asInteger("aÑo") == 2023; });
    table.setFiltered(true);
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.field("peña").asString(), "Norte");
    EXPECT_DOUBLE_EQ(table.field("conrecargo").asFloat(), 15.0);
    // Both spellings lead to the same Field object, not to two equal ones.
    EXPECT_EQ(&table.field("AÑO"), &table.field("año"));
    // An unknown name gives null from findField but an exception from field(). "Pena" is unknown
    // too: case is ignored, the tilde is not.
    EXPECT_EQ(table.findField("Anyo"), nullptr);
    EXPECT_THROW(table.field("Pena"), DbError);
}

class AutoIncrement : public EngineTest {
protected:
    void SetUp() override {
        engine::TableDef def;
        def.name = "recibos";
        def.fields = {{"Numero", FieldKind::AutoInc, 0}, {"Concepto", FieldKind::Alpha, 20}};
        def.primaryKey = {"Numero"};
        db().createTable(def);
    }

    // Appends a row leaving the number empty; the number it got.
    static qlonglong appendReceipt(engine::Table &table) {
        appendRow(table, {{"Concepto", "cuota"}});
        // After the post the cursor stands on the new row, so the number given can be read
        // straight away.
        return table.field("Numero").asInteger();
    }
};

TEST_F(AutoIncrement, EmptyNumbersContinueFromTheHighestEverGiven) {
    auto table = openTable("recibos.db");
    // With no row yet the highest is 0, which makes the first number 1.
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 0);
    EXPECT_EQ(appendReceipt(*table), 1);
    EXPECT_EQ(appendReceipt(*table), 2);
    EXPECT_EQ(appendReceipt(*table), 3);

    // Row 3 is deleted, yet the next number is 4: it follows the highest ever given and not the
    // highest still in the table.
    table->last();
    table->deleteRecord(); // the highest number is not given again
    EXPECT_EQ(appendReceipt(*table), 4);

    // A number written by hand counts as well: after 10 comes 11.
    appendRow(*table, {{"Numero", 10}, {"Concepto", "a mano"}});
    EXPECT_EQ(appendReceipt(*table), 11);
    EXPECT_EQ(db().highestKeyEver("recibos.db", "numero"), 11);

    // Each deletion leaves the cursor on another row until none is left. Even the empty table
    // remembers 11.
    while (!table->isEmpty())
        table->deleteRecord();
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 11);

    // The memory belongs to the database and not to the connection: the second one goes on with
    // 12, and the first cursor then takes 13, after a row it did not write.
    auto other = connect();
    EXPECT_EQ(other->highestKeyEver("recibos", "Numero"), 11);
    engine::Table otherTable(*other, "recibos");
    otherTable.open();
    EXPECT_EQ(appendReceipt(otherTable), 12);
    EXPECT_EQ(appendReceipt(*table), 13);
}

// Inside a transaction the numbers continue from the ones it gave; another connection sees them
// once committed, and numbers of a rolled-back savepoint or transaction are given again.
TEST_F(AutoIncrement, ATransactionNumbersFromItsOwnHighestAndARollbackGivesItsNumbersBack) {
    auto table = openTable("recibos.db");
    auto other = connect();
    EXPECT_EQ(appendReceipt(*table), 1);

    // The transaction sees its own 2 and 3, while the other connection still reads the committed
    // 1.
    db().startTransaction();
    EXPECT_EQ(appendReceipt(*table), 2);
    EXPECT_EQ(appendReceipt(*table), 3);
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 3);
    EXPECT_EQ(other->highestKeyEver("recibos", "Numero"), 1) << "not committed";
    // A second start inside the transaction acts as a savepoint. Its rollback takes back the 50
    // alone, so the highest returns to 3 and the next number is 4.
    db().startTransaction();
    appendRow(*table, {{"Numero", 50}, {"Concepto", "a mano"}});
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 50);
    db().rollback();
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 3);
    EXPECT_EQ(appendReceipt(*table), 4);
    db().rollback();

    // The outer rollback undoes 2, 3 and 4, so both connections read 1 and numbering starts again
    // at 2.
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 1);
    EXPECT_EQ(other->highestKeyEver("recibos", "Numero"), 1);
    db().startTransaction();
    EXPECT_EQ(appendReceipt(*table), 2);
    EXPECT_EQ(appendReceipt(*table), 3);
    db().commit();
    EXPECT_EQ(db().highestKeyEver("recibos", "Numero"), 3);
    EXPECT_EQ(other->highestKeyEver("recibos", "Numero"), 3);
}

// Inside a transaction this session alone writes a table it has written to, so the numbers it gives
// follow its own writes without reading the highest again for each row; a write by another cursor,
// an own row numbered by hand, a changed number, a rolled-back savepoint or a new transaction is
// taken into account all the same.
TEST_F(AutoIncrement, NumbersInsideATransactionFollowEveryWriteToTheTable) {
    // Both cursors share one connection, so they write inside the same transaction and each must
    // notice the other's rows.
    auto table = openTable("recibos.db");
    auto otherCursor = openTable("recibos.db");
    engine::TransactionGuard transaction(db());
    EXPECT_EQ(appendReceipt(*table), 1);
    EXPECT_EQ(appendReceipt(*table), 2);
    EXPECT_EQ(appendReceipt(*table), 3);

    // The 20 comes from the second cursor, yet the first goes on with 21; the two then take turns
    // with 22 and 23, without a repeat.
    appendRow(*otherCursor, {{"Numero", 20}, {"Concepto", "a mano"}});
    EXPECT_EQ(appendReceipt(*table), 21);
    EXPECT_EQ(appendReceipt(*otherCursor), 22);
    EXPECT_EQ(appendReceipt(*table), 23);

    appendRow(*table, {{"Numero", 30}, {"Concepto", "a mano"}});
    EXPECT_EQ(appendReceipt(*table), 31);
    // Changing 31 to 40 adds no row but raises the highest all the same, so 41 follows.
    ASSERT_TRUE(table->findKey({31}));
    table->edit();
    table->field("Numero").setValue(40);
    table->post();
    EXPECT_EQ(appendReceipt(*table), 41);

    // 42 and 43 are given inside the savepoint and undone with it; a number remembered from there
    // would make the next one 44 instead of 42.
    db().startTransaction();
    EXPECT_EQ(appendReceipt(*table), 42);
    EXPECT_EQ(appendReceipt(*table), 43);
    db().rollback();
    EXPECT_EQ(appendReceipt(*table), 42);
    transaction.commit();

    auto other = connect();
    engine::Table theirs(*other, "recibos");
    theirs.open();
    EXPECT_EQ(appendReceipt(theirs), 43);
    // Another connection took 43 between the two transactions. Numbers kept from the first one,
    // which ended at 42, would give 43 again and clash, so a new transaction has to start from the
    // stored highest.
    engine::TransactionGuard next(db());
    EXPECT_EQ(appendReceipt(*table), 44);
    EXPECT_EQ(appendReceipt(*table), 45);
    next.commit();
    EXPECT_EQ(other->highestKeyEver("recibos", "Numero"), 45);
}

TEST_F(AutoIncrement, AutoIncOutsideTheKeyIsNumberedToo) {
    // The numbers follow the field and not the key: Auto gets 1 and 2 although the Ids are 5 and
    // 6.
    db().createTable(kindsDef());
    auto table = openTable("tipos.db");
    appendRow(*table, {{"Id", 5}});
    appendRow(*table, {{"Id", 6}});
    ASSERT_TRUE(table->findKey({5}));
    EXPECT_EQ(table->field("Auto").asInteger(), 1);
    ASSERT_TRUE(table->findKey({6}));
    EXPECT_EQ(table->field("Auto").asInteger(), 2);
}

TEST_F(AutoIncrement, HighestKeyEverOfANumericPrimaryKeyRemembersDeletedRows) {
    createStudents();
    // Codigo is a plain LongInt key whose numbers are written by hand, and its highest is
    // remembered too. With 120 deleted the highest row left is 110, but the answer stays 120, also
    // on a new connection.
    EXPECT_EQ(db().highestKeyEver("alumnos", "Codigo"), 120);
    auto table = openTable();
    ASSERT_TRUE(table->findKey({120}));
    table->deleteRecord();
    EXPECT_EQ(db().highestKeyEver("alumnos", "Codigo"), 120);
    EXPECT_EQ(connect()->highestKeyEver("ALUMNOS.DB", "CODIGO"), 120);
}

} // namespace
} // namespace enginetest
