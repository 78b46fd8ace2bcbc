// The payment methods and the ledger accounts behave alike: their record dialogs refuse a code
// the table cannot have and a code that already exists (keeping the dialog open), a pick gives
// the chosen code, and deleting needs the right "B".

#include "cobros_fixture.h"
#include "framework/db_edit.h"
#include "receipts/ui/brwcuent.h"
#include "receipts/ui/brwfpag.h"
#include "framework/ficha_maestra.h"

#include <QPushButton>

namespace {

// One row for each table under test. The tests are written once and run for both rows, so anything
// that differs between payment methods and accounts (file, field names, messages, sample codes)
// belongs here and not in a test body. The codes are kept as text because the tests type them as
// keystrokes.
struct Maestro {
    const char* nombre;
    QString fichero;
    QString campoCodigo;
    QString campoNombre;
    QString opcion;
    // False opens the list for upkeep, as SetUp does. True opens it as a modal picker, so that
    // call comes back only once the picker has closed.
    std::function<void(bool)> abre;
    QString codigoNoValido;  // typed in a new row's code
    QString mensajeCodigo;
    QString codigoExistente;
    QString mensajeDuplicado;
    QString codigoElegido;   // a row to pick, as the selection variable shows it
    // A function rather than a value, so the session is read after the pick. Both variants give
    // text, which lets the numeric payment method be compared with codigoElegido.
    std::function<QString()> seleccion;
};

// GoogleTest finds this by its name when it prints a parameter. Without it a failure would show
// the struct as raw bytes.
void PrintTo(const Maestro& maestro, std::ostream* out) { *out << maestro.nombre; }

// The refused codes differ by kind: 0 for the numeric code, blanks alone for the text one. The
// messages are compared letter by letter, so "Codigo" without its accent in the first row must
// match the dialog's text.
const Maestro kMaestros[] = {
    {"FormasDePago", "fpago.DB", "Codigo", "Nombre", "Formas de pago", [](bool elige) { abrirbrowse<Tbrwfpag>(elige); },
     "0", "Codigo no válido", "10", "Error en la tabla FPAGO\nCódigo ya existe", "15",
     [] { return QString::number(sesion().formapagoseleccionada); }},
    {"Cuentas", "cuentas.DB", "CODIGO", "NOMBRE", "Cuentas contables", [](bool elige) { abrirbrowse<Tbrwcuent>(elige); },
     "   ", "Código no válido", "5700000", "Error en la tabla CUENTAS\nCódigo ya existe", "5720001",
     [] { return sesion().cuentaseleccionada; }},
};

class Maestros : public CobrosFixture, public testing::WithParamInterface<Maestro> {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        GetParam().abre(false);
        ventana = abierta();
        // A fatal failure in SetUp skips the test body, so the tests can use `ventana` without
        // checking it again.
        ASSERT_NE(ventana, nullptr);
        // Taken before a test touches the table; the tests that must leave the codes alone compare
        // with it.
        antes = codigos();
    }
    QStringList codigos() const { return columna(GetParam().fichero, GetParam().campoCodigo); }

    // Opens the record dialog with `comando` and runs `rellena` on it; a dialog still open
    // afterwards is cancelled.
    void conFicha(QAction* comando, std::function<void(FichaMaestra&)> rellena) {
        bool vista = false;
        // Registered before the command is pressed, because the dialog is modal and holds up
        // `pulsa` until it closes.
        alAbrirseModal([&vista, rellena](QWidget* modal) {
            auto* ficha = qobject_cast<FichaMaestra*>(modal);
            ASSERT_NE(ficha, nullptr);
            vista = true;
            rellena(*ficha);
            // A dialog left open would keep `pulsa` from returning. An ASSERT that fails in
            // `rellena` leaves only `rellena`, so this still runs.
            if (ficha->isVisible())
                ficha->cancelar()->click();
        });
        pulsa(ventana, comando);
        // If no record dialog opened, none of the checks in `rellena` ran; without this line the
        // test would pass all the same.
        EXPECT_TRUE(vista);
    }

    Twndbrowers* ventana = nullptr;
    QStringList antes;
};

