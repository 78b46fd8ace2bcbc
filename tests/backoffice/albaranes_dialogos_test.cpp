// The students' delivery notes as the office types them: a note with its lines from the browser,
// a line edited, an invoiced note that cannot change, what the line dialog refuses or warns of, and
// the browser's student filter and orders.

#include "backoffice/ui/brwalb.h"
#include "backoffice/ui/dialogo_linea_venta.h"
#include "backoffice/ui/dlgalb.h"
#include "facturas_fixture.h"
#include "framework/data_grid.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_navigator.h"
#include "support/fallo_provocado.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the browser, the note dialog and the line dialog on top of it. Two modal dialogs are open
// at once, so each has its own timer: the inherited one for the note and lineaDriver for the line.
// Stored notes are prepared through the sale rules, so stock and bases start as a real save would
// leave them.
class AlbaranesDialogos : public FacturasFixture {
protected:
    void SetUp() override {
        FacturasFixture::SetUp();
        grant(1, Tbrwalb::tituloOpcion(), "VMFBI");
    }
    // The line timer stops before the base class takes away the session and windows its step
    // refers to.
    void TearDown() override {
        lineaDriver.reset();
        FacturasFixture::TearDown();
    }

    // The current option must be set first, as the window is opened under the rights granted for
    // it.
    Tbrwalb* abreBrowser() {
        sesion().opcionactual = Tbrwalb::tituloOpcion();
        EXPECT_TRUE(ventanas::abre("Tbrwalb"));
        return abierta<Tbrwalb>();
    }
    // A stored note of the student with one line of `cantidad` units of `ref` at its price.
    double nota(const QString& cliente, const QString& nombre, const QString& ref, double cantidad, double precio,
                double iva, const QList<std::pair<QString, QVariant>>& otros = {}) {
        // Named with its class because this helper hides the fixture's function of the same name,
        // which stores the header alone.
        const double numero = FacturasFixture::nota(cliente, nombre, otros);
        LineaVenta l;
        l.numlin = 1;
        l.ref = ref;
        l.concepto = ref;
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = iva;
        // Saving through the rules also takes the units from the stock and adds the amount to the
        // base, which the tests rely on for their starting figures.
        LineasVenta(curso(), DocumentoVenta::Albaran).grabaLinea("A", numero, std::nullopt, l);
        // The rules write through their own tables, so the datasets shared with the windows are
        // read again.
        dm1()->dataset("alb").refresh();
        art().refresh();
        return numero;
    }
    // Opens the line dialog with `abre` (a click of the note dialog) and runs `paso` on it.
    void enLinea(const std::function<void()>& abre, std::function<void(Tdlgalb1&)> paso) {
        conDialogo<Tdlgalb1>(lineaDriver, abre, std::move(paso));
    }
    // A new line of `ref` and `cantidad` typed and accepted from the note dialog.
    void anadeLinea(Tdlgalb& d, const QString& ref, const QString& cantidad) {
        // The click blocks while the line dialog is open, so the typing is handed over as a step
        // that runs inside it.
        enLinea([&] { d.mas->click(); }, [&](Tdlgalb1& l) {
            tecleaYSale(l.ref, ref);
            tecleaYSale(l.cantidad, cantidad);
            l.aceptar()->click();
            EXPECT_FALSE(l.isVisible());
        });
    }
    static double stock(const QString& ref) {
        engine::Table articulos(kAliasCurso, "ARTICULO.DB");
        articulos.open();
        // The value for a missing article must not look like a stock; -1 is a valid one here,
        // after a sale above the stock.
        return articulos.findKey({ref}) ? articulos.field("Stock").asFloat() : -999;
    }

    std::unique_ptr<QTimer> lineaDriver;
};

