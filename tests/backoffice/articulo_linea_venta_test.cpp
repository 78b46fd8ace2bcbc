// What a sale line takes from the article typed: found by reference or else by bar code, and the
// warning of a stocked article left below zero.

#include "articulos_fixture.h"
#include "backoffice/articulo_linea_venta.h"

namespace {

class ArticuloDeLinea : public ArticulosFixture {
protected:
    void SetUp() override {
        ArticulosFixture::SetUp();
        barras("L2", "8412345678905");
        barras("C1", "abc123");
        ASSERT_TRUE(art().findKey({"C1"}));
        art().edit();
        art().field("Cstock").setValue("N");
        art().post();
    }
    static void barras(const QString& ref, const QString& codigo) {
        ASSERT_TRUE(art().findKey({ref}));
        art().edit();
        art().field("Barras").setValue(codigo);
        art().post();
    }
    static constexpr std::array<double, 3> kTipos{21, 10, 4};
};

TEST_F(ArticuloDeLinea, AReferenceOrElseABarCodeAsTypedGivesTheArticle) {
    struct Caso {
        const char* texto;
        const char* ref; // none when nullptr
    };
    const Caso casos[] = {
        {"L1", "L1"},          {" M1 ", "M1"},   {"8412345678905", "L2"}, {"abc123", "C1"},
        {"ABC123", nullptr}, // a bar code is the one typed, letter by letter
        {"841234567890", nullptr}, {"X9", nullptr}, {"", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<ArticuloLineaVenta> a = articuloLineaVenta(curso(), c.texto, "1", kTipos);
        ASSERT_EQ(a.has_value(), c.ref != nullptr);
        if (a)
            EXPECT_EQ(a->ref, c.ref);
    }
    const std::optional<ArticuloLineaVenta> libro = articuloLineaVenta(curso(), "8412345678905", "1", kTipos);
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->nombre, "INGLES: LIBRO DEL ALUMNO");
    EXPECT_EQ(libro->precio, 18);
    EXPECT_EQ(libro->iva, 4);
}

TEST_F(ArticuloDeLinea, OnlyAStockedArticleLeftBelowZeroIsShort) {
    struct Caso {
        const char* ref;
        double cantidad;
        const char* refAnterior;
        double cantidadAnterior;
        bool falta;
    };
    const Caso casos[] = {
        {"L1", 5, "", 0, false}, {"L1", 6, "", 0, true},
        {"L1", 6, "L1", 1, false}, // the units the line took are in stock again
        {"L1", 6, "M1", 1, true},  {" L1 ", 6, "", 0, true},
        {"C1", 50, "", 0, false},  // not stocked
        {"X9", 1, "", 0, false},   {"", 1, "", 0, false}, {"L2", 0, "", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.ref).arg(c.cantidad).toStdString());
        EXPECT_EQ(stockInsuficiente(curso(), c.ref, c.cantidad, c.refAnterior, c.cantidadAnterior), c.falta);
    }
}

} // namespace