TEST_P(Maestros, ACodeTheTableCannotHaveIsRefusedOnLeavingItAndOnOk) {
    conFicha(ventana->nuevo, [this](FichaMaestra& ficha) {
        ASSERT_EQ(QApplication::focusWidget(), ficha.codigo);
        QTest::keyClicks(ficha.codigo, GetParam().codigoNoValido);
        QTest::keyClick(ficha.codigo, Qt::Key_Tab);
        QApplication::processEvents();
        // The texts pile up over the whole test: one here after Tab, two after OK below.
        EXPECT_EQ(textos(), QStringList{GetParam().mensajeCodigo});
        EXPECT_EQ(QApplication::focusWidget(), ficha.codigo);

        QTest::keyClicks(ficha.nombre, "SIN CODIGO");
        // click() does not move the focus, so the second message comes from OK itself and not from
        // leaving a field.
        ficha.aceptar()->click();
        EXPECT_TRUE(ficha.isVisible());
        EXPECT_EQ(textos(), QStringList({GetParam().mensajeCodigo, GetParam().mensajeCodigo}));
    });
    EXPECT_EQ(codigos(), antes);
}

TEST_P(Maestros, LeavingTheCodeForCancelChecksNothing) {
    conFicha(ventana->nuevo, [](FichaMaestra& ficha) {
        QTest::keyClicks(ficha.codigo, GetParam().codigoNoValido);
        // A mouse click can take the focus from the code field, as a user's click would. click()
        // would press the button without that, and leaving the code would go untested.
        QTest::mouseClick(ficha.cancelar(), Qt::LeftButton);
        EXPECT_FALSE(ficha.isVisible());
    });
    EXPECT_FALSE(textos().contains(GetParam().mensajeCodigo));
    EXPECT_EQ(codigos(), antes);
}

TEST_P(Maestros, ADuplicateCodeIsRefusedAndTheDialogStaysOpenOnTheCode) {
    conFicha(ventana->nuevo, [this](FichaMaestra& ficha) {
        QTest::keyClicks(ficha.codigo, GetParam().codigoExistente);
        QTest::keyClick(ficha.codigo, Qt::Key_Tab);
        ficha.nombre->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(ficha.nombre, "REPETIDA");
        ficha.aceptar()->click();
        EXPECT_TRUE(ficha.isVisible());
        // Just one message over both steps: Tab accepts a code that exists, since it is well
        // formed, and OK is what refuses it.
        EXPECT_EQ(textos(), QStringList{GetParam().mensajeDuplicado});
        EXPECT_EQ(QApplication::focusWidget(), ficha.codigo);
    });
    EXPECT_EQ(codigos(), antes);
}

TEST_P(Maestros, AnExistingRowKeepsItsCodeAndOpensOnTheName) {
    // The edit command works on the list's current row, so the cursor has to be on it first.
    ASSERT_TRUE(ventana->table()->locate(GetParam().campoCodigo, GetParam().codigoExistente));
    conFicha(ventana->editar, [](FichaMaestra& ficha) {
        EXPECT_FALSE(ficha.codigo->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), ficha.nombre);
        // Selects the old name so that the typing replaces it instead of adding to it.
        ficha.nombre->selectAll();
        QTest::keyClicks(ficha.nombre, "CAMBIADA");
        ficha.aceptar()->click();
        EXPECT_FALSE(ficha.isVisible());
    });
    EXPECT_EQ(codigos(), antes);
    EXPECT_EQ(ventana->table()->field(GetParam().campoNombre).asString(), "CAMBIADA");
}

TEST_P(Maestros, PickingARowGivesItsCode) {
    alAbrirseModal([](QWidget* modal) {
        // The picker is a dialog with the list inside it, so the list is looked up among the
        // modal's children.
        auto* lista = modal->findChild<Twndbrowers*>();
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(lista->table()->locate(GetParam().campoCodigo, GetParam().codigoElegido));
        QTest::keyClick(lista->DBGrid1, Qt::Key_Return);
    });
    GetParam().abre(true);
    EXPECT_EQ(GetParam().seleccion(), GetParam().codigoElegido);
    QApplication::processEvents();
    EXPECT_EQ(abierta(), nullptr); // the open list made way for the picker
}

TEST_P(Maestros, DeletingWithoutTheRightIsDeniedAndDeletesNothing) {
    grant(1, GetParam().opcion, "VMFI");
    // With a Yes waiting, a delete that skipped the rights check would go through and show up in
    // the codes below.
    user.service.queueAnswer(MessageButton::Yes); // would confirm the delete
    pulsa(ventana, ventana->borrar);
    EXPECT_EQ(textos(), QStringList{" Acceso denegado "});
    EXPECT_EQ(codigos(), antes);
}

// The name becomes the end of the test's name, as in
// Cobros/Maestros.PickingARowGivesItsCode/Cuentas, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cobros, Maestros, testing::ValuesIn(kMaestros),
                         [](const testing::TestParamInfo<Maestro>& info) { return std::string(info.param.nombre); });

} // namespace