// L1 gives 3 x 20 = 60 at 4 %, which goes to the third base, and C1 gives 2 x 2.5 = 5 at 21 %,
// which goes to the first. L1 drops from 5 to 2 and C1 from 12 to 10. The number 1 is proposed
// because there is no note yet.
TEST_F(AlbaranesDialogos, ANewNoteWithTwoLinesKeepsItsBasesAndTakesTheStock) {
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->nuevo, [&](Tdlgalb& d) {
        EXPECT_EQ(d.malb->text(), "1");
        tecleaYSale(d.mcli, "7");
        EXPECT_EQ(d.mnomcli->text(), "ANA GARCIA");
        anadeLinea(d, "L1", "3"); // class S: 4 %
        anadeLinea(d, "C1", "2"); // class N: 21 %
        EXPECT_EQ(d.gridlineas->model()->rowCount(), 2);
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(filas("CABALB.DB", {"Serie", "Albaran", "Cliente", "Nombre", "Base0", "Base1", "Base2", "Base3"}),
              QStringList{"A | 1 | 7 | ANA GARCIA | 0 | 5 | 0 | 60"});
    EXPECT_EQ(filas("LINALB.DB", {"Albaran", "Numlin", "Ref", "Concepto", "Cantidad", "Precio", "Iva"}),
              (QStringList{"1 | 1 | L1 | LIBRO DE INGLÉS 1 | 3 | 20 | 4", "1 | 2 | C1 | CUADERNO INGLÉS | 2 | 2.5 | 21"}));
    EXPECT_EQ(stock("L1"), 2);
    EXPECT_EQ(stock("C1"), 10);
    // After closing, the shared dataset has to stand on the new note, so that the browser shows it
    // as the current one.
    EXPECT_EQ(dm1()->dataset("alb").field("Albaran").asFloat(), 1);
    EXPECT_EQ(user.textos(), QStringList{});
}

// The stored line took 2 of the 5 units. Changing it to 5 takes 3 more and leaves 0; taking the
// full 5 again would end at -2. The base becomes 5 x 20 = 100 and does not add to the earlier 40.
TEST_F(AlbaranesDialogos, EditingALineMovesTheDifferenceOnlyAndTheBase) {
    nota("7", "ANA GARCIA", "L1", 2, 20, 4);
    ASSERT_EQ(stock("L1"), 3);
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        EXPECT_FALSE(d.malb->isEnabled());
        enLinea([&] { d.editar->click(); }, [&](Tdlgalb1& l) {
            EXPECT_EQ(l.ref->text(), "L1");
            // Leaving the box with the same reference runs its lookup again, and the line must
            // come out with the same article and price.
            tecleaYSale(l.ref, "L1");
            tecleaYSale(l.cantidad, "5");
            EXPECT_EQ(l.importe->text(), "100,00");
            l.aceptar()->click();
            EXPECT_FALSE(l.isVisible());
        });
        d.aceptar()->click();
    });
    EXPECT_EQ(filas("LINALB.DB", {"Ref", "Cantidad", "Precio"}), QStringList{"L1 | 5 | 20"});
    EXPECT_EQ(filas("CABALB.DB", {"Base3"}), QStringList{"100"});
    EXPECT_EQ(stock("L1"), 0);
}

// An invoiced note opens for reading: its boxes and line buttons are disabled, and the grid's keys
// must be held back too, as they would reach the same actions without the buttons.
TEST_F(AlbaranesDialogos, AnInvoicedNoteOpensReadOnlyAndEnterInItsLinesDoesNothing) {
    nota("7", "ANA GARCIA", "L1", 2, 20, 4, {{"Factura", 30}, {"Serief", "A"}, {"Marca", "F"}});
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        for (QWidget* c : std::initializer_list<QWidget*>{d.mcli, d.bcli, d.malb, d.mfecha, d.mobserv, d.mas, d.menos,
                                                          d.editar})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_EQ(d.mfactura->text(), "30");
        QTest::keyClick(d.gridlineas, Qt::Key_Return);
        QTest::keyClick(d.gridlineas, Qt::Key_Minus);
        QApplication::processEvents();
        // The note dialog is still the topmost modal window, so Enter opened no line dialog and
        // the minus key no confirmation.
        EXPECT_EQ(QApplication::activeModalWidget(), static_cast<QWidget*>(&d));
        d.aceptar()->click();
    });
    EXPECT_EQ(filas("LINALB.DB", {"Ref", "Cantidad"}), QStringList{"L1 | 2"});
    EXPECT_EQ(stock("L1"), 3);
}

// Note 2 is invoiced and note 1 open, so a move to the wrong note would show twice: in the current
// number and in a disabled add button.
TEST_F(AlbaranesDialogos, TheDialogsNavigatorWalksTheLinesNeverToAnotherNote) {
    nota("7", "ANA GARCIA", "L1", 1, 20, 4);
    nota("00012", "LUIS PEREZ", "C1", 1, 2.5, 21, {{"Factura", 30}, {"Serief", "A"}, {"Marca", "F"}});
    engine::Table& alb = dm1()->dataset("alb");
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    // The browser may open on the newest note, so the open one is looked up before editing.
    ASSERT_TRUE(alb.locate({"Serie", "Albaran"}, {"A", 1}));
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        d.navegador->ultimo()->click();
        EXPECT_EQ(alb.field("Albaran").asFloat(), 1);
        EXPECT_TRUE(d.mas->isEnabled()); // still the open note's dialog, on the open note
        d.aceptar()->click();
    });
}

