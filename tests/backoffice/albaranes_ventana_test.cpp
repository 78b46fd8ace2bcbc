// The students' delivery notes' window: deleting a note with its stock, an invoiced note kept,
// printing without a template.

#include "backoffice/ui/brwalb.h"
#include "facturas_fixture.h"

#include <QAction>

namespace {

// Opens the delivery notes' window on three notes of series A and runs its delete and print
// commands, checking the messages, the tables and the stock of L1. SetUp writes the notes and one
// sale line first, refreshes the shared tables and only then opens the window, so that window and
// assertions start from the same rows. The second note carries an invoice number, and the third
// holds two units of L1.
class AlbaranesVentana : public FacturasFixture {
protected:
    void SetUp() override {
        FacturasFixture::SetUp();
        nota("7", "ANA GARCIA", {});
        nota("00012", "LUIS PEREZ", {{"Factura", 30}, {"Serief", "A"}, {"Marca", "F"}});
        nota("00012", "LUIS PEREZ", {});
        LineaVenta l;
        l.numlin = 1;
        l.ref = "L1";
        l.cantidad = 2;
        l.precio = 20;
        l.iva = 4;
        LineasVenta(curso(), DocumentoVenta::Albaran).grabaLinea("A", 3, std::nullopt, l);
        dm1()->dataset("alb").refresh();
        art().refresh();
        grant(1, Tbrwalb::tituloOpcion(), "VMFBI");
        sesion().opcionactual = Tbrwalb::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwalb"));
        w = abierta<Tbrwalb>();
        ASSERT_NE(w, nullptr);
    }
    static engine::Table& alb() { return dm1()->dataset("alb"); }
    Tbrwalb* w = nullptr;
};

// The sale line took 2 of the 5 units of L1, so the stock is 3 while note 3 exists and 5 once it
// is gone; its line must go with it.
TEST_F(AlbaranesVentana, TheLastNoteIsCurrentAndDeletingItGivesItsStockBack) {
    EXPECT_EQ(alb().field("Albaran").asFloat(), 3);
    ASSERT_TRUE(art().findKey({"L1"}));
    EXPECT_EQ(art().field("Stock").asFloat(), 3);
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(columna("CABALB.DB", "Albaran"), (QStringList{"1", "2"}));
    EXPECT_EQ(columna("LINALB.DB", "Ref"), QStringList{});
    ASSERT_TRUE(art().findKey({"L1"}));
    EXPECT_EQ(art().field("Stock").asFloat(), 5);
}

TEST_F(AlbaranesVentana, AnInvoicedNoteIsNotDeleted) {
    ASSERT_TRUE(alb().findKey({"A", 2}));
    w->borrar->trigger();
    EXPECT_EQ(user.textos(), QStringList{"Albaran ya está facturado"});
    EXPECT_EQ(columna("CABALB.DB", "Albaran"), (QStringList{"1", "2", "3"}));
}

TEST_F(AlbaranesVentana, WithoutANoteTemplateNothingIsPrinted) {
    w->imprimiralb->trigger();
    EXPECT_EQ(user.textos(), QStringList{"No hay plantilla definida"});
    EXPECT_EQ(alb().field("Albaran").asFloat(), 3);
}

} // namespace
