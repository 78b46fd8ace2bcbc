// The rows of the purchase register's listings: which invoices a range gives, in which order, and
// what each row carries.

#include "backoffice/listados_facturas_proveedor.h"
#include "data/calc_rules.h"
#include "facturas_proveedor_fixture.h"

namespace {

class FilasListado : public FacturasProveedorFixture {
protected:
    void SetUp() override {
        FacturasProveedorFixture::SetUp();
        registerCalcRules();
    }

    // Walks the query from its first row and gives the invoice numbers as read, so one list
    // comparison checks both which rows came and their order. An empty query gives an empty list.
    static QStringList facturas(engine::Query& filas) {
        QStringList out;
        for (filas.first(); !filas.eof(); filas.next())
            out << filas.field("FACTURA").asString();
        return out;
    }
};

TEST_F(FilasListado, ARangeGivesItsInvoicesInTheOrderOfTheListing) {
    struct Caso {
        const char* nombre;
        ListadoFacturas listado;
        // Filled in this order: first date, last date, first code, last code, grouped or not. The
        // codes are suppliers or groups, depending on listado.
        FiltroListadoFacturas filtro;
        QStringList esperadas;
    };
    const QDate enero(2024, 1, 1), diciembre(2024, 12, 31);
    // Three invoices show the order: F-101 (supplier 3, 10 January), L-7 (supplier 5, 20 January)
    // and F-102 (supplier 3, 5 February). By date L-7 falls between the other two; grouped, both
    // of supplier 3 come first. L-6 is dated before 2024 and F-999 after it, so they test the open
    // bounds. An inverted range such as 7 to 3 gives no rows and is not swapped.
    const Caso casos[] = {
        {"by date", ListadoFacturas::PorProveedor, {enero, diciembre, 1, 9, false}, {"F-101", "L-7", "F-102", "R-1"}},
        {"by supplier, then date", ListadoFacturas::PorProveedor, {enero, diciembre, 1, 9, true},
         {"F-101", "F-102", "L-7", "R-1"}},
        {"suppliers 3 to 5", ListadoFacturas::PorProveedor, {enero, diciembre, 3, 5, false}, {"F-101", "L-7", "F-102"}},
        {"no first date: from the earliest", ListadoFacturas::PorProveedor, {{}, {2024, 1, 31}, 1, 9, false},
         {"L-6", "F-101", "L-7"}},
        {"no last date: no upper bound", ListadoFacturas::PorProveedor, {{2024, 2, 1}, {}, 1, 9, false},
         {"F-102", "R-1", "F-999"}},
        {"suppliers 7 to 3", ListadoFacturas::PorProveedor, {{}, {}, 7, 3, false}, {}},
        {"groups 3 to 5 by date", ListadoFacturas::PorGrupo, {enero, diciembre, 3, 5, false}, {"F-101", "L-7", "F-102"}},
        {"groups 3 to 5 by group", ListadoFacturas::PorGrupo, {enero, diciembre, 3, 5, true}, {"F-101", "F-102", "L-7"}},
        {"group 1", ListadoFacturas::PorGrupo, {{}, {}, 1, 1, false}, {"R-1"}},
    };
    for (const Caso& caso : casos) {
        FilasListadoFacturas filas(curso(), caso.listado);
        filas.abre(caso.filtro);
        EXPECT_EQ(facturas(filas.filas()), caso.esperadas) << caso.nombre;
    }
}

TEST_F(FilasListado, TheQueryKeepsItsTextWithTheOrderOneOfTwoLines) {
    // The four texts share these three lines. The listing changes the column of the code bounds,
    // and grouping puts that column ahead of fecha in the order. The comparison is exact, line
    // breaks and missing spaces included.
    const QString comun = "select * from fraprov\nwhere fecha >=:fecha1\nand fecha <=:fecha2\n";
    EXPECT_EQ(sqlListadoFacturas(ListadoFacturas::PorProveedor, false),
              comun + "and proveedor>=:cli1\nand proveedor<=:cli2\norder by fecha");
    EXPECT_EQ(sqlListadoFacturas(ListadoFacturas::PorProveedor, true),
              comun + "and proveedor>=:cli1\nand proveedor<=:cli2\norder by proveedor,fecha");
    EXPECT_EQ(sqlListadoFacturas(ListadoFacturas::PorGrupo, false), comun + "and grupo>=:cli1\nand grupo<=:cli2\norder by fecha");
    EXPECT_EQ(sqlListadoFacturas(ListadoFacturas::PorGrupo, true),
              comun + "and grupo>=:cli1\nand grupo<=:cli2\norder by grupo,fecha");
}

TEST_F(FilasListado, EachRowTotalsAsTheRegisterAndNamesItsSupplierAsTheSuppliersSayNow) {
    engine::Table& pro = dm1()->dataset("pro");
    // Supplier 5 is renamed after its invoices were written, so the name stored in the invoice and
    // the one in the suppliers table now differ.
    ASSERT_TRUE(pro.locate("CODIGO", 5));
    pro.edit();
    pro.field("NOMBRE").setValue("LIBRERIA LUNA");
    pro.post();

    FilasListadoFacturas filas(curso(), ListadoFacturas::PorProveedor);
    filas.abre({{}, {}, 1, 9, false});
    engine::Table& fpro = dm1()->dataset("fpro");
    fpro.refresh(); // the fixture wrote the register through a table of its own
    int leidas = 0;
    for (filas.filas().first(); !filas.filas().eof(); filas.filas().next(), ++leidas) {
        engine::Query& fila = filas.filas();
        const QString factura = fila.field("FACTURA").asString();
        ASSERT_TRUE(fpro.locate("FACTURA", factura)) << factura.toStdString();
        for (const QString& campo : camposTotalesFacturaProveedor())
            EXPECT_DOUBLE_EQ(fila.field(campo).asFloat(), fpro.field(campo).asFloat())
                << factura.toStdString() << " " << campo.toStdString();
        EXPECT_EQ(fila.field("nomproveedor").asString(), pro.lookup({"CODIGO"}, {fila.field("PROVEEDOR").value()}, "NOMBRE").toString());
    }
    // Guards against a loop that ran over too few rows: the open range has to reach all six
    // invoices.
    EXPECT_EQ(leidas, 6);
    ASSERT_TRUE(filas.filas().locate("FACTURA", "L-7"));
    // The withholding is subtracted: 200.00 base + 42.00 tax - 30.00 = 212.00.
    EXPECT_DOUBLE_EQ(filas.filas().field("iretencion").asFloat(), 30.0);
    EXPECT_DOUBLE_EQ(filas.filas().field("totalfra").asFloat(), 212.0);
    EXPECT_EQ(filas.filas().field("nomproveedor").asString(), "LIBRERIA LUNA");
    EXPECT_EQ(filas.filas().field("Nompro").asString(), "LIBROS LUNA");
}

TEST_F(FilasListado, TheFirstAndLastCodesOfSuppliersAndGroups) {
    EXPECT_EQ(codigosExtremos(curso(), ListadoFacturas::PorProveedor), std::optional(std::pair{3.0, 7.0}));
    EXPECT_EQ(codigosExtremos(curso(), ListadoFacturas::PorGrupo), std::optional(std::pair{1.0, 5.0}));
    dm1()->dataset("congi").first();
    // Deletes until no group is left, since an empty table is expected to give nullopt and not a
    // pair of zeros.
    while (!dm1()->dataset("congi").isEmpty())
        dm1()->dataset("congi").deleteRecord();
    EXPECT_EQ(codigosExtremos(curso(), ListadoFacturas::PorGrupo), std::nullopt);
}

} // namespace
