// "Borrar recibos" driven as a user: the series, the range and "Proceder".

#include "borrado_fixture.h"
#include "framework/key_conventions.h"
#include "framework/window_registry.h"
#include "receipts/ui/dlgborrarrecibos.h"
#include "receipts/ui/registro_cobros.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the dialog that deletes a range of receipts through real clicks and keys, against the
// data of the fixture below it. The tests fill the two boxes, run the deletion by button or by
// Enter, and then look at the messages, the focus, whether the window closed and what is left in
// the tables. The last one opens it by name through the window registry.
class DlgBorrarRecibos : public BorradoFixture {
protected:
    void SetUp() override {
        // A widget needs the application to exist first, so this comes before the rest.
        guiApplication();
        KeyConventions::install();
        BorradoFixture::SetUp();
    }
};

TEST_F(DlgBorrarRecibos, SeAbreEnLaSerieAConElRangoVacio) {
    Tdlgborrarrecibos dialog;
    muestraActiva(dialog);

    EXPECT_EQ(dialog.windowTitle(), "Borrar recibos");
    EXPECT_TRUE(dialog.serieA->isChecked());
    EXPECT_FALSE(dialog.serieB->isChecked());
    EXPECT_EQ(dialog.Edit1->text(), "");
    EXPECT_EQ(dialog.Edit2->text(), "");
    EXPECT_EQ(dialog.Button1->text(), "Proceder");
}

TEST_F(DlgBorrarRecibos, UnNumeroQueNoLoEsNoBorraNadaYVuelveASuCasilla) {
    const QStringList antes = todo();
    Tdlgborrarrecibos dialog;
    muestraActiva(dialog);
    tecleaYSale(dialog.Edit1, "5");
    // The first box is valid and the second starts with a digit: reading "7a" as 7 would delete
    // receipts 5 to 7.
    tecleaYSale(dialog.Edit2, "7a");

    QTest::mouseClick(dialog.Button1, Qt::LeftButton);

    EXPECT_EQ(user.textos(), QStringList{"Número de recibo no válido"});
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit2);
}

TEST_F(DlgBorrarRecibos, ProcederConEnterBorraElRangoDeLaSerieElegidaYCierra) {
    Tdlgborrarrecibos dialog;
    muestraActiva(dialog);
    // Clicks near the left edge, on the round mark, because a radio button does not answer over
    // the empty space to the right of its text.
    QTest::mouseClick(dialog.serieB, Qt::LeftButton, {}, QPoint(4, dialog.serieB->height() / 2));
    dialog.Edit1->setFocus();
    QTest::keyClicks(dialog.Edit1, "1");
    // The first Enter only moves to the next box; the one in the last box proceeds, with no click
    // on the button.
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dialog.Edit2);
    QTest::keyClicks(dialog.Edit2, "6");
    QTest::keyClick(dialog.Edit2, Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(user.textos().isEmpty());
    EXPECT_EQ(recibos(), (QStringList{"A | 5 | 00001", "A | 6 | 00002", "A | 7 | 00003", "A | 8 | 00004"}));
    EXPECT_EQ(contadores(), "5 | 6");
}

TEST_F(DlgBorrarRecibos, UnFalloLoDiceYNoBorraNada) {
    const QStringList antes = todo();
    // 7 is the end of the range typed, so the deletion of 5 and 6 must not remain either.
    haceFallarFila(curso(), "caixa", "Numero", 7);
    Tdlgborrarrecibos dialog;
    muestraActiva(dialog);
    tecleaYSale(dialog.Edit1, "5");
    tecleaYSale(dialog.Edit2, "7");

    QTest::mouseClick(dialog.Button1, Qt::LeftButton);

    ASSERT_EQ(user.textos().size(), 1);
    EXPECT_TRUE(user.textos().value(0).contains("fallo provocado")) << user.textos().value(0).toStdString();
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DlgBorrarRecibos, LaVentanaPrincipalLoAbrePorSuNombreDeClase) {
    registraVentanasCobros();
    std::unique_ptr<QTimer> driver;
    bool visto = false;
    // Must be set before the window is opened, since a modal window holds the call until it
    // closes.
    alAbrirseModal(driver, [&](QWidget* modal) {
        visto = qobject_cast<Tdlgborrarrecibos*>(modal) != nullptr;
        // Closes whatever window appeared, even a wrong one, so the test fails on visto and does
        // not hang.
        modal->close();
    });

    EXPECT_TRUE(ventanas::abre("Tdlgborrarrecibos"));

    EXPECT_TRUE(visto);
    // The registry is shared by the whole program; emptying it keeps these windows out of later
    // tests.
    ventanas::olvidaTodas();
}

} // namespace