// The rate has to be one of the note's, because the amount is added to the base of that rate: 7
// has no base to go to. The line stays unsaved and the dialog open, and M1 keeps its 3 units.
TEST_F(AlbaranesDialogos, TheLineDialogRefusesAnUnknownReferenceAndARateOfNoBase) {
    nota("7", "ANA GARCIA", "L1", 1, 20, 4);
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        enLinea([&] { d.mas->click(); }, [&](Tdlgalb1& l) {
            tecleaYSale(l.ref, "NADA");
            EXPECT_EQ(user.textos(), QStringList{"Referencia no existe"});
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(l.ref));
            // The article's class proposes a valid rate first, so the refusal further down is due
            // to the typed 7 and not to an empty box.
            tecleaYSale(l.ref, "M1");
            EXPECT_EQ(l.iva->text(), "10"); // class R
            tecleaYSale(l.cantidad, "1");
            tecleaYSale(l.iva, "7");
            l.aceptar()->click();
            EXPECT_TRUE(l.isVisible());
            EXPECT_EQ(user.textos().last(), "Tipo de IVA no válido");
        });
    });
    EXPECT_EQ(filas("LINALB.DB", {"Ref"}), QStringList{"L1"});
    EXPECT_EQ(stock("M1"), 3);
}

// The stock is checked against what would be free without this line: 1 left plus its own 4 is 5.
// Typing 5 passes in silence and 6 warns. The warning does not stop the save, so the stock ends at
// 5 - 6 = -1 and the base at 6 x 20 = 120.
TEST_F(AlbaranesDialogos, AQuantityAboveTheStockIsWarnedOfAndStillSaved) {
    nota("7", "ANA GARCIA", "L1", 4, 20, 4); // 1 left
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        enLinea([&] { d.editar->click(); }, [&](Tdlgalb1& l) {
            tecleaYSale(l.cantidad, "5"); // the 4 of the line are its own again: 1 + 4
            EXPECT_EQ(user.textos(), QStringList{});
            tecleaYSale(l.cantidad, "6");
            EXPECT_EQ(user.textos(), QStringList{"Stock insuficiente"});
            l.aceptar()->click();
            EXPECT_FALSE(l.isVisible());
        });
        d.aceptar()->click();
    });
    EXPECT_EQ(stock("L1"), -1);
    EXPECT_EQ(filas("CABALB.DB", {"Base3"}), QStringList{"120"});
}

// The line gave its 4 units to L1. Once the reference is M1, just the 3 units of M1 count, so 4 is
// too many; adding the old 4 would make 7 and hide the shortage.
TEST_F(AlbaranesDialogos, TheUnitsALineTookCountOnlyForItsOwnArticle) {
    nota("7", "ANA GARCIA", "L1", 4, 20, 4); // L1: 1 left; M1: 3
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        enLinea([&] { d.editar->click(); }, [&](Tdlgalb1& l) {
            tecleaYSale(l.ref, "M1");
            tecleaYSale(l.cantidad, "4"); // the 4 of L1 are no units of M1
            EXPECT_EQ(user.textos(), QStringList{"Stock insuficiente"});
        });
    });
}

// A bar code typed as the reference is replaced by the article's own, and the price comes from the
// student's tariff, 17 instead of the usual 20. The save then fails, and neither the bases nor the
// stock may show the line.
TEST_F(AlbaranesDialogos, ABarCodeTheStudentsTariffAndAFailedSaveThatChangesNothing) {
    curso().run("UPDATE articulo SET barras = '8400001', pventa2 = 17 WHERE ref = 'L1'");
    curso().run("UPDATE alumnos SET tarifa = '2' WHERE codigo = '7'");
    nota("7", "ANA GARCIA", "C1", 1, 2.5, 21);
    // Prices and tariff were changed by SQL, so the datasets the dialog reads are refreshed before
    // it opens.
    art().refresh();
    dm1()->dataset("alumnos").refresh();
    const QStringList antes = filas("CABALB.DB", {"Base0", "Base1", "Base2", "Base3"});
    // The fault is set after the first note is stored, as that needs to write a line of its own.
    haceFallar(curso(), "linalb");
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        enLinea([&] { d.mas->click(); }, [&](Tdlgalb1& l) {
            tecleaYSale(l.ref, "8400001");
            EXPECT_EQ(l.ref->text(), "L1");
            EXPECT_EQ(l.precio->text(), "17");
            tecleaYSale(l.cantidad, "2");
            l.aceptar()->click();
            EXPECT_TRUE(l.isVisible());
            EXPECT_EQ(user.textos(), QStringList{"error al grabar linea"});
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(l.ref));
        });
    });
    EXPECT_EQ(filas("CABALB.DB", {"Base0", "Base1", "Base2", "Base3"}), antes);
    EXPECT_EQ(stock("L1"), 5);
}

