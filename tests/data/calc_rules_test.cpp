// The calculated fields of the course module once their rules are registered: the student fee
// follows the price lists without moving the shared activity and price cursors, and the document
// fields read the student, ledger-account and parameter datasets.

#include "data/calc_rules.h"
#include "support/course_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Valores = std::vector<std::pair<QString, QVariant>>;

// Registers the rules on top of the course fixture and offers helpers that edit rows through the
// same datasets the rules read, so each test can change a source row and look at the calculated
// result.
class CalcRules : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        registerCalcRules();
    }
    // Finds the row whose key field equals the code, then edits and posts it, which leaves the
    // cursor on that row. A failed ASSERT_TRUE leaves only this helper, so the calling test goes
    // on with the row unchanged.
    static void change(engine::Table &table, const QString &key, const QVariant &code,
                       const Valores &values) {
        ASSERT_TRUE(table.locate(key, code)) << code.toString().toStdString();
        table.edit();
        for (const auto &[field, value] : values)
            table.field(field).setValue(value);
        table.post();
    }
    static engine::Table &dataset(const char *name) { return dm1()->dataset(name); }

    // The values a grid reads in a column of every row, in order, as text ("" for an empty field).
    static QStringList column(engine::Table &table, const char *field) {
        QStringList values;
        // The field index is looked up once; valueAt then reads by row number, so the table's
        // current row stays where it was.
        const int index = table.field(field).index();
        for (int row = 0; row < table.recordCount(); ++row)
            values << table.valueAt(row, index).toString();
        return values;
    }

    // Two price lists, two activities, a monthly and a daily student.
    static void fillCourse(engine::Table &prea, engine::Table &acti, engine::Table &alumnos) {
        // For students with Pc 2 the price comes from Pe2 when Eb is E and from Pd2 when it is B,
        // which is why each list holds clearly different values in the two.
        add(prea, {{"Codigo", "P1"}, {"Pe2", 30}, {"Pd2", 40}});
        add(prea, {{"Codigo", "P2"}, {"Pe2", 12}, {"Pd2", 99}});
        add(acti, {{"Codigo", "A"}, {"Precio", "P1"}});
        add(acti, {{"Codigo", "B"}, {"Precio", "P2"}});
        // Each activity leads to a price list through its Precio: A to P1 and B to P2. Dto1 is
        // subtracted from the activities and Cuotaampa is added only to the whole fee.
        add(alumnos, {{"Codigo", "1"},
                      {"Diario", "M"},
                      {"Pc", 2},
                      {"Eb", "E"},
                      {"Acti1", "A"},
                      {"Acti2", "B"},
                      {"Dto1", 2},
                      {"Sc", "S"},
                      {"Cuotaampa", 10}});
        // The product 2 x 1.0625 is 2.125, chosen to show that the half cent rounds up to 2.13.
        add(alumnos, {{"Codigo", "2"},
                      {"Diario", "D"},
                      {"Pc", 2},
                      {"Eb", "B"},
                      {"Acti1", "A"},
                      {"Cant01", 2},
                      {"Pr01", 1.0625}});
    }
};

TEST_F(CalcRules, TheFeeFollowsThePriceListsWithoutMovingTheirCursors) {
    engine::Table &alumnos = dataset("alumnos");
    engine::Table &acti = dataset("acti");
    engine::Table &prea = dataset("prea");
    fillCourse(prea, acti, alumnos);

    // 30 + 12 - 2 + 10 for the monthly student, 2.13 + 40 for the daily one.
    EXPECT_EQ(column(alumnos, "cuota"), QStringList({"50", "42.13"}));
    // The activities alone give 30 + 12 - 2 = 40 for the first student, without the 10 of
    // Cuotaampa; the second has no such extra, so both columns agree.
    EXPECT_EQ(column(alumnos, "cuotasacti"), QStringList({"40", "42.13"}));
    EXPECT_EQ(column(alumnos, "atotal01"), QStringList({"", "2.13"}));
    EXPECT_EQ(column(alumnos, "edad"), QStringList({"0", "0"})); // no birth date

    // Both cursors start on their first row. Calculating the fee needs B and P2 as well, so the
    // checks after it would fail if a rule looked them up by moving the shared cursors.
    acti.first();
    prea.first();
    ASSERT_TRUE(alumnos.locate("Codigo", "1"));
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 50.0);
    EXPECT_EQ(acti.field("Codigo").asString(), "A");
    EXPECT_EQ(prea.field("Codigo").asString(), "P1");

    // A price changes: the students already read show the new fee.
    change(prea, "Codigo", "P2", {{"Pe2", 15}});
    // Only the first student uses P2: 30 + 15 - 2 + 10 = 53. The daily student depends on P1 and
    // keeps 42.13.
    EXPECT_EQ(column(alumnos, "cuota"), QStringList({"53", "42.13"}));
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 53.0);

    // An activity moves to another price list.
    change(acti, "Codigo", "B", {{"Precio", "P1"}});
    // Both activities now cost the 30 of P1: 30 + 30 - 2 + 10 = 68.
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 68.0);

    // A change written by another cursor on the same course.
    engine::Table other(session.database(kAliasCurso), "precacti.db");
    other.open();
    change(other, "Codigo", "P1", {{"Pe2", 1}, {"Pd2", 3}});
    // Prices written through a separate table object must be noticed too: 1 + 1 - 2 + 10 = 10 for
    // the first student and 2.13 + 3 = 5.13 for the second.
    EXPECT_EQ(column(alumnos, "cuota"), QStringList({"10", "5.13"}));

    // The student's own terms: bank prices, then no price list at all.
    change(alumnos, "Codigo", "1", {{"Eb", "B"}});
    // With Eb at B both activities take the 3 of Pd2: 3 + 3 - 2 + 10 = 14.
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 14.0);
    change(prea, "Codigo", "P1", {{"Pd2", QVariant()}});
    // An empty price counts as zero, so only - 2 + 10 = 8 remains, and the activities alone go
    // below zero.
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 8.0);
    EXPECT_DOUBLE_EQ(alumnos.field("cuotasacti").asFloat(), -2.0);
}

