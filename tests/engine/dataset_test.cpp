// Dataset behaviour on top of the cursor: master links, lookup and calculated fields, events,
// error events, disabled controls and data sources.

#include "engine/data_source.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

// The key needs both fields: Factura 1 exists under Serie A and under Serie B. Cliente is not part
// of the key and has an index of its own, ICLIENTE, which suits the order by Cliente that the
// linked tests ask for.
engine::TableDef receiptsDef()
{
    engine::TableDef def;
    def.name = "recibos";
    def.fields = {{"Serie", FieldKind::Alpha, 1},
                  {"Factura", FieldKind::Number, 0},
                  {"Cliente", FieldKind::LongInt, 0},
                  {"Total", FieldKind::Money, 0},
                  {"Fpago", FieldKind::LongInt, 0}};
    def.primaryKey = {"Serie", "Factura"};
    def.indexes = {engine::IndexDef{"ICLIENTE", {"Cliente"}}};
    return def;
}

// The key begins with the two fields that make up the receipts key, so the lines of one receipt
// lie together in key order and can be linked through Serie;Factura without a secondary index.
engine::TableDef linesDef()
{
    engine::TableDef def;
    def.name = "lineas";
    def.fields = {{"Serie", FieldKind::Alpha, 1}, {"Factura", FieldKind::Number, 0}, {"Linea", FieldKind::LongInt, 0},
                  {"Texto", FieldKind::Alpha, 20}};
    def.primaryKey = {"Serie", "Factura", "Linea"};
    return def;
}

