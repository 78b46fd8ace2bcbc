// The browsers of payment methods, ledger accounts and banks open by class name: in the work
// area for the main window's commands, and modally for a dialog that picks.

#include "cobros_fixture.h"

namespace {

// Runs the same two checks over a table of window classes: each one opens by its class name in the
// work area with its title, and opens as a modal picker. Both tests read the class from the
// meta-object of the live window, so a name registered for a different class fails.
struct VentanaRegistrada {
    const char* clase;
    const char* titulo;
};

void PrintTo(const VentanaRegistrada& ventana, std::ostream* out) { *out << ventana.clase; }

class RegistroCobros : public CobrosFixture, public testing::WithParamInterface<VentanaRegistrada> {};

TEST_P(RegistroCobros, OpensInTheWorkArea) {
    ASSERT_TRUE(ventanas::abre(GetParam().clase));
    Twndbrowers* ventana = abierta();
    ASSERT_NE(ventana, nullptr);
    EXPECT_STREQ(ventana->metaObject()->className(), GetParam().clase);
    EXPECT_EQ(ventana->windowTitle(), GetParam().titulo);
}

TEST_P(RegistroCobros, OpensModallyToPick) {
    QString abiertaParaElegir;
    // Set before abreSeleccion, which has the modal window open while it runs. Escape leaves the
    // picker without a choice. If no list is found, abiertaParaElegir stays empty and the last
    // comparison fails.
    alAbrirseModal([&abiertaParaElegir](QWidget* modal) {
        if (auto* lista = modal->findChild<Twndbrowers*>()) {
            abiertaParaElegir = QString::fromLatin1(lista->metaObject()->className());
            QTest::keyClick(lista->DBGrid1, Qt::Key_Escape);
        }
    });
    ASSERT_TRUE(ventanas::abreSeleccion(GetParam().clase));
    EXPECT_EQ(abiertaParaElegir, GetParam().clase);
}

// The class name becomes the suffix of the test name, so it has to be unique in this list and made
// only of characters a test name allows.
INSTANTIATE_TEST_SUITE_P(Cobros, RegistroCobros,
                         testing::Values(VentanaRegistrada{"Tbrwfpag", "Formas de pago"},
                                         VentanaRegistrada{"Tbrwcuent", "Cuentas"},
                                         VentanaRegistrada{"Tbrwbancb", "Entidades bancarias"}),
                         [](const testing::TestParamInfo<VentanaRegistrada>& info) { return std::string(info.param.clase); });

} // namespace
