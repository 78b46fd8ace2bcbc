// The rules of the purchase and expense register apart from its windows: the VAT and surcharge
// amounts of a bracket read back with the dataset's own totals, and the numbers of new entries.

#include "backoffice/registro_compras.h"
#include "data/calc_rules.h"
#include "support/course_fixture.h"

namespace {

// Puts purchases into the fpro dataset of the course, has registro_compras work out their bracket
// amounts, and compares these and the dataset's totals with figures worked by hand. SetUp
// registers the calculation rules on top of the course that CourseFixture prepares. The second
// test follows the number proposed for a new entry as rows are added and deleted.
class RegistroCompras : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        registerCalcRules();
    }
    static engine::Table& fpro() { return dm1()->dataset("fpro"); }
};

struct Tramos {
    const char* caso;
    std::vector<std::pair<QString, QVariant>> datos; // typed fields
    std::vector<std::pair<QString, double>> esperado; // amounts worked out and totals
};

TEST_F(RegistroCompras, BracketAmountsAndTheTotalsOfTheDataset) {
    const Tramos casos[] = {
        {"base 100 al 21 con recargo 5,2",
         {{"Base1", 100.0}, {"Iva1", 21.0}, {"Re1", 5.2}},
         {{"Cuotai1", 21.00}, {"Cuotar1", 5.20}, {"totb", 100}, {"toti", 21}, {"totr", 5.2}, {"totalfra", 126.2}}},
        {"base 33,33 al 10",
         {{"Base1", 33.33}, {"Iva1", 10.0}, {"Re1", 0.0}},
         {{"Cuotai1", 3.33}, {"Cuotar1", 0}, {"totalfra", 36.66}}},
        {"retención del 15 sobre 200 de bases",
         {{"Base1", 150.0}, {"Iva1", 21.0}, {"Base2", 50.0}, {"Iva2", 10.0}, {"Re2", 1.4}, {"Baseexe", 20.0},
          {"Retencion", 15.0}},
         {{"Cuotai1", 31.5}, {"Cuotai2", 5}, {"Cuotar2", 0.7}, {"totb", 200}, {"toti", 36.5}, {"totr", 0.7},
          {"iretencion", 30}, {"totalfra", 200 + 20 + 36.5 + 0.7 - 30}}},
        {"base o tipo vacíos",
         {{"Iva1", 21.0}, {"Re1", 5.2}, {"Base2", 80.0}},
         {{"Cuotai1", 0}, {"Cuotar1", 0}, {"Cuotai2", 0}, {"Cuotar2", 0}, {"totalfra", 80}}},
    };
    double orden = 0;
    for (const Tramos& caso : casos) {
        SCOPED_TRACE(caso.caso);
        fpro().append();
        // Goes up before use, so the cases get 1 to 4 and locate() below finds the row of the
        // current case.
        fpro().field("Orden").setValue(++orden);
        for (const auto& [campo, valor] : caso.datos)
            fpro().field(campo).setValue(valor);
        // All three brackets are worked out whatever the case fills: Base2 of 80 without Iva2 must
        // give an amount of 0 and a total of 80.
        for (int tramo = 1; tramo <= 3; ++tramo)
            registro_compras::calculaCuotas(fpro(), tramo);
        fpro().post();
        // Opened after post(), so it reads the stored row and not the values held by fpro().
        engine::Table leida(kAliasCurso, "FRAPROV.db");
        leida.open();
        ASSERT_TRUE(leida.locate("Orden", orden));
        for (const auto& [campo, valor] : caso.esperado)
            EXPECT_DOUBLE_EQ(fpro().field(campo).asFloat(), valor) << campo.toStdString();
        EXPECT_DOUBLE_EQ(leida.field("Cuotai1").asFloat(), fpro().field("Cuotai1").asFloat());
    }
}

TEST_F(RegistroCompras, ANewEntryIsTheLastNumberPlusOne) {
    engine::Database& curso = session.database(kAliasCurso);
    EXPECT_EQ(registro_compras::siguienteOrden(curso), 1);
    add(fpro(), {{"Orden", 1}});
    add(fpro(), {{"Orden", 4}});
    EXPECT_EQ(registro_compras::siguienteOrden(curso), 5);
    fpro().last();
    fpro().deleteRecord();
    // With 4 deleted the last number left is 1, so 2 follows: a deleted last number leaves no
    // trace.
    EXPECT_EQ(registro_compras::siguienteOrden(curso), 2);
}

} // namespace
