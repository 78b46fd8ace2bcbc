// The purchase delivery notes' windows as the office uses them: the browser, the note with its
// lines, the line dialog with its question "Cambiar pvp", and what a failing save shows.

#include "backoffice/ui/brwcom.h"
#include "backoffice/ui/dlgcom.h"
#include "backoffice/ui/dlgcom1.h"
#include "backoffice/ui/dlgpvp.h"
#include "backoffice/ui/registro_backoffice.h"
#include "albaranes_compra_fixture.h"
#include "data/globales.h"
#include "framework/data_grid.h"
#include "framework/db_date_edit.h"
#include "framework/db_check_box.h"
#include "framework/db_edit.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "support/fallo_provocado.h"
#include "support/modal_driver.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Adds the windows to the purchase note course: the user's rights, the shared datasets the dialogs
// work on, and a second timer for a question that opens on top of a dialog. The rules write
// through their own tables, so tests refresh the datasets when a window must see such a change.
class AlbaranesCompraVentanas : public AlbaranesCompraFixture {
protected:
    void SetUp() override {
        AlbaranesCompraFixture::SetUp();
        sesion().usuarioactual = 1;
        grant(1, Tbrwcom::tituloOpcion(), "VMFB");
        registraVentanasBackoffice();
    }
    // The timer waits for a modal window, so it goes before the base class takes down what its
    // handler would use.
    void TearDown() override {
        pregunta.reset();
        AlbaranesCompraFixture::TearDown();
    }

    static engine::Table& com() { return dm1()->dataset("com"); }
    static engine::Table& lcom() { return dm1()->dataset("lcom"); }

    // The current option has to be the one granted in SetUp before the window is opened by name.
    // The result may be null, so callers check it before use.
    Tbrwcom* abreBrowser() {
        sesion().opcionactual = Tbrwcom::tituloOpcion();
        EXPECT_TRUE(ventanas::abre("Tbrwcom"));
        return openers_detail::abierta<Tbrwcom>();
    }

    // A new line of the note "A-1" in its dialog, as the note dialog opens it.
    void conLineaNueva(std::function<void(Tdlgcom1&)> paso) {
        // The dataset may have been read before the fixture wrote the note, hence the refresh
        // before the search.
        com().refresh();
        ASSERT_TRUE(com().locate({"Proveedor", "Albaran"}, {kNota.proveedor, kNota.albaran}));
        // Header in edit and line appended is the state the dialog expects on opening; number and
        // rate are set by hand because no note dialog is there to do it.
        com().edit();
        lcom().append();
        lcom().field("Numlin").setValue(1);
        lcom().field("Iva").setValue(21);
        // The dialog is modal: this call returns after it has closed, and the step runs while it
        // is open.
        conDialogo<Tdlgcom1>(driver, [] { abrirficha<Tdlgcom1>(kNota); }, std::move(paso));
        // A test may end without a save, which leaves the header in edit; cancelling drops that
        // pending change.
        if (com().isEditing())
            com().cancel();
    }

    static void teclea(QLineEdit* edit, const QString& texto) { tecleaYSale(edit, texto); }

    std::unique_ptr<QTimer> pregunta;
};

// Without a chosen supplier the browser shows them all in date order, with the supplier box
// disabled; the one row is the fixture's note.
TEST_F(AlbaranesCompraVentanas, TheCommandOpensTheBrowserOfTheNotes) {
    EXPECT_TRUE(ventanas::registrada("Tbrwcom"));
    Tbrwcom* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Albaranes de Compra");
    EXPECT_EQ(w->indice->currentText(), "Fecha");
    EXPECT_FALSE(w->codpro->isEnabled());
    EXPECT_EQ(w->nompro->text(), "TODOS LOS PROVEEDORES");
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
}

