// The academy's banks are only a list to choose from: choosing a row gives its entity and row
// identity, whether the list was opened to pick or not, and nothing can be added, edited or
// deleted from it.

#include "cobros_fixture.h"
#include "framework/window_registry.h"
#include "receipts/ui/brwbancb.h"

namespace {

class Bancos : public CobrosFixture {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        caixa = dm1()->dataset("bancosb").lookup({"Entidad"}, {"2100"}, "Autonum").toInt();
        ASSERT_NE(caixa, 0);
    }
    // Double-clicks the row of that entity in the list.
    static void eligeConDobleClic(Tbrwbancb* lista, const QString& entidad) {
        ASSERT_TRUE(lista->table()->locate("Entidad", entidad));
        QApplication::processEvents();
        const QModelIndex fila = lista->DBGrid1->currentIndex();
        ASSERT_TRUE(fila.isValid());
        const QPoint centro = lista->DBGrid1->visualRect(fila).center();
        QTest::mouseDClick(lista->DBGrid1->viewport(), Qt::LeftButton, {}, centro);
    }

    void compruebaEleccion() {
        EXPECT_EQ(sesion().entidadseleccionada, "2100");
        EXPECT_EQ(sesion().bancoseleccionado, caixa);
        EXPECT_EQ(dm1()->dataset("bancosb").field("Nombre").asString(), "LA CAIXA");
    }

    int caixa = 0;
};

TEST_F(Bancos, AskedForByADialogTheListPicksModallyAndGivesEntityAndRow) {
    alAbrirseModal([](QWidget* modal) {
        auto* lista = modal->findChild<Tbrwbancb*>();
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->windowTitle(), "Entidades bancarias");
        eligeConDobleClic(lista, "2100");
    });
    ASSERT_TRUE(ventanas::abreSeleccion("Tbrwbancb"));
    compruebaEleccion();
}

TEST_F(Bancos, OpenedWithoutPickingAChoiceStillGivesEntityAndRowAndClosesIt) {
    area->show();
    abrirbrowse<Tbrwbancb>();
    auto* lista = openers_detail::abierta<Tbrwbancb>();
    ASSERT_NE(lista, nullptr);
    eligeConDobleClic(lista, "2100");
    compruebaEleccion();
    QApplication::processEvents();
    EXPECT_EQ(abierta(), nullptr);
}

TEST_F(Bancos, NothingCanBeAddedEditedOrDeletedFromTheList) {
    abrirbrowse<Tbrwbancb>();
    auto* lista = openers_detail::abierta<Tbrwbancb>();
    ASSERT_NE(lista, nullptr);
    for (QAction* comando : {lista->nuevo, lista->editar, lista->borrar})
        EXPECT_FALSE(comando->isEnabled()) << comando->objectName().toStdString();
    const QStringList antes = columna("bancosb.DB", "Entidad");
    user.service.queueAnswer(MessageButton::Yes); // would confirm a delete
    QTest::keyClick(lista->DBGrid1, Qt::Key_Minus);
    QTest::keyClick(lista->DBGrid1, Qt::Key_Plus);
    EXPECT_EQ(columna("bancosb.DB", "Entidad"), antes);
    EXPECT_EQ(lista->table()->state(), engine::Cursor::State::Browse);
    EXPECT_TRUE(textos().isEmpty());
}

} // namespace