TEST_F(CalcRules, StudentsStoredBeforeTheCourseOpensShowTheirFeeAtOnce) {
    {
        // These tables write straight to the database, not through the module's datasets, and are
        // gone before the module is created again.
        engine::Database &course = session.database(kAliasCurso);
        engine::Table prea(course, "precacti.db"), acti(course, "actividades.db"),
            alumnos(course, "alumnos.db");
        for (engine::Table *t : {&prea, &acti, &alumnos})
            t->open();
        fillCourse(prea, acti, alumnos);
    }
    // The rules registered in SetUp must also serve a module created later, over rows that already
    // exist.
    createCourseModule();
    EXPECT_DOUBLE_EQ(dataset("alumnos").field("cuota").asFloat(), 50.0);
    EXPECT_EQ(column(dataset("alumnos"), "cuota"), QStringList({"50", "42.13"}));
}

TEST_F(CalcRules, TheFeeEditedInTheRowFollowsTheTermsAndEmptiesWhatNoLongerApplies) {
    engine::Table &alumnos = dataset("alumnos");
    fillCourse(dataset("prea"), dataset("acti"), alumnos);
    ASSERT_TRUE(alumnos.locate("Codigo", "2"));
    alumnos.edit();
    alumnos.field("Diario").setValue("O");
    alumnos.field("Totalc").setValue(75.5);
    alumnos.field("Fecnac").setValue(QDate(2000, 1, 1));
    // Nothing has been posted yet: the rules work on the values being edited. With Diario at O the
    // fee is Totalc itself, and the fields of the daily calculation become null instead of keeping
    // old amounts.
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 75.5);
    EXPECT_TRUE(alumnos.field("cuotasacti").isNull());
    EXPECT_TRUE(alumnos.field("atotal01").isNull());
    // The age depends on the day the test runs, hence a lower bound and not an exact value.
    EXPECT_GE(alumnos.field("edad").asInteger(), 26);
    alumnos.cancel();
    // Cancelling restores the stored terms, and the fee goes back to 2.13 + 40.
    EXPECT_DOUBLE_EQ(alumnos.field("cuota").asFloat(), 42.13);
}

TEST_F(CalcRules, DocumentsReadTheStudentTheLedgerAndTheCompanyRates) {
    engine::Table &params = dataset("params");
    // The rate has to end up in the current row whether or not the table already has one.
    if (params.isEmpty())
        params.append();
    else
        params.edit();
    params.field("IVAN").setValue(21);
    params.post();
    add(dataset("cta"), {{"CODIGO", "570000001"}, {"NOMBRE", "CAJA"}});
    add(dataset("alumnos"), {{"Codigo", "123"}, {"Nombre", "ANA"}, {"Iva", "1"}});

    engine::Table &art = dataset("art");
    add(art, {{"Ref", "R1"}, {"Iva", "N"}, {"Pventa", 10}});
    add(art, {{"Ref", "R2"}, {"Pventa", 10}});
    // R1 takes the IVAN rate, 10 x 1.21 = 12.1; R2 has no Iva, so its price with tax stays empty.
    EXPECT_EQ(column(art, "priva"), QStringList({"12.1", ""}));

    engine::Table &caixa = dataset("caixa");
    // Tipocta decides where the name is looked up: A takes the student, here 123 from the end of
    // the account number, and C takes the ledger account. An unknown account gives an empty name,
    // not an error.
    add(caixa, {{"Fecha", QDate(2026, 1, 2)}, {"Tipocta", "A"}, {"Cuenta", "430000123"}});
    add(caixa, {{"Fecha", QDate(2026, 1, 3)}, {"Tipocta", "C"}, {"Cuenta", "570000001"}});
    add(caixa, {{"Fecha", QDate(2026, 1, 4)}, {"Tipocta", "C"}, {"Cuenta", "999"}});
    EXPECT_EQ(column(caixa, "nomcta"), QStringList({"ANA", "CAJA", ""}));

    engine::Table &alb = dataset("alb");
    add(alb, {{"Serie", "A"},
              {"Albaran", 1},
              {"Cliente", "123"},
              {"Base0", 5},
              {"Base1", 100},
              {"Iva1", 21},
              {"Re1", 5.2}});
    // This student's Iva is 1, so no tax is charged despite the rates in the row: 5 + 100 = 105.
    EXPECT_DOUBLE_EQ(alb.field("iiva1").asFloat(), 0.0);
    EXPECT_DOUBLE_EQ(alb.field("total").asFloat(), 105.0);
    // Only the student changes, yet the document row must follow without being edited: 5 + 100 +
    // 21 + 5.2 = 131.2.
    change(dataset("alumnos"), "Codigo", "123", {{"Iva", "R"}});
    EXPECT_DOUBLE_EQ(alb.field("iiva1").asFloat(), 21.0);
    EXPECT_DOUBLE_EQ(alb.field("ire1").asFloat(), 5.2);
    EXPECT_DOUBLE_EQ(alb.field("total").asFloat(), 131.2);
}

