// The article rules: the net cost, deleting an article with its supplier prices, the supplier
// rows of an article never stored, and the free search by fragments of the description.

#include "articulos_fixture.h"
#include "backoffice/articulos.h"
#include "data/totales_documento.h"
#include "engine/query.h"
#include "support/fallo_provocado.h"

namespace {

using Articulos = ArticulosFixture;

// The discount is the price times the percentage, rounded to cents, and the cost is the price less
// that amount. The 0.05 row tells the order of the steps apart: 0.05 less 0.03 gives 0.02, while
// rounding 0.025 at the end would give 0.03. A negative price works alike: -10.00 less -1.00 is
// -9.00.
TEST(CosteNeto, TheDiscountIsRoundedToCentsBeforeItIsTakenOff) {
    struct Caso {
        double precio, dto, coste;
    };
    const Caso casos[] = {
        {10.00, 12.5, 8.75},
        {19.99, 5, 18.99}, // 0.9995 of discount rounds to 1.00
        {0.05, 50, 0.02},  // 0.025 rounds up to 0.03
        {10.00, 0, 10.00},
        {-10.00, 10, -9.00},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        EXPECT_DOUBLE_EQ(costeNeto(c.precio, c.dto), c.coste);
    }
}

TEST_F(Articulos, DeletingAnArticleTakesItsSupplierRowsAndNoOtherArticles) {
    proveedorArticulo("L1", 11, 1, 0, 1);
    borraArticulo(curso(), "L1");
    EXPECT_EQ(columna("ARTICULO.DB", "Ref"), (QStringList{"C1", "L2", "M1"}));
    EXPECT_EQ(filas("artprov", {"Ref", "Proveedor"}), QStringList{"M1 | 7"});
}

// Each table is made to fail in turn, so whichever one the delete handles first, one round fails
// after the other table's rows were already deleted, and they must come back. The fault is lifted
// before the next round, or both tables would fail at once.
TEST_F(Articulos, AFailingDeleteKeepsTheArticleAndAllItsSupplierRows) {
    proveedorArticulo("L1", 11, 1, 0, 1);
    const QStringList articulos = columna("ARTICULO.DB", "Ref");
    const QStringList proveedores = filas("artprov", {"Ref", "Proveedor"});
    for (const QString tabla : {"artprov", "ARTICULO"}) {
        SCOPED_TRACE(tabla.toStdString());
        haceFallar(curso(), tabla);
        EXPECT_THROW(borraArticulo(curso(), "L1"), engine::DbError);
        dejaDeFallar(curso(), tabla);
        EXPECT_EQ(columna("ARTICULO.DB", "Ref"), articulos);
        EXPECT_EQ(filas("artprov", {"Ref", "Proveedor"}), proveedores);
    }
}

// L1 still exists as an article, so its two rows stay; NUEVO has supplier rows but no article, so
// both of them go.
TEST_F(Articulos, TheSupplierRowsOfAReferenceGoOnlyWhenNoArticleHasIt) {
    proveedorArticulo("NUEVO", 7, 5, 0, 5);
    proveedorArticulo("NUEVO", 9, 6, 0, 6);
    borraProveedoresSinArticulo(curso(), "L1");
    borraProveedoresSinArticulo(curso(), "NUEVO");
    EXPECT_EQ(filas("artprov", {"Ref", "Proveedor"}), (QStringList{"L1 | 7", "L1 | 9", "M1 | 7"}));
}

class BusquedaArticulos : public ArticulosFixture {
protected:
    QStringList busca(const QString& uno, const QString& dos, bool soloStock) {
        engine::Query consulta(curso());
        preparaBusquedaArticulos(consulta, uno, dos, soloStock);
        consulta.open();
        QStringList refs;
        for (consulta.first(); !consulta.eof(); consulta.next())
            refs << consulta.field("ref").asString();
        // Sorted here so that the expected lists do not depend on the order in which the query
        // returns its rows.
        refs.sort();
        return refs;
    }
};

TEST_F(BusquedaArticulos, BothFragmentsInAnyOrderWithoutCaseOrAccents) {
    struct Caso {
        const char *uno, *dos;
        bool soloStock;
        QStringList refs;
    };
    // A percent sign acts as a wildcard, so "lib" with "%" also finds M1. A quote is searched as
    // plain text, which no description contains.
    const Caso casos[] = {
        {"lib", "ingl", false, {"L1", "L2"}},
        {"ingl", "lib", false, {"L1", "L2"}},
        {"ingles", "", false, {"C1", "L1", "L2"}}, // "INGLÉS" and "INGLES"
        {"INGLÉS", "", false, {"C1", "L1", "L2"}},
        {"matematicas", "", false, {"M1"}},
        {"lib", "ingl", true, {"L1"}}, // L2 has no stock
        {"lib", "%", false, {"L1", "L2", "M1"}},
        {"x' or '1'='1", "", false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uno) + " + " + c.dos);
        EXPECT_EQ(busca(QString::fromUtf8(c.uno), QString::fromUtf8(c.dos), c.soloStock), c.refs);
    }
}

TEST_F(BusquedaArticulos, TheStockLineIsTheOnlyPartOfTheTextThatChanges) {
    engine::Query consulta(curso());
    preparaBusquedaArticulos(consulta, "a'b", "c", true);
    const QStringList lineas = consulta.sql().split('\n');
    ASSERT_EQ(lineas.size(), 6);
    EXPECT_EQ(lineas[4], "and stock>0");
    EXPECT_FALSE(consulta.sql().contains("a'b"));
    preparaBusquedaArticulos(consulta, "a'b", "c", false);
    EXPECT_EQ(consulta.sql().split('\n')[4], "");
}

} // namespace
