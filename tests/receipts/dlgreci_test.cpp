// The receipt record "Recibos alumnos" as the office uses it from the student list: the proposed
// receipt, unknown codes, "Pagado", the payment form, saving, cancelling and a failed save.

#include "academic/ui/brwalum.h"
#include "academic/ui/registro_academico.h"
#include "cobros_fixture.h"
#include "ficha_recibo_fixture.h"
#include "framework/data_grid.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "receipts/opciones_recibo.h"
#include "receipts/ui/dlgreci.h"
#include "support/fallo_provocado.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Starts each test with the student list open in an active main area, since the receipt record is
// opened from that list. The tests work inside the open record and afterwards compare table rows
// as text, fields joined by " | ".
class FichaReciboVentana : public CobrosFixture {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        preparaFichaRecibo();
        registraVentanasAcademicas();
        grant(1, "Alumnos", "VMFBI");
        grant(1, "Profesores", "VMFBI");
        area->resize(900, 700);
        area->show();
        area->activateWindow();
        // Focus checks need an active window. If this or a later ASSERT fails, googletest does not
        // run the test body, so no test works with a null list.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        ASSERT_TRUE(ventanas::abre("Tbrwalum"));
        lista = openers_detail::abierta<Tbrwalum>();
        ASSERT_NE(lista, nullptr);
        QApplication::processEvents();
    }

    engine::Database& curso() { return session.database(kAliasCurso); }

    // "Imprimir Recibo" on the student, then `paso` on the record it opens; a record still open
    // afterwards is cancelled.
    void reciboDe(const QString& alumno, std::function<void(Tdlgreci&)> paso) {
        // The record opens for the student the list stands on, so the row is found first. A failed
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(lista->table()->locate("Codigo", alumno));
        ::conDialogo<Tdlgreci>(driver, lista->irecibo, std::move(paso));
    }

    static void teclea(QLineEdit* edit, const QString& texto) { tecleaYSale(edit, texto); }

    // Counters as "A | B", the last numbers given out; empty text if the table has no row.
    static QString contadores() { return filas("PARAMS.DB", {"Reciboa", "Recibo"}).value(0); }
    // Every row a receipt may leave behind, and the counters.
    static QStringList todo() {
        // The tables are joined in a fixed order, so two snapshots are equal when no row was added
        // or removed and no number spent. Changes in other columns would not show.
        return QStringList{contadores()} + filas("recibos.db", {"Serie", "Factura"}) + filas("caixa", {"Concept"}) +
               filas("cobrosa.db", {"Factura"}) + filas("pendientea.DB", {"Factura"});
    }

    // Not owned here: the list can be closed and destroyed while a test runs, as happens when a
    // picker takes its place.
    Tbrwalum* lista = nullptr;
};