// The price 7 against the article's 6.5 brings the question up. Refusing the change still saves
// the line at 7 and moves the stock from 10 to 20, but the article keeps its 6.5.
TEST_F(AlbaranesCompraVentanas, ALinePriceOtherThanTheSalePriceAsksOutsideAnyTransaction) {
    bool preguntado = false;
    conLineaNueva([&](Tdlgcom1& d) {
        teclea(d.ref, "LIB1");
        EXPECT_EQ(d.concepto->text(), "ARTICULO LIB1");
        EXPECT_EQ(d.iva->text(), "21");
        teclea(d.cantidad, "10");
        teclea(d.precio, "7");
        ::alAbrirseModal(pregunta, [&](QWidget* modal) {
            auto* p = qobject_cast<Tdlgpvp*>(modal);
            ASSERT_NE(p, nullptr);
            preguntado = true;
            EXPECT_EQ(p->windowTitle(), "Cambiar pvp");
            EXPECT_DOUBLE_EQ(p->nuevoPvp(), 7);
            // Nothing is held while the office decides: another desktop writes the article.
            EXPECT_FALSE(curso().inTransaction());
            // A second connection writes the same article while the question is open. A
            // transaction held at this point could block it.
            auto otro = otroEscritorio();
            otro->run("UPDATE articulo SET pedicl = 3");
            p->nocambiar->click();
        });
        // The click does not return until the question is answered, so the handler that answers it
        // has to be set beforehand.
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Without this flag the test would pass even if the question never appeared, since the checks
    // inside the handler would not run.
    EXPECT_TRUE(preguntado);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Pventa"), 6.5);
    // The other desktop's 3 must survive the save: the line's save may not write back an article
    // row read before the question.
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Pedicl"), 3);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Stock"), 20);
    EXPECT_EQ(filas("lincom.db", {"Numlin", "Ref", "Cantidad", "Precio"}), QStringList{"1 | LIB1 | 10 | 7"});
}

TEST_F(AlbaranesCompraVentanas, ChangingThePriceWritesTheTypedOne) {
    conLineaNueva([&](Tdlgcom1& d) {
        teclea(d.ref, "LIB1");
        teclea(d.cantidad, "1");
        teclea(d.precio, "7");
        ::alAbrirseModal(pregunta, [](QWidget* modal) {
            auto* p = qobject_cast<Tdlgpvp*>(modal);
            ASSERT_NE(p, nullptr);
            p->npvp->setValue(7.25);
            p->cambiar->click();
        });
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Pventa"), 7.25);
}

// The price is left as the article proposed it, so line and article agree and the line is saved at
// once.
TEST_F(AlbaranesCompraVentanas, TheSalePriceAsksNothing) {
    conLineaNueva([&](Tdlgcom1& d) {
        teclea(d.ref, "LIB1");
        teclea(d.cantidad, "2");
        EXPECT_EQ(d.precio->text(), "6,5");
        d.aceptar()->click(); // a question would stay open, and the test would hang on it
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(filas("lincom.db", {"Ref", "Cantidad"}), QStringList{"LIB1 | 2"});
    EXPECT_EQ(user.textos(), QStringList{});
}

// After a failed save the dialog stays open with what was typed, so the office can try again, and
// the database is as before. The fault is set before the dialog opens because the save happens
// inside the click.
TEST_F(AlbaranesCompraVentanas, AFailingSaveSaysSoAndKeepsTheLineAsTyped) {
    const QStringList antes = todo();
    haceFallar(curso(), "artprov");
    conLineaNueva([&](Tdlgcom1& d) {
        teclea(d.ref, "LIB1");
        teclea(d.cantidad, "4");
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(user.textos(), QStringList{"error al grabar linea"});
        EXPECT_EQ(d.cantidad->text(), "4");
        // Pending events run first, so that a focus change still in the queue counts.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.ref));
    });
    EXPECT_EQ(todo(), antes);
}

// An unknown reference brings a message and the focus goes back to its box. The supplier's
// reference has a check and a message of its own.
TEST_F(AlbaranesCompraVentanas, AnUnknownReferenceIsRefused) {
    conLineaNueva([&](Tdlgcom1& d) {
        teclea(d.ref, "NADA");
        EXPECT_EQ(user.textos(), QStringList{"Referencia no existe"});
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.ref));
        // The box is emptied before it is left, as the unknown text would be refused again on the
        // way out.
        d.ref->selectAll();
        d.ref->del();
        QTest::keyClick(d.ref, Qt::Key_Tab);
        teclea(d.refp, "NINGUNA");
        EXPECT_EQ(user.textos().last(), "referencia no válida");
    });
}

// A discount makes the cost a result: 10 less 12.5 % is 8.75, so the box is locked against a
// figure that would contradict it. With the discount back at 0 the cost can be typed again.
TEST_F(AlbaranesCompraVentanas, ADiscountDerivesTheCostAndLocksIt) {
    conLineaNueva([&](Tdlgcom1& d) {
        teclea(d.ref, "LIB1");
        teclea(d.precio, "10");
        teclea(d.dto, "12,5");
        EXPECT_EQ(d.pcoste->text(), "8,75");
        EXPECT_FALSE(d.pcoste->isEnabled());
        teclea(d.dto, "0");
        EXPECT_TRUE(d.pcoste->isEnabled());
    });
}

// The lines already saved moved stock according to the flag, so changing it now would leave them
// out of step with the note. The flag's box hands the focus on to the date, while lines can still
// be added.
TEST_F(AlbaranesCompraVentanas, TheStockFlagIsFixedOnceANoteHasLinesAndOrdersStayHidden) {
    reglas().grabaLinea(kNota, linea("LIB1", 1, 6));
    Tbrwcom* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgcom>(driver, w->editar, [](Tdlgcom& d) {
        EXPECT_FALSE(d.mpro->isEnabled());
        EXPECT_FALSE(d.malbaran->isEnabled());
        EXPECT_TRUE(d.mas->isEnabled());
        EXPECT_FALSE(d.mpedidos->isVisible());
        d.mstock->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.mfecha));
    });
}