// The stored line left L1 at 3 with 40 in the third base; deleting it brings back 5 and 0. The
// answer is queued first because the confirmation is asked within the click.
TEST_F(AlbaranesDialogos, DeletingALineGivesItsUnitsAndAmountBack) {
    nota("7", "ANA GARCIA", "L1", 2, 20, 4);
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    conDialogo<Tdlgalb>(driver, w->editar, [&](Tdlgalb& d) {
        user.service.queueAnswer(MessageButton::Yes);
        d.menos->click();
        EXPECT_EQ(d.gridlineas->model()->rowCount(), 0);
        d.aceptar()->click();
    });
    EXPECT_EQ(filas("LINALB.DB", {"Ref"}), QStringList{});
    EXPECT_EQ(filas("CABALB.DB", {"Base3"}), QStringList{"0"});
    EXPECT_EQ(stock("L1"), 5);
}

// Student 7 has notes 1 and 3, so the filter leaves two of the three. While it is on, the choice
// of order is hidden and the search box disabled; showing them all brings the order back, by
// number.
TEST_F(AlbaranesDialogos, TheStudentFilterShowsOneStudentsNotesAndTodosShowsThemAll) {
    nota("7", "ANA GARCIA", "L1", 1, 20, 4);
    nota("00012", "LUIS PEREZ", "C1", 1, 2.5, 21);
    nota("7", "ANA GARCIA", "C1", 1, 2.5, 21);
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    engine::Table& alb = dm1()->dataset("alb");
    // The browser opens on the newest note.
    EXPECT_EQ(alb.field("Albaran").asFloat(), 3);

    // An unknown student is answered with a message, and the box can then be filled in again.
    tecleaYSale(w->codcli, "NADA");
    EXPECT_EQ(user.textos(), QStringList{"alumno no existe"});
    tecleaYSale(w->codcli, "7");
    EXPECT_EQ(w->nomcli->text(), "ANA GARCIA");
    EXPECT_EQ(alb.recordCount(), 2);
    EXPECT_FALSE(w->ordenVisible());
    EXPECT_FALSE(w->clave->isEnabled());

    w->btodas->click();
    EXPECT_EQ(alb.recordCount(), 3);
    EXPECT_EQ(w->codcli->text(), "0");
    EXPECT_EQ(w->nomcli->text(), "TODOS LOS CLIENTES");
    EXPECT_TRUE(w->ordenVisible());
    EXPECT_EQ(w->indice->currentText(), "Nº Albaran");
}

// The key works from the grid and from the search box. Orders come round in a circle: one press
// leads to the name and two more to the number again.
TEST_F(AlbaranesDialogos, F5TakesTheNextOrderAndTheSearchBoxFollowsIt) {
    nota("7", "ANA GARCIA", "L1", 1, 20, 4);
    nota("00012", "LUIS PEREZ", "C1", 1, 2.5, 21);
    Tbrwalb* w = abreBrowser();
    ASSERT_NE(w, nullptr);
    engine::Table& alb = dm1()->dataset("alb");
    QTest::keyClick(w->DBGrid1, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentText(), "Nombre Alumno");
    EXPECT_FALSE(w->tipo->isVisible());
    // Typed in small letters, the text still has to find the name stored in capitals.
    QTest::keyClicks(w->clave, "luis");
    EXPECT_EQ(alb.field("Nombre").asString(), "LUIS PEREZ");
    QTest::keyClick(w->clave, Qt::Key_F5);
    QTest::keyClick(w->clave, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentText(), "Nº Albaran");
    // This box goes with the order by number: it is hidden under the name and must come back here.
    EXPECT_TRUE(w->tipo->isVisible());
    // The search now goes by number, so 1 has to lead to the first note although the last search
    // was for a name.
    QTest::keyClicks(w->clave, "1");
    EXPECT_EQ(alb.field("Albaran").asFloat(), 1);
}

} // namespace