TEST_F(FichaReciboVentana, TheStudentListOpensTheRecordOnTheStudentsReceiptAndOkSavesItPaid) {
    const QDate hoy = QDate::currentDate();
    EXPECT_TRUE(lista->irecibo->isEnabled());
    reciboDe("7", [](Tdlgreci& d) {
        EXPECT_EQ(d.windowTitle(), "Recibos alumnos");
        EXPECT_EQ(QApplication::focusWidget(), d.valumno);
        EXPECT_EQ(d.valumno->text(), "7");
        EXPECT_EQ(d.vnombre->text(), "ANA GARCIA");
        EXPECT_EQ(d.vserie->text(), "A");
        // The number after the counter, which stands at 125. It is a proposal and is not spent
        // until the record is saved.
        EXPECT_EQ(d.vrecibo->text(), "126");
        // Series and number follow from the payment form, so Tab passes them by.
        EXPECT_FALSE(d.vserie->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(d.vrecibo->focusPolicy() & Qt::TabFocus);
        EXPECT_EQ(d.vfecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(d.vnconcepto->text(), mesEnMayusculas(QDate::currentDate()));
        EXPECT_EQ(d.vtotal->text(), "80,00");
        EXPECT_EQ(d.DBEdit1->text(), "0,00");
        EXPECT_TRUE(d.vpagado->isChecked());
        EXPECT_EQ(d.paga->checkedIndex(), 1); // "Banco"
        EXPECT_EQ(d.vnprof->text(), "PEDRO");
        // No month is chosen in advance.
        EXPECT_EQ(d.DBRadioGroup1->checkedIndex(), -1);
        EXPECT_EQ(d.pc1->tabText(d.pc1->currentIndex()), " Mensual ");
        EXPECT_FALSE(d.pc1->isTabEnabled(1));
        EXPECT_EQ(d.findChild<DbEdit*>("vDes1")->text(), "INGLES");
        // Counting from zero at October, button 5 is March; hence the month number 3 in the
        // receipt and MARZO in the cash entry.
        d.DBRadioGroup1->button(5)->click(); // Octubre ... Marzo
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos(), QStringList{});
    EXPECT_EQ(contadores(), "126 | 40");
    // Paid on saving, so nothing is pending: the 80 goes to the cash table and to the collections,
    // and no row is left among the pending ones.
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Cliente", "Total", "Pendiente", "Nmes", "Enletra"}),
              QStringList{"A | 126 | 7 | 80 | 0 | 3 | ochenta euros"});
    EXPECT_EQ(filas("caixa", {"Concept", "Debe", "Cuenta", "Fpago", "Mes"}),
              QStringList{"COB REC Nº A126 ANA GARCIA | 80 | 430000007 | 1 | MARZO"});
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe", "Fecha"}),
              QStringList{"126 | 80 | " + hoy.toString("dd/MM/yyyy")});
    EXPECT_EQ(filas("pendientea.DB", {"Factura"}), QStringList{});
    EXPECT_EQ(openers_detail::abierta<Tbrwalum>(), lista);
}

TEST_F(FichaReciboVentana, UnknownStudentsAndTeachersAreToldAndKeepTheFocus) {
    reciboDe("8", [this](Tdlgreci& d) {
        EXPECT_EQ(d.pc1->tabText(d.pc1->currentIndex()), " Diario ");
        EXPECT_FALSE(d.pc1->isTabEnabled(0));
        EXPECT_EQ(d.findChild<DbEdit*>("vDes01")->text(), "CLASE SUELTA");
        EXPECT_EQ(d.findChild<DbEdit*>("vatotal01")->text(), "40,50");

        teclea(d.valumno, "99");
        EXPECT_EQ(textos(), QStringList{"Alumno no existe"});
        EXPECT_EQ(QApplication::focusWidget(), d.valumno);
        // click() does not move the focus, so this second message comes from Ok itself: it checks
        // the code again and keeps the record open.
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(textos(), (QStringList{"Alumno no existe", "Alumno no existe"}));

        teclea(d.valumno, "7");
        EXPECT_EQ(d.vnombre->text(), "ANA GARCIA");
        teclea(d.vprof, "9");
        EXPECT_EQ(textos().last(), "Profesor no existe");
        EXPECT_EQ(QApplication::focusWidget(), d.vprof);
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(textos().last(), "Profesor no existe");
        teclea(d.vprof, "3");
        EXPECT_EQ(d.vnprof->text(), "PEDRO");
        // Two messages for the student and two for the teacher; the corrected codes add none.
        EXPECT_EQ(textos().size(), 4);
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Changing the student from 8 to 7 replaces code and name, but the receipt keeps the series
    // and the amount it was opened with: B 41 and 40.5, not the 80 and series A proposed for 7.
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Cliente", "Nomcli", "Prof", "Total"}),
              QStringList{"B | 41 | 7 | ANA GARCIA | 3 | 40.5"});
}

TEST_F(FichaReciboVentana, PagadoLeavesNothingOpenAndUntickedTheWholeTotal) {
    reciboDe("7", [](Tdlgreci& d) {
        // While the receipt is ticked as paid, a new total leaves the pending amount at zero.
        teclea(d.vtotal, "50");
        EXPECT_EQ(d.DBEdit1->text(), "0,00");
        d.vpagado->click();
        // The receipt's total, not the student's fee of 80.
        EXPECT_EQ(d.DBEdit1->text(), "50,00");
        // Unticked, the pending amount follows the total as it is typed: 50 becomes 60.
        teclea(d.vtotal, "60");
        EXPECT_EQ(d.DBEdit1->text(), "60,00");
        d.vpagado->click();
        EXPECT_EQ(d.DBEdit1->text(), "0,00");
        // Third click, so the receipt is saved unpaid.
        d.vpagado->click();
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // An unpaid receipt leaves the whole 60 pending and writes neither a cash entry nor a
    // collection.
    EXPECT_EQ(filas("recibos.db", {"Factura", "Total", "Pendiente"}), QStringList{"126 | 60 | 60"});
    EXPECT_EQ(filas("pendientea.DB", {"Factura", "Descripcion", "Pendiente"}), QStringList{"126 | INGLES | 60"});
    EXPECT_EQ(filas("caixa", {"Concept"}), QStringList{});
    EXPECT_EQ(filas("cobrosa.db", {"Factura"}), QStringList{});
}

TEST_F(FichaReciboVentana, ThePaymentFormChoosesTheSeriesAndItsNextNumber) {
    reciboDe("7", [](Tdlgreci& d) {
        // The two series count separately: 40 gives 41 in B, and going back to the bank form gives
        // 126 in A again, since looking at a number does not use it up.
        d.paga->button(0)->click(); // "Efectivo"
        EXPECT_EQ(d.vserie->text(), "B");
        EXPECT_EQ(d.vrecibo->text(), "41");
        d.paga->button(1)->click();
        EXPECT_EQ(d.vserie->text(), "A");
        EXPECT_EQ(d.vrecibo->text(), "126");
        d.paga->button(0)->click();
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Eb"}), QStringList{"B | 41 | E"});
    // The one saved in series B moves its counter; A stays at 125 although 126 was on the screen
    // twice.
    EXPECT_EQ(contadores(), "125 | 41");
}

TEST_F(FichaReciboVentana, CancelAsksAndLeavesNothingNorSpendsANumber) {
    const QStringList antes = todo();
    reciboDe("7", [this](Tdlgreci& d) {
        teclea(d.vtotal, "50");
        // The answer is queued before the click because the question is asked, and answered,
        // inside it.
        user.service.queueAnswer(MessageButton::No);
        d.cancelar()->click();
        EXPECT_TRUE(d.isVisible());
        user.service.queueAnswer(MessageButton::Yes);
        d.cancelar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Both answers came to the same question, so it was asked again after the No.
    EXPECT_EQ(textos(), (QStringList{"¿ Cancelar edición ?", "¿ Cancelar edición ?"}));
    EXPECT_EQ(todo(), antes);
    // A cancelled record must not leave this dataset in edit mode for whoever uses it next.
    EXPECT_FALSE(dm1()->dataset("pena").isEditing());
    // The next receipt is proposed with the same number.
    reciboDe("7", [](Tdlgreci& d) { EXPECT_EQ(d.vrecibo->text(), "126"); });
}

TEST_F(FichaReciboVentana, ASaveThatFailsKeepsTheRecordOpenAndTheSecondOkSavesItOnce) {
    const QStringList antes = todo();
    // Makes the write of the collection fail, one of several tables a paid receipt touches. The
    // others must then be taken back too.
    haceFallar(curso(), "cobrosa");
    reciboDe("7", [&](Tdlgreci& d) {
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos().first().contains("fallo provocado")) << textos().first().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), d.valumno);
        // Nothing of the failed save remains, not even the spent number, while the screen keeps
        // what was entered.
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(d.valumno->text(), "7");
        EXPECT_EQ(d.vtotal->text(), "80,00");

        dejaDeFallar(curso(), "cobrosa");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // One row in each table, with number 126: the second Ok neither repeats the first attempt nor
    // skips a number.
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura"}), QStringList{"A | 126"});
    EXPECT_EQ(filas("cobrosa.db", {"Factura"}), QStringList{"126"});
    EXPECT_EQ(filas("caixa", {"Numero"}), QStringList{"126"});
    EXPECT_EQ(contadores(), "126 | 40");
}

TEST_F(FichaReciboVentana, StudentAndTeacherArePickedFromTheirLists) {
    // Holds the timer that waits for the picker. It is declared outside the helper so that it is
    // still alive when the picker opens, after the helper has returned.
    std::unique_ptr<QTimer> eleccion;
    // Has to be called before the action that opens the picker, because that action blocks until
    // the picker closes. It finds the row by its code and chooses it with Return.
    const auto eligeEn = [&eleccion](const char* campo, const QVariant& codigo) {
        ::alAbrirseModal(eleccion, [campo, codigo](QWidget* modal) {
            auto* picker = modal->findChild<Twndbrowers*>();
            ASSERT_NE(picker, nullptr);
            ASSERT_TRUE(picker->table()->locate(QString::fromLatin1(campo), codigo));
            QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
        });
    };
    // Becomes null by itself when the list is destroyed; the plain pointer would be left dangling
    // and could not tell.
    const QPointer<Tbrwalum> listaAbierta = lista;
    reciboDe("7", [&](Tdlgreci& d) {
        // The student list that opened the record makes way for the picker (one list at a time).
        eligeEn("Codigo", "8");
        d.balu->click();
        // The picker took the activation with it, and focusWidget() means nothing until the record
        // is active again.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.valumno->text(), "8");
        EXPECT_EQ(QApplication::focusWidget(), d.valumno);
        // The picker writes the code; the name is checked once Tab has left the edit, as with a
        // typed code.
        QTest::keyClick(d.valumno, Qt::Key_Tab);
        EXPECT_EQ(d.vnombre->text(), "LUIS PEREZ");
        eligeEn("CODIGO", 3);
        d.vprof->setFocus();
        QTest::keyClick(d.vprof, Qt::Key_F2);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.vprof->text(), "3");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Lets pending window events run before asking whether the list is gone.
    QApplication::processEvents();
    EXPECT_TRUE(listaAbierta.isNull());
    EXPECT_EQ(textos(), QStringList{});
    // The student picked is the one saved, in the series and number proposed when the record was
    // opened for 7.
    EXPECT_EQ(filas("recibos.db", {"Serie", "Factura", "Cliente", "Nomcli", "Prof"}),
              QStringList{"A | 126 | 8 | LUIS PEREZ | 3"});
}

} // namespace
