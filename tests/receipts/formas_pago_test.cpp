// What sets the payment methods apart: a new method adds to the cash book, the kind of deferral
// decides which fields can be typed, and the code order searches numbers.

#include "cobros_fixture.h"
#include "framework/db_check_box.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "receipts/ui/brwfpag.h"
#include "receipts/ui/dlgfpago.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Works the payment-method list and its modal form with real clicks and keys, then checks the
// widgets and the stored row. The list is opened once per test, and the form is reached through
// the list's own commands, with a callback that runs while the form is on screen. The names below
// are in alphabetical order because they are compared with a sorted list of the enabled fields.
const QStringList kPorcentajes = {"Diasapla1",   "Diasapla2",   "Diasapla3",   "Diasapla4",   "Diasapla5",
                                  "Porcenapla1", "Porcenapla2", "Porcenapla3", "Porcenapla4", "Porcenapla5"};

class FormasDePago : public CobrosFixture {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        abrirbrowse<Tbrwfpag>();
        lista = openers_detail::abierta<Tbrwfpag>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the list
        // without checking it again.
        ASSERT_NE(lista, nullptr);
    }

    void conFicha(QAction* comando, std::function<void(Tdlgfpago&)> rellena) {
        bool vista = false;
        // Registered before the command is pressed, because a modal form holds up the caller until
        // it closes. The flag is captured by reference and outlives the call.
        alAbrirseModal([&vista, rellena](QWidget* modal) {
            auto* ficha = qobject_cast<Tdlgfpago*>(modal);
            ASSERT_NE(ficha, nullptr);
            vista = true;
            EXPECT_EQ(ficha->windowTitle(), "Formas de pago");
            rellena(*ficha);
            // A callback that did not accept the form leaves it open, and pulsa would not return;
            // cancelling also drops the row being typed.
            if (ficha->isVisible())
                ficha->cancelar()->click();
        });
        pulsa(lista, comando);
        // Without this, a command that opened no form would pass, as none of the callback's checks
        // would have run.
        EXPECT_TRUE(vista);
    }

    // The deferral fields that can be typed, in name order.
    static QStringList activos(const Tdlgfpago& ficha) {
        QStringList campos;
        for (auto it = ficha.aplazamiento.cbegin(); it != ficha.aplazamiento.cend(); ++it)
            if (it.value()->isEnabled())
                campos << it.key();
        campos.sort();
        return campos;
    }

    Tbrwfpag* lista = nullptr;
};

TEST_F(FormasDePago, ANewMethodStartsAddingToTheCashBook) {
    conFicha(lista->nuevo, [](Tdlgfpago& ficha) {
        EXPECT_TRUE(ficha.caja->isChecked());
        QTest::keyClicks(ficha.codigo, "20");
        QTest::keyClicks(ficha.nombre, "TRANSFERENCIA");
        ficha.aceptar()->click();
        EXPECT_FALSE(ficha.isVisible());
    });
    ASSERT_TRUE(lista->table()->findKey({20}));
    EXPECT_EQ(lista->table()->field("Caja").asString(), "S");
}

TEST_F(FormasDePago, ChoosingAKindOfDeferralEnablesOnlyItsFields) {
    const struct {
        QString tipo;
        QStringList campos;
    } clases[] = {
        {"F", {"Dias", "Importefijo"}},
        {"P", kPorcentajes},
        {"Z", {"Dias", "Plazos"}},
    };
    conFicha(lista->nuevo, [&clases](Tdlgfpago& ficha) {
        EXPECT_EQ(activos(ficha), QStringList{}); // a new row has no kind yet
        for (int i = 0; i < 3; ++i) {
            // The radio buttons are taken by position, so the table above must keep their order:
            // F, P, Z. All three are chosen in the same form, which also shows fields being
            // switched off again: Dias is on for F, off for P and on for Z.
            QTest::mouseClick(ficha.tipo->button(i), Qt::LeftButton);
            EXPECT_EQ(ficha.tipo->field()->asString(), clases[i].tipo);
            EXPECT_EQ(activos(ficha), clases[i].campos) << clases[i].tipo.toStdString();
        }
    });
}

TEST_F(FormasDePago, AnExistingMethodOpensWithTheFieldsOfItsStoredKind) {
    ASSERT_TRUE(lista->table()->findKey({15}));
    conFicha(lista->editar, [](Tdlgfpago& ficha) {
        // Button 2 is kind Z, so the fields must follow the stored value with no click.
        EXPECT_TRUE(ficha.tipo->button(2)->isChecked());
        EXPECT_EQ(activos(ficha), QStringList({"Dias", "Plazos"}));
        EXPECT_EQ(ficha.aplazamiento["Plazos"]->text(), "3");
    });
}

TEST_F(FormasDePago, TheCodeOrderSearchesTheNumberTypedAndZeroForAnythingElse) {
    const struct {
        const char* tecleado;
        int codigo;
    } busquedas[] = {{"10", 10}, {"11", 15}, {"X", 5}};
    // Code 10 is found as typed, 11 is not on file and lands on the next one, 15, and X counts as
    // 0 and lands on the lowest, 5.
    for (const auto& busqueda : busquedas) {
        lista->table()->last();
        // Without clearing, the second search would type 11 after the 10 and look for 1011.
        lista->clave->clear();
        QTest::keyClicks(lista->clave, busqueda.tecleado);
        EXPECT_EQ(lista->table()->field("Codigo").asInteger(), busqueda.codigo) << busqueda.tecleado;
    }
}

TEST_F(FormasDePago, TheNameOrderSearchesTheText) {
    QTest::keyClick(lista, Qt::Key_F5);
    EXPECT_EQ(lista->indice->currentText(), "Nombre");
    EXPECT_EQ(lista->table()->indexName(), "nom");
    // Typed in lower case, it still has to reach TALON.
    QTest::keyClicks(lista->clave, "ta");
    EXPECT_EQ(lista->table()->field("Nombre").asString(), "TALON");
}

} // namespace
