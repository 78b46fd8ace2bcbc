// The pending charges window and its dialog as the office uses them: the student filter and the
// open total, a new charge, a collection in part with its month, a collection that fails on OK and
// is accepted on the second, and the student's collection history.

#include "cobros_fixture.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "pendientes_fixture.h"
#include "receipts/cobros_pendientes.h"
#include "receipts/ui/brwcoba.h"
#include "receipts/ui/brwpena.h"
#include "receipts/ui/dlgpenda.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Works the pending charges window and its modal dialog by keyboard and clicks, then checks both
// what the screen shows and what reached the tables. The fixture loads charges 101 and 202, grants
// the rights and opens the window through the registry inside a visible area. Dialog steps run
// from a driver while the command that opened the dialog is still waiting. The window, the dialog
// and the tests share the same tables, so the current charge decides what is collected.
class PendientesVentana : public CobrosFixture {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        preparaPendientes(dm1()->dataset("params"), dm1()->dataset("fpago"), dm1()->dataset("alumnos"),
                          dm1()->dataset("penda"));
        // The right is granted before the window is opened, under the same option the session is
        // then set to.
        grant(1, "Cobros pendientes", "VMFBI");
        area->resize(900, 700);
        area->show();
        area->activateWindow();
        // Several tests check which widget has the focus, and Qt gives no focus widget until a
        // window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        sesion().opcionactual = Tbrwpena::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwpena"));
        w = openers_detail::abierta<Tbrwpena>();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }

    engine::Database& curso() { return session.database(kAliasCurso); }

    // Reads the receipt numbers from column 1 as displayed, so it sees the rows the grid shows
    // under the present filter, not the whole table.
    QStringList recibosEnRejilla() const {
        QStringList textos;
        const QAbstractItemModel* model = w->DBGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            textos << model->data(model->index(row, 1), Qt::DisplayRole).toString();
        return textos;
    }

    // Replaces the code in the box and then moves the focus to the grid, because leaving the box
    // is what applies the filter.
    void filtra(const QString& codigo) {
        w->codcli->setFocus();
        w->codcli->selectAll();
        QTest::keyClicks(w->codcli, codigo);
        w->DBGrid1->setFocus();
        QApplication::processEvents();
    }

    // Runs `paso` on the dialog the command opens; one still open afterwards is cancelled.
    void conDialogo(QAction* comando, std::function<void(Tdlgpenda&)> paso) { ::conDialogo<Tdlgpenda>(driver, comando, std::move(paso)); }

    static void teclea(QLineEdit* edit, const QString& texto) { tecleaYSale(edit, texto); }

    // Moves the shared cursor to a charge; collecting and the history start from the charge found
    // there.
    void colocaEn(double factura) {
        ASSERT_TRUE(dm1()->dataset("penda").locate("Factura", factura));
    }

    // Not owned here: the window lives in the area, which the base fixture closes and destroys.
    Tbrwpena* w = nullptr;
};

TEST_F(PendientesVentana, SaldoIsTheOpenTotalOfEveryStudentWhateverTheFilter) {
    EXPECT_EQ(w->codcli->text(), "0");
    EXPECT_EQ(w->nomcli->text(), "TODOS LOS ALUMNOS");
    EXPECT_EQ(recibosEnRejilla(), (QStringList{"101", "202"}));
    // 50.50 + 20.00. The same figure is expected once a student is filtered, since the balance
    // does not follow the filter.
    EXPECT_EQ(w->saldo->text(), "70,50");

    filtra("7");
    EXPECT_EQ(w->nomcli->text(), "ANA GARCIA");
    EXPECT_EQ(recibosEnRejilla(), QStringList{"101"});
    EXPECT_EQ(w->saldo->text(), "70,50");

    filtra("99");
    EXPECT_EQ(textos(), QStringList{"Alumno no existe"});
    // An unknown student gives a message and returns the focus to the box, and the grid keeps the
    // previous student's charge.
    EXPECT_EQ(QApplication::focusWidget(), w->codcli);
    EXPECT_EQ(recibosEnRejilla(), QStringList{"101"});

    w->btodos->click();
    EXPECT_EQ(w->codcli->text(), "0");
    EXPECT_EQ(recibosEnRejilla(), (QStringList{"101", "202"}));
}

