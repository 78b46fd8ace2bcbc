// Searches an index answers, on both backends: exact matches still compare the characters, a
// search by a unique key keeps to the view (range, filter, master link) whatever its order; the
// answers of lookup fields are kept until their own table is written; and the positions of a
// view's rows stay right while rows leave and join it.

#include "engine_fixture.h"

namespace enginetest {
namespace {

class Search : public EngineTest {};

// Codes that differ only in case or accent live side by side under the primary key, while INOMBRE
// treats such texts as equal. A search through an index may therefore land on several candidates,
// and an exact match has to compare the characters of each.
TEST_F(Search, AnExactMatchComparesTheCharactersWhereTheIndexFindsEqualTexts) {
    engine::TableDef def;
    def.name = "claves";
    def.fields = {{"Codigo", FieldKind::Alpha, 10}, {"Nombre", FieldKind::Alpha, 30}};
    def.primaryKey = {"Codigo"};
    def.indexes = {engine::IndexDef{"INOMBRE", {"Nombre"}}};
    db().createTable(def);
    {
        auto table = openTable("claves");
        for (const auto &[codigo, nombre] : std::vector<std::pair<QString, QString>>{
                 {"JOSE", "Pena"}, {"José", "PEÑA"}, {"jose", "Peña"}, {"Ana", "peña"}})
            appendRow(*table, {{"Codigo", codigo}, {"Nombre", nombre}});
    }
    // An "e" followed by a combining accent: it looks the same as "José" on screen but has other
    // characters, so an exact search must not find it.
    const QString decomposed = QStringLiteral("Jose\u0301");
    struct Case {
        QString order;
        QString field;
        QString value;
        engine::LocateOptions options;
        QString found; // Codigo of the row found, "" for none
    };
    // The exact searches use the default options. In anyCase the first flag is caseInsensitive,
    // the one the loop reads to choose its checks.
    const engine::LocateOptions exact, anyCase{true, false};
    // Three rows match "peña" without case, and in key order Ana is the first of them. Exactly
    // "Peña" passes over "peña" and "PEÑA" and stops at jose, and exactly "PENA" finds nothing,
    // since the only name without ñ is written "Pena".
    const Case cases[] = {
        {"", "Codigo", "José", exact, "José"},
        {"", "Codigo", "JOSE", exact, "JOSE"},
        {"INOMBRE", "Codigo", "jose", exact, "jose"},
        {"INOMBRE", "Codigo", decomposed, exact, ""},
        {"", "Nombre", "Peña", exact, "jose"},
        {"", "Nombre", "PENA", exact, ""},
        {"", "Nombre", "peña", anyCase, "Ana"},
        {"INOMBRE", "Nombre", "PENA", anyCase, "JOSE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.order + " " + c.field + " = " + c.value).toStdString());
        auto table = openTable("claves", c.order);
        EXPECT_EQ(table->locate(c.field, c.value, c.options), !c.found.isEmpty());
        if (!c.found.isEmpty())
            EXPECT_EQ(table->field("Codigo").asString(), c.found);
        // lookup takes no options and compares exactly, so it is held only to the exact cases.
        // Where nothing is found its null answer turns into the empty text of the case.
        if (!c.options.caseInsensitive)
            EXPECT_EQ(table->lookup({c.field}, {c.value}, "Codigo").toString(), c.found);
    }
}

// A unique key can find its row at once, without walking the view. The row found must then still
// be tested against the view, or lookups would answer with rows the cursor does not show. Each
// part pairs a key outside the view with one inside it.
TEST_F(Search, ALookupByTheKeyKeepsToTheRangeFilterAndMasterLinkInAnyOrder) {
    createStudents();
    auto ranged = openTable("alumnos.db", "ICURSO");
    // Both bounds are "1A", which keeps the students of that course alone. The key searched for,
    // Codigo, is not the field the range is set on.
    ranged->setRange({"1A"}, {"1A"});
    EXPECT_TRUE(ranged->lookup({"Codigo"}, {40}, "Nombre").isNull()); // Peón is of 2A
    EXPECT_EQ(ranged->lookup({"Codigo"}, {20}, "Nombre").toString(), "Nuñez");

    auto filtered = openTable("alumnos.db", "INOMBRE");
    // The filter is a function run on a row, so no index can answer for it: a row found by its key
    // has to be passed through the function as well.
    filtered->setFilter([](const engine::RowView &row) { return row.asBoolean("Activo"); });
    filtered->setFiltered(true);
    EXPECT_TRUE(filtered->lookup({"Codigo"}, {70}, "Nombre").isNull()); // Peña is not active
    EXPECT_EQ(filtered->lookup({"Codigo"}, {10}, "Nombre").toString(), "Carlos");
    EXPECT_FALSE(filtered->locate("Codigo", 70));

    engine::TableDef courses;
    courses.name = "cursos";
    courses.fields = {{"Curso", FieldKind::Alpha, 10}};
    courses.primaryKey = {"Curso"};
    db().createTable(courses);
    auto master = openTable("cursos");
    // The only course is 3A, so the master stands on it and the linked table shows just the
    // students of that course.
    appendRow(*master, {{"Curso", "3A"}});
    // Declared after its master, the detail is destroyed before it, so the pointer given to
    // setMaster stays valid for as long as the detail lives.
    engine::Table detail(db(), "alumnos.db");
    detail.setIndexName("ICURSO");
    detail.setMaster(master.get(), "Curso");
    detail.open();
    EXPECT_TRUE(detail.lookup({"Codigo"}, {10}, "Nombre").isNull()); // Carlos is of 2A
    EXPECT_EQ(detail.lookup({"Codigo"}, {100}, "Nombre").toString(), "Ciro");
}

// A dataset that counts what it is asked to look up.
class CountingTable : public engine::Table {
public:
    using Table::Table;
    // Counts the calls that really reach this table. An answer that was kept does not come here,
    // so a count that stands still shows that kept answers were used.
    int lookups = 0;

protected:
    // It counts and then hands on to the base class, so the answers are the same as those of a
    // plain table.
    QVariant lookupValue(const QStringList &fields, const QVariantList &values, int resultField) override {
        ++lookups;
        return Table::lookupValue(fields, values, resultField);
    }
};

TEST_F(Search, LookupAnswersAreKeptUntilTheirOwnTableIsWritten) {
    for (const char *name : {"fpago", "notas"}) {
        engine::TableDef def;
        def.name = name;
        def.fields = {{"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 30}};
        def.primaryKey = {"Codigo"};
        db().createTable(def);
    }
    engine::TableDef receiptsDef;
    receiptsDef.name = "recibos";
    receiptsDef.fields = {{"Numero", FieldKind::LongInt, 0}, {"Fpago", FieldKind::LongInt, 0}, {"Total", FieldKind::Money, 0}};
    receiptsDef.primaryKey = {"Numero"};
    db().createTable(receiptsDef);

    CountingTable payments(db(), "fpago");
    payments.open();
    appendRow(payments, {{"Codigo", 1}, {"Nombre", "Efectivo"}});
    appendRow(payments, {{"Codigo", 2}, {"Nombre", "Banco"}});
    engine::Table receipts(db(), "recibos");
    // The number in Fpago is matched with Codigo in payments, and Nombre of the row found becomes
    // the value. The receipts hold a pointer to payments, which is why payments is declared first
    // and outlives them.
    receipts.addLookupField("nomfpago", FieldKind::Alpha, 30, "Fpago", &payments, "Codigo", "Nombre");
    receipts.open();
    // The payment method alternates: for receipt 1 it is 1 + 1 = 2, Banco, and for receipt 2 it is
    // 1 + 0 = 1, Efectivo. Two methods serve four receipts, so answers come up again.
    for (int i = 1; i <= 4; ++i)
        appendRow(receipts, {{"Numero", i}, {"Fpago", 1 + i % 2}, {"Total", 10 * i}});
    engine::Table notes(db(), "notas");
    notes.open();

    const int nomfpago = receipts.field("nomfpago").index();
    // Reads the lookup field of each receipt anew on every call, by row position, so a second call
    // shows whether the answers were kept or asked for again.
    const auto names = [&] {
        QStringList out;
        for (int row = 0; row < receipts.recordCount(); ++row)
            out << receipts.valueAt(row, nomfpago).toString();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"Banco", "Efectivo", "Banco", "Efectivo"}));
    // Taken after the first reading has asked for what it needed. Only a later rise matters, so
    // the test does not depend on how many questions that first reading took.
    const int asked = payments.lookups;

    // Writes elsewhere, the receipts' own included, leave the payment methods' answers standing.
    appendRow(notes, {{"Codigo", 1}, {"Nombre", "Nota"}});
    receipts.first();
    receipts.edit();
    receipts.field("Total").setValue(99);
    receipts.post();
    EXPECT_EQ(names(), (QStringList{"Banco", "Efectivo", "Banco", "Efectivo"}));
    EXPECT_EQ(payments.lookups, asked);

    // A write to the payment methods is seen at the next read.
    ASSERT_TRUE(payments.findKey({2}));
    payments.edit();
    payments.field("Nombre").setValue("Transferencia");
    payments.post();
    // The new name shows with receipts neither reopened nor moved: the write to payments alone is
    // enough to discard its old answers.
    EXPECT_EQ(names(), (QStringList{"Transferencia", "Efectivo", "Transferencia", "Efectivo"}));
}

// The rows of a view by position, as bookmarks; and whether moving to each lands on its position.
QString positionsMismatch(engine::Table &table) {
    // A first pass walks the view and notes a bookmark for each row, then a second jumps to each
    // bookmark and compares positions. Walking and jumping may work out a position in different
    // ways, and it is their agreement that is tested.
    std::vector<engine::Bookmark> rows;
    for (table.first(); !table.eof(); table.next())
        rows.push_back(table.bookmark());
    if (static_cast<int>(rows.size()) != table.recordCount())
        return QStringLiteral("%1 rows walked, %2 counted").arg(rows.size()).arg(table.recordCount());
    for (size_t i = 0; i < rows.size(); ++i) {
        // recNo counts from 1 and the vector from 0, hence the + 1: the row in rows[0] must be
        // found at position 1.
        if (!table.gotoBookmark(rows[i]) || table.recNo() != static_cast<int>(i) + 1)
            return QStringLiteral("row %1 found at %2").arg(i + 1).arg(table.recNo());
    }
    // An empty text means no mismatch, so that a failed check prints the reason itself.
    return {};
}

TEST_F(Search, PositionsOfTheViewStayRightAsRowsAreDeletedAndAdded) {
    struct Case {
        const char *name;
        int rows;
        int keepEvery; // rows left after thinning: ids of the view far apart when > 1
    };
    for (const Case &c : {Case{"consecutive ids", 300, 1}, Case{"ids far apart", 2000, 10}}) {
        SCOPED_TRACE(c.name);
        db().createTable(studentsDef(QStringLiteral("muchos%1").arg(c.keepEvery)));
        const QString name = QStringLiteral("muchos%1").arg(c.keepEvery);
        {
            // The rows go in by direct statements in a single transaction, since appending
            // thousands through a cursor would post and commit them one by one.
            engine::TransactionGuard guard(db());
            const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                       .arg(engine::quoteName(name), db().backend().columnName("Codigo"),
                                            db().backend().columnName("Nombre"));
            // 7919 shares no factor with 300 or 2000, so each name from 0 up to the number of rows
            // comes up once, in an order unlike that of the codes. With 300 rows code 1 gets 7919
            // % 300 = 119, "N00119". Five digits with leading zeros make the names sort as the
            // numbers do.
            for (int i = 0; i < c.rows; ++i)
                db().run(insert, {i, QStringLiteral("N%1").arg((i * 7919) % c.rows, 5, 10, QLatin1Char('0'))});
            // Only codes divisible by keepEvery stay: of the 2000 rows 200 are left, with ids ten
            // apart.
            if (c.keepEvery > 1)
                db().run("DELETE FROM " + engine::quoteName(name) + " WHERE " + db().backend().columnName("Codigo") +
                             " % ? <> 0",
                         {c.keepEvery});
            guard.commit();
        }
        auto table = openTable(name, "INOMBRE");
        ASSERT_EQ(positionsMismatch(*table), "");
        // The deletes jump between the start of the view and its end, so positions have to be
        // right both before and after earlier gaps. The list is worked out once, before the first
        // delete.
        for (int position : {1, 17, table->recordCount() - 5, 40, table->recordCount()}) {
            table->setRecNo(position);
            table->deleteRecord();
            ASSERT_EQ(positionsMismatch(*table), "") << "after deleting the row at " << position;
        }
        // Another row already has this name, so the new one joins the view next to its equal and
        // moves the positions of the rows after it, instead of going last as its code would
        // suggest.
        appendRow(*table, {{"Codigo", 100000}, {"Nombre", "N00050"}});
        ASSERT_EQ(positionsMismatch(*table), "") << "after adding a row";
        EXPECT_TRUE(table->findNearest({"N00050"}));
        EXPECT_EQ(table->field("Nombre").asString(), "N00050");
        // Only codes divisible by 3 stay in view. The row just added, 100000, leaves a remainder
        // of 1 and drops out.
        table->setFilter([](const engine::RowView &row) { return row.asInteger("Codigo") % 3 == 0; });
        table->setFiltered(true);
        ASSERT_EQ(positionsMismatch(*table), "") << "filtered";
        // The check just made ends by jumping to the last bookmark, so this deletes the last row
        // of the filtered view.
        table->deleteRecord();
        ASSERT_EQ(positionsMismatch(*table), "") << "filtered, after a delete";
    }
}

} // namespace
} // namespace enginetest