engine::TableDef paymentsDef()
{
    engine::TableDef def;
    def.name = "fpago";
    def.fields = {{"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 30}};
    def.primaryKey = {"Codigo"};
    return def;
}

// Records what a watcher hears.
struct Recorder : engine::DataObserver {
    // The answer isControl() gives. It stays true in these tests, so the recorder is treated as a
    // control and falls silent while controls are disabled.
    bool control = true;
    std::vector<engine::DataEvent> events;
    bool isControl() const override { return control; }
    // The cursor and the number are dropped; the tests compare just the kinds of event and their
    // order.
    void dataEvent(engine::Cursor &, engine::DataEvent event, int) override { events.push_back(event); }
    int count(engine::DataEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class Datasets : public EngineTest {
protected:
    // Runs before each test, so a test may edit or delete rows freely. The three Table objects go
    // out of scope here, and each test opens its own. The tables are created as "recibos" and
    // opened as "recibos.db": both names reach the same table.
    void SetUp() override {
        createStudents();
        db().createTable(receiptsDef());
        db().createTable(linesDef());
        db().createTable(paymentsDef());
        engine::Table receipts(db(), "recibos.db");
        receipts.open();
        // Students 10 and 20 have receipts; student 30 has none.
        appendRow(receipts, {{"Serie", "A"}, {"Factura", 1}, {"Cliente", 10}, {"Total", 40.0}, {"Fpago", 1}});
        appendRow(receipts, {{"Serie", "A"}, {"Factura", 2}, {"Cliente", 20}, {"Total", 35.5}, {"Fpago", 2}});
        // Fpago 9 has no row in fpago, which gives the lookup test a code without a name. This is
        // also the second receipt of student 10.
        appendRow(receipts, {{"Serie", "B"}, {"Factura", 1}, {"Cliente", 10}, {"Total", 12.0}, {"Fpago", 9}});
        engine::Table lines(db(), "lineas");
        lines.open();
        // A/1 gets two lines, B/1 one and A/2 none, so each receipt shows a different result in
        // the chain test.
        appendRow(lines, {{"Serie", "A"}, {"Factura", 1}, {"Linea", 1}, {"Texto", "Inglés"}});
        appendRow(lines, {{"Serie", "A"}, {"Factura", 1}, {"Linea", 2}, {"Texto", "Música"}});
        appendRow(lines, {{"Serie", "B"}, {"Factura", 1}, {"Linea", 1}, {"Texto", "Libro"}});
        engine::Table payments(db(), "fpago");
        payments.open();
        appendRow(payments, {{"Codigo", 1}, {"Nombre", "Efectivo"}});
        appendRow(payments, {{"Codigo", 2}, {"Nombre", "Banco"}});
    }
};

TEST_F(Datasets, DetailFollowsTheMastersScrollPostAndChainWithoutWindowCode) {
    auto students = openTable("alumnos.db");
    engine::Table receipts(db(), "recibos.db");
    // The index fields pair up by position with the master fields named in setMaster: Cliente is
    // held equal to the Codigo of the current student.
    receipts.setIndexFieldNames("Cliente");
    receipts.setMaster(students.get(), "Codigo");
    receipts.open();
    engine::Table lines(db(), "lineas");
    lines.setIndexFieldNames("Serie;Factura");
    lines.setMaster(&receipts, "Serie;Factura");
    lines.open();

    // From here on the test moves the master and checks the details; no call refreshes receipts or
    // lines.
    ASSERT_TRUE(students->findKey({10}));
    EXPECT_EQ(walk(receipts, "Factura"), QStringList({"1", "1"}));
    // What lines shows depends on the current receipt, so the cursor is put on A/1 explicitly
    // after the walk.
    receipts.first();
    EXPECT_EQ(receipts.field("Serie").asString(), "A");
    EXPECT_EQ(walk(lines, "Texto"), QStringList({"Inglés", "Música"}));
    receipts.next();
    EXPECT_EQ(walk(lines, "Texto"), QStringList({"Libro"}));

    // One move passes through two links: student 20 has just A/2, and A/2 has no lines.
    students->next(); // 20
    EXPECT_EQ(walk(receipts, "Factura"), QStringList({"2"}));
    EXPECT_TRUE(lines.isEmpty());

    students->next(); // 30: no receipts, so no lines either
    EXPECT_TRUE(receipts.isEmpty());
    EXPECT_TRUE(lines.isEmpty());

    // A new detail row takes the link values.
    receipts.append();
    // The link supplies Cliente alone. Serie and Factura are not link fields here, so the test
    // types them to complete the key.
    EXPECT_EQ(receipts.field("Cliente").asInteger(), 30);
    receipts.field("Serie").setValue("A");
    receipts.field("Factura").setValue(3);
    receipts.post();
    // The count covers the linked range, not the table: one receipt for student 30, though four
    // are stored.
    EXPECT_EQ(receipts.recordCount(), 1);

    // Renumbering the master's key moves the detail to the new key.
    students->edit();
    students->field("Codigo").setValue(31);
    students->post();
    // The change does not cascade: the receipt just added still has Cliente 30, so nothing matches
    // 31.
    EXPECT_TRUE(receipts.isEmpty());

    // A new master row shows its own (empty) details, and follows its key as it is typed.
    ASSERT_TRUE(students->findKey({10}));
    ASSERT_EQ(receipts.recordCount(), 2);
    students->append();
    EXPECT_TRUE(receipts.isEmpty());
    // Setting the field is enough, without a post: the range moves to Cliente 20 and shows A/2.
    students->field("Codigo").setValue(20);
    EXPECT_EQ(walk(receipts, "Factura"), QStringList({"2"}));
    // Cancelling drops the unsaved student and returns to row 10, and the detail range must go
    // back with it to two receipts.
    students->cancel();
    EXPECT_EQ(students->field("Codigo").asInteger(), 10);
    EXPECT_EQ(receipts.recordCount(), 2);
}

TEST_F(Datasets, LookupAndCalculatedFieldsAreRightForEveryRowAndFollowAnEdit) {
    engine::Table payments(db(), "fpago");
    payments.open();
    engine::Table receipts(db(), "recibos.db");
    // Fpago is the field in receipts, Codigo the one it is matched with in payments, and Nombre
    // the one whose value is shown. The extra fields are added before open().
    receipts.addLookupField("nomfpago", FieldKind::Alpha, 30, "Fpago", &payments, "Codigo", "Nombre");
    receipts.addCalculatedField("conIva", FieldKind::Money);
    // The handler works on the row it is given and not on the table's current record, because
    // valueAt() asks for rows the cursor is not on.
    receipts.events.onCalcFields = [](engine::CalcRow &row) {
        row.setValue("conIva", row.asFloat("Total") * 1.21);
    };
    receipts.open();
    ASSERT_EQ(receipts.recordCount(), 3);
    const int lookup = receipts.field("nomfpago").index();
    const int calc = receipts.field("conIva").index();
    // Rows come in key order, A/1, A/2, B/1, with Fpago 1, 2 and 9. The code without a match gives
    // empty text, not an error.
    const QStringList expectedNames = {"Efectivo", "Banco", ""};
    const std::vector<double> totals = {40.0, 35.5, 12.0};
    // valueAt() counts rows from 0 while recNo() counts from 1, so row 0 is record 1.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(engine::variantToText(receipts.valueAt(row, lookup)), expectedNames[row]) << row;
        EXPECT_DOUBLE_EQ(receipts.valueAt(row, calc).toDouble(), totals[row] * 1.21) << row;
    }
    EXPECT_EQ(receipts.recNo(), 1); // reading rows does not move the cursor

    receipts.edit();
    receipts.field("Fpago").setValue(2);
    receipts.field("Total").setValue(100);
    // Both fields follow the values still being edited, before any post: Fpago 2 gives "Banco" and
    // 100 * 1.21 gives 121.
    EXPECT_EQ(receipts.field("nomfpago").asString(), "Banco");
    EXPECT_DOUBLE_EQ(receipts.field("conIva").asFloat(), 121.0);
    EXPECT_THROW(receipts.field("conIva").setValue(1), DbError);
    // Puts Fpago back to 1; the last check needs row 0 to point at the payment that is renamed
    // next.
    receipts.cancel();

    // A change in the looked-up table shows at the next read, not a stale answer.
    payments.findKey({1});
    payments.edit();
    payments.field("Nombre").setValue("Caja");
    payments.post();
    EXPECT_EQ(engine::variantToText(receipts.valueAt(0, lookup)), "Caja");
}

TEST_F(Datasets, LookupAndCalculatedFieldsHoldForAThousandRows) {
    engine::Table payments(db(), "fpago");
    payments.open();
    {
        // Groups the thousand inserts in one transaction. The inner table is declared after the
        // guard, so it is destroyed first, and both are gone before receipts is opened again
        // below.
        engine::TransactionGuard guard(db());
        engine::Table receipts(db(), "recibos.db");
        receipts.open();
        // Factura runs from 10 to 1009. Even numbers get Fpago 1 and odd ones 2, which the
        // expected names below repeat.
        for (int i = 10; i < 1010; ++i)
            appendRow(receipts, {{"Serie", "C"}, {"Factura", i}, {"Cliente", i}, {"Total", i}, {"Fpago", 1 + i % 2}});
        guard.commit();
    }
    engine::Table receipts(db(), "recibos.db");
    receipts.addLookupField("nomfpago", FieldKind::Alpha, 30, "Fpago", &payments, "Codigo", "Nombre");
    receipts.addCalculatedField("doble", FieldKind::Money);
    receipts.events.onCalcFields = [](engine::CalcRow &row) { row.setValue("doble", row.asFloat("Total") * 2); };
    receipts.open();
    // Bounds on Serie alone, the first key field, leave out the three fixture receipts, so row 0
    // is Factura 10 and row 999 is Factura 1009.
    receipts.setRange({"C"}, {"C"});
    ASSERT_EQ(receipts.recordCount(), 1000);
    int wrong = 0;
    for (int row = 999; row >= 0; --row) { // backwards, so pages are read out of order
        const int factura = 10 + row;
        // Exact comparison is sound here, since whole numbers of this size are exact in a double.
        wrong += receipts.valueAt(row, receipts.field("doble").index()).toDouble() != factura * 2.0;
        wrong += engine::variantToText(receipts.valueAt(row, receipts.field("nomfpago").index())) !=
                 (factura % 2 ? "Banco" : "Efectivo");
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Datasets, ErrorEventsFailAbortOrRetryThePost) {
    engine::Table receipts(db(), "recibos.db");
    receipts.open();
    // Leaves an unsaved row with key A/1, which the fixture already stored. The caller posts it,
    // so each part can choose its own handler first.
    const auto duplicate = [&] {
        receipts.append();
        receipts.field("Serie").setValue("A");
        receipts.field("Factura").setValue(1);
    };

    // Retry after changing the key, as the cash book does with its number.
    int calls = 0;
    receipts.events.onPostError = [&](engine::Table &t, const DbError &e) {
        ++calls;
        // Other errors are not retried: a new number would not cure them, and the retry could go
        // on without end.
        if (!e.is(ErrorCode::KeyViolation))
            return engine::ErrorAction::Fail;
        // The row is still being inserted, so its key can change before Retry posts it again. Here
        // 1 becomes 2, which is taken as well, then 3.
        t.field("Factura").setValue(t.field("Factura").asInteger() + 1);
        return engine::ErrorAction::Retry;
    };
    duplicate();
    receipts.post();
    EXPECT_EQ(calls, 2); // 1 and 2 exist, 3 is free
    EXPECT_EQ(receipts.field("Factura").asInteger(), 3);
    EXPECT_EQ(receipts.state(), engine::Cursor::State::Browse);

    receipts.events.onPostError = [](engine::Table &, const DbError &) { return engine::ErrorAction::Abort; };
    duplicate();
    EXPECT_THROW(receipts.post(), engine::Abort);
    // An aborted post keeps the row pending, so it must be cancelled before duplicate() starts
    // another.
    EXPECT_EQ(receipts.state(), engine::Cursor::State::Insert);
    receipts.cancel();

    receipts.events.onPostError = [](engine::Table &, const DbError &) { return engine::ErrorAction::Fail; };
    duplicate();
    // With Fail the key violation itself reaches the caller, under its own code, instead of
    // engine::Abort.
    EXPECT_EQ(errorCodeOf([&] { receipts.post(); }), 9729);
    receipts.cancel();
    // The three fixture receipts and A/3; neither the aborted nor the failed post left a row.
    EXPECT_EQ(receipts.recordCount(), 4);
}

TEST_F(Datasets, EventsComeInOrder) {
    engine::Table receipts(db(), "recibos.db");
    QStringList log;
    // Builds a handler that adds its own name to the log. The log is captured by reference, so all
    // handlers write to one list, and the names are literals that outlive them.
    const auto note = [&log](const char *what) { return [&log, what](engine::Table &) { log << what; }; };
    receipts.events.beforeOpen = note("beforeOpen");
    receipts.events.afterOpen = note("afterOpen");
    receipts.events.beforePost = note("beforePost");
    receipts.events.afterPost = note("afterPost");
    receipts.events.beforeDelete = note("beforeDelete");
    receipts.events.afterDelete = note("afterDelete");
    receipts.events.beforeClose = note("beforeClose");
    receipts.events.afterClose = note("afterClose");
    receipts.open();
    receipts.edit();
    receipts.field("Total").setValue(1);
    receipts.post();
    receipts.deleteRecord();
    receipts.close();
    EXPECT_EQ(log, QStringList({"beforeOpen", "afterOpen", "beforePost", "afterPost", "beforeDelete", "afterDelete",
                                "beforeClose", "afterClose"}));
}

TEST_F(Datasets, DisabledControlsHearOneChangeAtTheLastEnableWhileLinksKeepFollowing) {
    auto students = openTable("alumnos.db");
    engine::Table receipts(db(), "recibos.db");
    receipts.setIndexFieldNames("Cliente");
    receipts.setMaster(students.get(), "Codigo");
    receipts.open();
    engine::DataSource source("dsalumnos", students.get());
    Recorder grid;
    source.addLink(&grid);

    // Two calls, so that two enables are needed before the controls hear anything.
    students->disableControls();
    students->disableControls();
    ASSERT_TRUE(students->findKey({20}));
    EXPECT_EQ(receipts.recordCount(), 1); // the detail followed at once
    students->next();
    students->enableControls();
    EXPECT_TRUE(grid.events.empty());
    students->enableControls();
    // findKey() and next() both moved the cursor, yet the grid gets one DataChanged and no
    // Scrolled.
    EXPECT_EQ(grid.events, std::vector<engine::DataEvent>({engine::DataEvent::DataChanged}));

    grid.events.clear();
    students->next();
    EXPECT_EQ(grid.count(engine::DataEvent::Scrolled), 1);
    // A disabled source passes nothing on, though the students cursor still moves; the count stays
    // at 1.
    source.setEnabled(false);
    students->next();
    EXPECT_EQ(grid.count(engine::DataEvent::Scrolled), 1);
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

TEST_F(Datasets, TheHighestKeyEverFollowsRaisedKeysAndSurvivesDeletes) {
    engine::Table payments(db(), "fpago");
    payments.open();
    ASSERT_TRUE(payments.findKey({2}));
    payments.edit();
    payments.field("Codigo").setValue(50); // a key raised by hand counts too
    payments.post();
    // With the row gone the highest stored code is 1, so the 50 expected below cannot come from
    // the rows.
    payments.deleteRecord();
    EXPECT_EQ(db().highestKeyEver("fpago", "Codigo"), 50);
    EXPECT_EQ(db().highestKeyEver("recibos", "Cliente"), 20); // not tracked: the highest stored now
}

} // namespace
} // namespace enginetest

namespace enginetest {
namespace {

TEST_F(Datasets, AfterScrollComesOnceForEveryMoveToAnotherRow) {
    auto students = openTable("alumnos.db");
    int scrolls = 0;
    students->events.afterScroll = [&](engine::Table &) { ++scrolls; };
    students->next();
    students->findKey({50});
    students->findKey({50}); // already there: no move
    students->last();
    students->next(); // at the end: no move
    // next(), the first findKey() and last() count. This relies on student 50 being neither the
    // second nor the last row.
    EXPECT_EQ(scrolls, 3);
}

TEST_F(Datasets, ADetailThatOutlivesItsMasterIsLeftWithoutOne) {
    engine::Table receipts(db(), "recibos.db");
    {
        // The master is declared inside the block and so is destroyed while its detail is still
        // open.
        auto students = openTable("alumnos.db");
        receipts.setIndexFieldNames("Cliente");
        receipts.setMaster(students.get(), "Codigo");
        receipts.open();
        ASSERT_EQ(receipts.master(), students.get());
    }
    // The detail must forget its master when that goes; a kept pointer would dangle and be
    // followed at the next open().
    EXPECT_EQ(receipts.master(), nullptr);
    receipts.close();
    receipts.open(); // without a master: every receipt
    EXPECT_EQ(receipts.recordCount(), 3);
}

} // namespace
} // namespace enginetest