TEST_F(PendientesVentana, ANewChargeBelongsToTheFilteredStudentAndItsTotalIsOpen) {
    filtra("8");
    conDialogo(w->nuevo, [](Tdlgpenda& d) {
        EXPECT_FALSE(d.cobrando());
        EXPECT_EQ(d.paginas->currentWidget(), d.p1);
        EXPECT_EQ(QApplication::focusWidget(), d.vcliente);
        EXPECT_EQ(d.vcliente->text(), "8");
        EXPECT_EQ(d.nomcli->text(), "LUIS PEREZ");
        teclea(d.vfactura, "303");
        teclea(d.vtotal, "12,5");
        // Leaving the total already copies it to the open amount, before the dialog is accepted.
        EXPECT_EQ(dm1()->dataset("penda").field("Pendiente").asFloat(), 12.5);
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(filas("pendientea.DB", {"Cliente", "Nomcli", "Factura", "Total", "Pendiente"}).last(),
              "8 | LUIS PEREZ | 303 | 12.5 | 12.5");
    // 70.50 plus the new 12.50; the balance is refreshed without reopening the window.
    EXPECT_EQ(w->saldo->text(), "83,00");
}

TEST_F(PendientesVentana, AChargeForAStudentThatDoesNotExistIsNotSaved) {
    conDialogo(w->nuevo, [this](Tdlgpenda& d) {
        teclea(d.vcliente, "99");
        EXPECT_EQ(textos(), QStringList{"Cliente no existe"});
        EXPECT_EQ(QApplication::focusWidget(), d.vcliente);
        // Accepting with an unknown student must keep the dialog open; the driver then cancels it,
        // and the table still holds the two original charges.
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(filas("pendientea.DB", {"Factura"}), (QStringList{"101", "202"}));
}

TEST_F(PendientesVentana, APartialCollectionWithItsMonthLeavesTheRestOpen) {
    colocaEn(101);
    conDialogo(w->cobrar, [](Tdlgpenda& d) {
        EXPECT_TRUE(d.cobrando());
        EXPECT_EQ(d.paginas->currentWidget(), d.p2);
        // The charge decides the tab: 101 opens the monthly one, with the other disabled, while
        // 202 opens the daily one.
        EXPECT_EQ(d.pacti->currentIndex(), 0); // " Mensual "
        EXPECT_FALSE(d.pacti->isTabEnabled(1));
        EXPECT_EQ(QApplication::focusWidget(), d.vfechacob);
        // The dialog proposes today's date, so the expected text is worked out at run time, unlike
        // the fixed day used when a collection is prepared directly.
        EXPECT_EQ(d.vfechacob->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(d.vimporte->text(), "50,50");
        teclea(d.vimporte, "30");
        teclea(d.cfpago, "1");
        EXPECT_EQ(d.nomfpago->text(), "CONTADO");
        // Buttons count from 0 and the list begins in October, so position 5 is March and is
        // stored as month 3.
        d.DBRadioGroup1->button(5)->click(); // Octubre, Noviembre, Diciembre, Enero, Febrero, Marzo
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos(), QStringList{});
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe", "Fpago", "Nmes", "Mes"}),
              QStringList{"101 | 30 | 1 | 3 | MARZO"});
    EXPECT_EQ(filas("caixa", {"Concept", "Debe", "Mes"}), QStringList{"COBRO REC PEND A101 ANA GARCIA | 30 | MARZO"});
    EXPECT_EQ(filas("pendientea.DB", {"Factura", "Pendiente"}), (QStringList{"101 | 20.5", "202 | 20"}));
    // 70.50 - 30 leaves 40.50, of which 20.50 belongs to receipt 101.
    EXPECT_EQ(w->saldo->text(), "40,50");
}

TEST_F(PendientesVentana, ACollectionThatFailsOnOkStaysOpenAndTheSecondOkBooksItOnce) {
    colocaEn(202);
    // The cash book fails from before the dialog opens, so the first OK meets the fault after the
    // collection row has been posted.
    haceFallar(curso(), "caixa");
    conDialogo(w->cobrar, [this](Tdlgpenda& d) {
        EXPECT_EQ(d.pacti->currentIndex(), 1); // " Diario "
        teclea(d.cfpago, "2");
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos().first().contains("fallo provocado"));
        // After the error the dialog stays open with the focus on the date, ready for another OK.
        EXPECT_EQ(QApplication::focusWidget(), d.vfechacob);
        EXPECT_EQ(filas("cobrosa.db", {"Factura"}), QStringList{});

        // The fault is lifted while the same dialog is still open, so the second OK must work with
        // the values already entered.
        dejaDeFallar(curso(), "caixa");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe"}), QStringList{"202 | 20"});
    // Method 2 books the money in and out again; just one pair shows that the failed attempt left
    // nothing behind.
    EXPECT_EQ(filas("caixa", {"Debe", "Haber"}), (QStringList{"20 | ", " | 20"}));
    EXPECT_EQ(filas("pendientea.DB", {"Factura"}), QStringList{"101"});
}

TEST_F(PendientesVentana, TheHistoryShowsTheStudentsCollections) {
    CobrosPendientes::preparaCobro(dm1()->dataset("penda"), dm1()->dataset("coba"), kDiaCobro);
    // Taking 10 of the 50.5 keeps charge 101 open, so it can still be located when its history is
    // asked for.
    dm1()->dataset("coba").field("Importe").setValue(10);
    dm1()->dataset("coba").field("Fpago").setValue(3);
    CobrosPendientes::registra(dm1()->dataset("coba"), dm1()->dataset("penda"));
    colocaEn(101);
    w->cobros->trigger();
    QApplication::processEvents();
    Tbrwcoba* historico = nullptr;
    // The pending charges window is in the same area, so the history is picked out by its type
    // rather than by position.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* h = qobject_cast<Tbrwcoba*>(sub->widget()))
            historico = h;
    ASSERT_NE(historico, nullptr);
    EXPECT_EQ(historico->Edit1->text(), "ANA GARCIA");
    const QAbstractItemModel* model = historico->DBGrid1->model();
    // One row is expected, for receipt 101, with its amount of 10 displayed as "10,00".
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "101");
    EXPECT_EQ(model->data(model->index(0, 3)).toString(), "10,00");
}

} // namespace