// The mark in the header closes the note. The flag's box is read-only instead of disabled, so it
// is checked apart from the others.
TEST_F(AlbaranesCompraVentanas, AClosedNoteOpensReadOnly) {
    curso().run("UPDATE cabcom SET marca = 'F'");
    Tbrwcom* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgcom>(driver, w->editar, [](Tdlgcom& d) {
        for (QWidget* c : std::initializer_list<QWidget*>{d.mfecha, d.mas, d.menos, d.editar})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_TRUE(d.mstock->isReadOnly());
    });
}

// No answer is queued, because the refusal is the one message expected and no confirmation comes
// into it.
TEST_F(AlbaranesCompraVentanas, AnInvoicedNoteIsNotDeleted) {
    reglas().grabaLinea(kNota, linea("LIB1", 1, 6));
    curso().run("UPDATE cabcom SET factura = 'F-9'");
    Tbrwcom* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    // The invoice number was written by SQL, and the browser judges by the row in its dataset.
    com().refresh();
    w->borrar->trigger();
    EXPECT_EQ(user.textos(), QStringList{"Albaran ya está facturado"});
    EXPECT_EQ(filas("cabcom.db", {"Albaran"}), QStringList{"A-1"});
}

// The answer is queued before the click, since the confirmation is asked during it. Stock goes
// from 20 back to 10 and the average from 5.5 to 5.
TEST_F(AlbaranesCompraVentanas, DeletingANoteGivesItsUnitsBack) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    Tbrwcom* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    com().refresh();
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(filas("cabcom.db", {"Albaran"}), QStringList{});
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Stock"), 10);
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Pcostem"), 5);
}

TEST_F(AlbaranesCompraVentanas, AFailingDeletionIsToldAndKeepsTheNote) {
    reglas().grabaLinea(kNota, linea("LIB1", 10, 6));
    // The fault comes after the line is saved; set earlier, it would stop the preparation itself.
    haceFallar(curso(), "lincom");
    Tbrwcom* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    com().refresh();
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    // Checked first because the last text of an empty list cannot be read.
    ASSERT_FALSE(user.textos().isEmpty());
    EXPECT_TRUE(user.textos().last().contains("fallo provocado")) << user.textos().join("|").toStdString();
    EXPECT_EQ(filas("cabcom.db", {"Albaran"}), QStringList{"A-1"});
    // The 10 of the article plus the 10 of the line: the units were not given back on their own.
    EXPECT_DOUBLE_EQ(deArticulo("LIB1", "Stock"), 20);
}

} // namespace