// Rows added in this order (masters before their details), each with one calculated field to read.
struct CasoDocumento {
    const char *dataset;
    Valores valores;
    const char *campo;
    // Compared as text, so an empty string stands for a field without a value.
    const char *esperado;
};

TEST_F(CalcRules, EveryDocumentDatasetCalculatesItsFields) {
    // The figures can be traced by hand. In fpro, 100 + 21 + 5.2 + 10 - 15 = 121.2; in lcom, 4 x
    // 10 less 12.5 % is 35; in lalb, 3 x 6.125 = 18.375 rounds to 18.38; in dcli, 200 - 50 - 100 -
    // 30 leaves 20. In alb, student 1 has no Iva set, so the 21 % is charged but Re1 is not: 3 +
    // 100 + 21 = 124. That row relies on the student added earlier in the list.
    const std::vector<CasoDocumento> casos = {
        {"pena", {{"Serie", "A"}, {"Factura", 1}, {"P01", 12.5}, {"D01", 3}}, "atotal01", "37.5"},
        {"alb1",
         {{"Serie", "B"},
          {"Albaran", 5},
          {"Serief", "A"},
          {"Factura", 1},
          {"Base0", 7},
          {"Base1", 100},
          {"Iva1", 21}},
         "total",
         "121"},
        {"lalb1",
         {{"Serie", "B"}, {"Albaran", 5}, {"Numlin", 1}, {"Cantidad", 2}, {"Precio", 1.25}},
         "importe",
         "2.5"},
        {"penda", {{"Cliente", "1"}, {"P02", 1.0625}, {"D02", 2}}, "atotal02", "2.13"},
        {"alumnos", {{"Codigo", "1"}}, "cuota", ""},
        {"apena",
         {{"Serie", "A"}, {"Factura", 2}, {"Cliente", "1"}, {"P01", 2}, {"D01", 2}},
         "atotal01",
         "4"},
        {"apena1", {{"Serie", "A"}, {"Factura", 3}, {"P09", 0.5}, {"D09", 3}}, "atotal09", "1.5"},
        {"fpro",
         {{"Orden", 1},
          {"Base1", 100},
          {"Cuotai1", 21},
          {"Cuotar1", 5.2},
          {"Baseexe", 10},
          {"Retencion", 15}},
         "totalfra",
         "121.2"},
        {"com", {{"Proveedor", 1}, {"Albaran", "X"}, {"Base2", 50}, {"Iva2", 10}}, "total", "55"},
        {"lcom",
         {{"Proveedor", 1}, {"Albaran", "X"}, {"Numlin", 1}, {"Cantidad", 4}, {"Precio", 10}, {"Dto", 12.5}},
         "importe",
         "35"},
        {"alb",
         {{"Serie", "A"},
          {"Albaran", 1},
          {"Cliente", "1"},
          {"Base0", 3},
          {"Base1", 100},
          {"Iva1", 21},
          {"Re1", 5.2}},
         "total",
         "124"},
        {"lalb",
         {{"Serie", "A"},
          {"Albaran", 1},
          {"Numlin", 1},
          {"Cantidad", 3},
          {"Precio", 10},
          {"Dto", 15},
          {"Pcoste", 6.125}},
         "impcoste",
         "18.38"},
        {"dcli",
         {{"Serie", "A"},
          {"Factura", 1},
          {"Base1", 200},
          {"Anticipo", 50},
          {"Icobro1", 100},
          {"Icobro2", 30}},
         "pendiente",
         "20"},
        {"ldcli",
         {{"Serie", "A"}, {"Albaran", 1}, {"Numlin", 1}, {"Cantidad", 3}, {"Precio", 10}, {"Dto", 15}},
         "pneto",
         "8.5"},
    };
    for (const CasoDocumento &caso : casos) {
        engine::Table &table = dataset(caso.dataset);
        // Rows stay in place from one case to the next, and the field is read from the row just
        // added.
        add(table, caso.valores);
        EXPECT_EQ(table.field(caso.campo).value().toString(), caso.esperado)
            << caso.dataset << "." << caso.campo;
    }
}

} // namespace
