// The cash desk's peseta-euro converter: the conversions at 166,386 pesetas to the euro, halves to
// even, and its window, opened by its class name at the top left corner of the screen.

#include "framework/key_conventions.h"
#include "framework/window_registry.h"
#include "receipts/conversor_pesetas.h"
#include "receipts/ui/feuro.h"
#include "receipts/ui/registro_cobros.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QLineEdit>
#include <QScreen>

namespace {

using namespace conversor_pesetas;

TEST(ConversorPesetas, ConvertsAtTheFixedRateHalvesToEven) {
    const struct {
        const char* texto;
        double pesetas; // the text read as euros
        double euros;   // the text read as pesetas
    } casos[] = {
        {"1", 166, 0.01},
        {"1000", 166386, 6.01},
        {"1.000", 166386, 6.01},    // thousands as the edits show them
        {"6,01", 1000, 0.04},       // 999,98... pesetas
        {"0,5", 83, 0},             // 83,193 pesetas
        {"-10", -1664, -0.06},      // 1.663,86 pesetas
        {"0,25", 42, 0},            // 41,5965 pesetas
        {"83,193", 13842, 0.5},     // half a euro
        {"", 0, 0},                 // an empty edit is 0
        {"abc", 0, 0},              // what cannot be read converts to 0
        {"12x", 0, 0},
        {"6.01", 0, 0},             // a point only separates thousands
        {"1,", 166, 0.01},          // on the way to typing decimals
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(aPesetas(QString::fromUtf8(c.texto)), c.pesetas) << c.texto;
        EXPECT_DOUBLE_EQ(aEuros(QString::fromUtf8(c.texto)), c.euros) << c.texto;
    }
}

TEST(ConversorPesetas, RoundsExactHalvesToTheEvenNeighbour) {
    EXPECT_DOUBLE_EQ(aPesetas(0.5 / kPesetasPorEuro), 0);
    EXPECT_DOUBLE_EQ(aPesetas(2.5 / kPesetasPorEuro), 2);
    EXPECT_DOUBLE_EQ(aEuros(0.83193), 0);    // half a cent
    EXPECT_DOUBLE_EQ(aEuros(2.49579), 0.02); // a cent and a half
    EXPECT_DOUBLE_EQ(aEuros(4.15965), 0.02); // two and a half
}

TEST(ConversorPesetas, TheChangeAddsBothDeliveriesLessTheAmount) {
    const struct {
        const char* aCobrar;
        const char* euros;
        const char* pesetas;
        double cambio;
    } casos[] = {
        {"10", "0", "2000", 2.02},
        {"10", "", "2.000", 2.02},
        {"10", "5", "0", -5},     // delivered less than the amount
        {"10", "5", "1000", 1.01}, // 6,01 + 5 - 10
        {"10", "20", "", 10},
        {"abc", "20", "0", 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(cambio(QString::fromUtf8(c.aCobrar), QString::fromUtf8(c.euros), QString::fromUtf8(c.pesetas)),
                         c.cambio)
            << c.aCobrar << " / " << c.euros << " / " << c.pesetas;
}

class VentanaConversor : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        KeyConventions::install();
        conversor = std::make_unique<Tfeuro>();
    }

    // Shows the converter active, as F1 leaves it in front of the user.
    Tfeuro& muestra() {
        muestraActiva(*conversor);
        return *conversor;
    }

    std::unique_ptr<Tfeuro> conversor;
};

TEST_F(VentanaConversor, EachAmountTypedShowsTheOtherAndTheChange) {
    Tfeuro& ventana = muestra();
    EXPECT_TRUE(ventana.e->hasFocus()); // it opens on the amount in euros
    QTest::keyClicks(ventana.e, "1");
    EXPECT_EQ(ventana.p->text(), "166");
    EXPECT_EQ(ventana.e->text(), "1"); // the edit written back did not write this one again

    tecleaYSale(ventana.p, "1000");
    EXPECT_EQ(ventana.e->text(), "6,01");
    EXPECT_EQ(ventana.p->text(), "1.000"); // once left, in its format

    tecleaYSale(ventana.e, "10");
    EXPECT_EQ(ventana.p->text(), "1.664");
    tecleaYSale(ventana.p1, "2000");
    tecleaYSale(ventana.e1, "0");
    EXPECT_EQ(ventana.e2->text(), "2,02");
    tecleaYSale(ventana.e1, "5");
    EXPECT_EQ(ventana.e2->text(), "7,02");
}

TEST_F(VentanaConversor, TheChangeFollowsAnAmountTypedAfterWhatWasDelivered) {
    Tfeuro& ventana = muestra();
    tecleaYSale(ventana.e1, "20");
    EXPECT_EQ(ventana.e2->text(), "20,00");
    tecleaYSale(ventana.e, "12,5");
    EXPECT_EQ(ventana.e2->text(), "7,50");
    tecleaYSale(ventana.p, "1000");
    EXPECT_EQ(ventana.e2->text(), "13,99");
}

TEST_F(VentanaConversor, TheKeypadDecimalKeyTypesTheComma) {
    Tfeuro& ventana = muestra();
    QTest::keyClicks(ventana.e, "2");
    QTest::keyClick(ventana.e, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(ventana.e, "5");
    EXPECT_EQ(ventana.e->text(), "2,5");
    EXPECT_EQ(ventana.p->text(), "416");
}

TEST_F(VentanaConversor, EurosTakeAtMostTwoDecimals) {
    Tfeuro& ventana = muestra();
    QTest::keyClicks(ventana.e, "6,015");
    EXPECT_EQ(ventana.e->text(), "6,01");
    EXPECT_EQ(ventana.p->text(), "1.000");
    tecleaYSale(ventana.e1, "7,125");
    EXPECT_EQ(ventana.e1->text(), "7,12");
    EXPECT_EQ(ventana.e2->text(), "1,11");
}

TEST(RegistroConversor, OpensModallyByItsClassNameAtTheTopLeftCorner) {
    guiApplication();
    registraVentanasCobros();
    std::unique_ptr<QTimer> driver;
    QPoint posicion(-1, -1);
    QString titulo;
    alAbrirseModal(driver, [&](QWidget* modal) {
        posicion = modal->pos();
        titulo = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_TRUE(ventanas::abre(QStringLiteral("Tfeuro")));
    EXPECT_EQ(titulo, "Conversor Pts <-> Euros");
    EXPECT_EQ(posicion, QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    ventanas::olvidaTodas();
}

} // namespace
