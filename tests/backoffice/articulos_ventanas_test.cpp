// The article and family windows as the office uses them: the article dialog's costs and checks,
// its supplier grid, the article list's family range, stock filter, free search and deletion, and
// the pickers of both lists.

#include "articulos_fixture.h"
#include "backoffice/ui/brwart.h"
#include "backoffice/ui/brwfam.h"
#include "backoffice/ui/dlgart.h"
#include "backoffice/ui/dlgart1.h"
#include "backoffice/ui/dlgfam.h"
#include "backoffice/ui/rejilla_artprov.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/elecciones.h"
#include "support/fallo_provocado.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Drives the article list, the article dialog and the family list through focus changes, keys and
// clicks, then checks the widgets, the messages and the stored rows. Steps inside a dialog are
// passed as a function that runs while the command has it open; a picker opened from there gets
// its own steps through alAbrirseModal, set before the click or key that opens it. The windows and
// the tests share the dm1 tables, so the current row of "art" decides which record a command edits
// or deletes.
class VentanasArticulos : public ArticulosFixture {
protected:
    void SetUp() override {
        ArticulosFixture::SetUp();
        ASSERT_TRUE(ventanas::abre("Tbrwart"));
        w = openers_detail::abierta<Tbrwart>();
        ASSERT_NE(w, nullptr);
    }

    void conFicha(QAction* comando, std::function<void(Tdlgart&)> paso) {
        ::conDialogo<Tdlgart>(driver, comando, std::move(paso));
    }
    // Opens the record of an article.
    void conArticulo(const QString& ref, std::function<void(Tdlgart&)> paso) {
        // The edit command works on the row where the shared table stands, so the article is
        // located before the command runs.
        ASSERT_TRUE(art().locate("Ref", ref));
        conFicha(w->editar, std::move(paso));
    }
    static void teclea(QLineEdit* edit, const QString& texto) { tecleaYSale(edit, texto); }

    // Reads column 0 of the grid's own model, so the result has the family range, the stock filter
    // and the order as the list shows them. The expected lists rely on that order, and it is not
    // sorted here.
    QStringList refsEnRejilla() const {
        QStringList refs;
        const QAbstractItemModel* model = w->DBGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            refs << model->data(model->index(row, 0), Qt::DisplayRole).toString();
        return refs;
    }

    Tbrwart* w = nullptr;
};

// A new article with its family: a discount makes the last cost and locks its edit.
TEST_F(VentanasArticulos, ADiscountMakesTheLastCostFromTheFirstPrice) {
    conFicha(w->nuevo, [this](Tdlgart& d) {
        EXPECT_EQ(QApplication::focusWidget(), d.vref);
        teclea(d.vref, "N1");
        teclea(d.vnombre, "NUEVO");
        teclea(d.vfam, "LIB");
        EXPECT_EQ(d.nomfam->text(), "LIBROS");
        teclea(d.vpventa, "10");
        // The discount is typed with a decimal comma: 12.5 % of 10 is 1.25, which leaves a cost of
        // 8.75.
        teclea(d.mdto, "12,5");
        EXPECT_DOUBLE_EQ(art().field("Upcoste").asFloat(), 8.75);
        EXPECT_FALSE(d.vupcoste->isEnabled());
        teclea(d.DBEdit2, "11"); // the second tariff changes nothing of the cost
        EXPECT_DOUBLE_EQ(art().field("Upcoste").asFloat(), 8.75);
        // With a discount in force a new first price recalculates the cost: 20 less 2.50 is 17.50.
        teclea(d.vpventa, "20");
        EXPECT_DOUBLE_EQ(art().field("Upcoste").asFloat(), 17.5);
        // A zero discount hands the cost back to the user. The 7 typed next must survive the
        // change of price to 30, because nothing is derived from the price any more.
        teclea(d.mdto, "0");
        EXPECT_TRUE(d.vupcoste->isEnabled());
        teclea(d.vupcoste, "7");
        teclea(d.vpventa, "30");
        EXPECT_DOUBLE_EQ(art().field("Upcoste").asFloat(), 7);
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(user.textos(), QStringList{});
    EXPECT_EQ(filas("ARTICULO.DB", {"Ref", "Nombre", "Familia", "Pventa", "Dto", "Upcoste"}).last(),
              "N1 | NUEVO | LIB | 30 | 0 | 7");
}

TEST_F(VentanasArticulos, AnArticleNeedsAReferenceAndAKnownFamily) {
    conFicha(w->nuevo, [this](Tdlgart& d) {
        teclea(d.vref, "");
        EXPECT_EQ(user.textos(), QStringList{"Referencia no válida"});
        // The focus goes back to the rejected control only once pending events have run, so they
        // are processed before the focus is checked.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), d.vref);
        teclea(d.vref, "N1");
        teclea(d.vfam, "XYZ");
        EXPECT_EQ(user.textos().last(), "Familia no válida");
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), d.vfam);
        // Towards an earlier control nothing is checked; OK checks again, the empty family too.
        const int mensajes = static_cast<int>(user.textos().size());
        d.vnombre->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(user.textos().size(), mensajes);
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(user.textos().mid(mensajes), QStringList{"Familia no válida"});
        EXPECT_EQ(QApplication::focusWidget(), d.vfam);
        // The family is emptied by keyboard and left towards the earlier vnombre, where no check
        // runs on leaving. The second message can therefore come only from OK, which has to check
        // the empty code itself.
        d.vfam->setFocus();
        d.vfam->selectAll();
        QTest::keyClick(d.vfam, Qt::Key_Backspace);
        d.vnombre->setFocus();
        QApplication::processEvents();
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(user.textos().mid(mensajes), (QStringList{"Familia no válida", "Familia no válida"}));
    });
    // Still the fixture's four articles: the refused OK stored nothing.
    EXPECT_EQ(columna("ARTICULO.DB", "Ref").size(), 4);
}

TEST_F(VentanasArticulos, F2InTheFamilyPicksOneAndTheSuppliersWaitForAReference) {
    conFicha(w->nuevo, [this](Tdlgart& d) {
        // The supplier rows are tied to the article by its reference, so without one the page
        // change is refused and the first page comes back.
        d.pc1->setCurrentWidget(d.p2);
        EXPECT_EQ(user.textos(), QStringList{"Referencia no válida"});
        EXPECT_EQ(d.pc1->currentWidget(), d.p1);
        teclea(d.vref, "N3");
        // Prepared before F2 is pressed, because the key opens the family list as a modal window
        // and the test gets no other chance to act in it.
        alAbrirseModal([](QWidget* modal) {
            auto* familias = modal->findChild<Tbrwfam*>();
            ASSERT_NE(familias, nullptr);
            ASSERT_TRUE(familias->table()->locate("Codigo", "MAT"));
            QTest::keyClick(familias->DBGrid1, Qt::Key_Return);
        });
        d.vfam->setFocus();
        QTest::keyClick(d.vfam, Qt::Key_F2);
        EXPECT_EQ(art().field("Familia").asString(), "MAT");
        EXPECT_EQ(d.nomfam->text(), "MATERIAL");
        // Asks the dialog for its own focus child instead of the application, so the check does
        // not depend on which window is active after the picker closes.
        EXPECT_EQ(d.focusWidget(), d.vfam);
    });
}

// The repeated reference passes when its control is left and is found when OK posts the record.
// The dialog then stays open with the focus on the reference, and the stored L2, third in
// reference order, keeps its description.
TEST_F(VentanasArticulos, ADuplicateReferenceIsToldAndTheDialogStaysOnIt) {
    conFicha(w->nuevo, [this](Tdlgart& d) {
        teclea(d.vref, "L2");
        teclea(d.vnombre, "OTRO");
        teclea(d.vfam, "MAT");
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(user.textos(), QStringList{"Error en la tabla ARTICULO\nCódigo ya existe"});
        EXPECT_EQ(QApplication::focusWidget(), d.vref);
    });
    EXPECT_EQ(filas("ARTICULO.DB", {"Ref", "Nombre"}).at(2), "L2 | INGLES: LIBRO DEL ALUMNO");
}

// Neither button closes the dialog from the supplier page; the user has to go back to the first
// page, which puts the focus on the bar code, and Cancel works from there. A stored article has
// its reference locked, so the dialog starts on the description.
TEST_F(VentanasArticulos, TheDialogDoesNotCloseWhileTheSuppliersShow) {
    conArticulo("L1", [](Tdlgart& d) {
        EXPECT_FALSE(d.vref->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d.vnombre);
        d.pc1->setCurrentWidget(d.p2);
        EXPECT_EQ(QApplication::focusWidget(), d.proveedores->DBGrid1);
        d.cancelar()->click();
        EXPECT_TRUE(d.isVisible());
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        d.pc1->setCurrentWidget(d.p1);
        EXPECT_EQ(QApplication::focusWidget(), d.vbarras);
        d.cancelar()->click();
        EXPECT_FALSE(d.isVisible());
    });
}

TEST_F(VentanasArticulos, TheSupplierGridShowsTheArticlesRowsAndSkipsWhatIsNotTyped) {
    conArticulo("L1", [](Tdlgart& d) {
        d.pc1->setCurrentWidget(d.p2);
        DataGrid* rejilla = d.proveedores->DBGrid1;
        const QAbstractItemModel* m = rejilla->model();
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(m->data(m->index(0, RejillaArtprov::ColNombre)).toString(), "EDITORIAL SUR");
        EXPECT_EQ(m->data(m->index(1, RejillaArtprov::ColNombre)).toString(), "PAPELERIA NORTE");
        // Each case stands on column "desde" of row "fila", asks for column "hacia" and must end
        // on "queda" of the same row.
        struct Caso {
            int fila, desde, hacia, queda;
        };
        // With a discount the cost is calculated, so going from Dto to the cost in row 1 lands on
        // the supplier instead; in row 0, without discount, the cost can be entered. The
        // supplier's name is passed over in the direction of travel: forwards from the supplier to
        // Refp, backwards from Refp to the supplier.
        const Caso casos[] = {
            {1, RejillaArtprov::ColDto, RejillaArtprov::ColCoste, RejillaArtprov::ColProveedor}, // Dto 5
            {0, RejillaArtprov::ColDto, RejillaArtprov::ColCoste, RejillaArtprov::ColCoste},     // Dto 0
            {0, RejillaArtprov::ColProveedor, RejillaArtprov::ColNombre, RejillaArtprov::ColRefp},
            {0, RejillaArtprov::ColRefp, RejillaArtprov::ColNombre, RejillaArtprov::ColProveedor},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.fila * 100 + c.desde * 10 + c.hacia);
            rejilla->setCurrentIndex(m->index(c.fila, c.desde));
            // Events are processed after each move, so that a correction of the current cell made
            // later by the grid is complete before the next move or check.
            QApplication::processEvents();
            rejilla->setCurrentIndex(m->index(c.fila, c.hacia));
            QApplication::processEvents();
            EXPECT_EQ(rejilla->currentIndex().column(), c.queda);
            EXPECT_EQ(rejilla->currentIndex().row(), c.fila);
        }
        // The dialog does not close while the supplier page shows, so the step ends by going back
        // to the first page.
        d.pc1->setCurrentWidget(d.p1);
    });
}

TEST_F(VentanasArticulos, ANewSupplierRowIsPickedTypedAndPostedWithItsNetCost) {
    // The supplier list is replaced in the fixture by a selection that returns this number, so
    // bproveedor puts 11 in the row without opening a window.
    proveedorElegido = 11;
    conArticulo("L1", [](Tdlgart& d) {
        d.pc1->setCurrentWidget(d.p2);
        RejillaArtprov& p = *d.proveedores;
        p.nuevo1->click();
        QApplication::processEvents();
        EXPECT_EQ(p.DBGrid1->currentIndex().column(), RejillaArtprov::ColProveedor);
        // Nothing but the supplier takes input while the row names none.
        QAbstractItemModel* m = p.DBGrid1->model();
        const int fila = p.DBGrid1->currentIndex().row();
        p.DBGrid1->setCurrentIndex(m->index(fila, RejillaArtprov::ColPvp));
        QApplication::processEvents();
        EXPECT_EQ(p.DBGrid1->currentIndex().column(), RejillaArtprov::ColProveedor);
        p.bproveedor->click();
        EXPECT_EQ(m->data(m->index(fila, RejillaArtprov::ColNombre)).toString(), "LIBRERIA ESTE");
        // Checks that the grid accepted the cell before writing to it, since the grid may move the
        // current cell elsewhere. A failed ASSERT here leaves just the lambda, and the rest of the
        // test goes on.
        const auto escribe = [&](int columna, const QString& texto) {
            p.DBGrid1->setCurrentIndex(m->index(fila, columna));
            QApplication::processEvents();
            ASSERT_EQ(p.DBGrid1->currentIndex().column(), columna);
            ASSERT_TRUE(m->setData(m->index(fila, columna), texto, Qt::EditRole));
        };
        escribe(RejillaArtprov::ColRefp, "ES-1");
        escribe(RejillaArtprov::ColPvp, "20");
        // 5 % of 20 is 1.00, so the row is stored with a net cost of 19 although no cost is typed.
        escribe(RejillaArtprov::ColDto, "5");
        p.DBGrid1->setCurrentIndex(m->index(fila, RejillaArtprov::ColCoste)); // leaving Dto posts
        QApplication::processEvents();
        EXPECT_FALSE(p.artprov().isEditing());
        d.pc1->setCurrentWidget(d.p1);
    });
    EXPECT_EQ(user.textos(), QStringList{});
    EXPECT_EQ(filas("artprov", {"Ref", "Proveedor", "Refp", "Pventa", "Dto", "Pcoste"}),
              (QStringList{"L1 | 7 |  | 15 | 0 | 15", "L1 | 9 |  | 16 | 5 | 15.2", "L1 | 11 | ES-1 | 20 | 5 | 19",
                           "M1 | 7 |  | 17 | 0 | 17"}));
}

// Leaving the page ends the editing in two ways: a new row without supplier is dropped, and one
// that names a supplier is posted. The second row is left with its price of 8 just written and no
// move to another cell, so the page change itself has to store it.
TEST_F(VentanasArticulos, LeavingTheSupplierPageSettlesTheRowBeingTyped) {
    proveedorElegido = 11;
    conArticulo("L1", [](Tdlgart& d) {
        RejillaArtprov& p = *d.proveedores;
        d.pc1->setCurrentWidget(d.p2);
        p.nuevo1->click(); // a new row naming no supplier is dropped
        d.pc1->setCurrentWidget(d.p1);
        EXPECT_FALSE(p.artprov().isEditing());
        d.pc1->setCurrentWidget(d.p2);
        p.nuevo1->click();
        p.bproveedor->click();
        QAbstractItemModel* m = p.DBGrid1->model();
        const int fila = p.DBGrid1->currentIndex().row();
        p.DBGrid1->setCurrentIndex(m->index(fila, RejillaArtprov::ColPvp));
        ASSERT_TRUE(m->setData(m->index(fila, RejillaArtprov::ColPvp), "8", Qt::EditRole));
        d.pc1->setCurrentWidget(d.p1);
        EXPECT_FALSE(p.artprov().isEditing());
        EXPECT_EQ(d.pc1->currentWidget(), d.p1);
    });
    EXPECT_EQ(filas("artprov", {"Ref", "Proveedor", "Pventa"}),
              (QStringList{"L1 | 7 | 15", "L1 | 9 | 16", "L1 | 11 | 8", "M1 | 7 | 17"}));
}

TEST_F(VentanasArticulos, ASupplierTwiceForOneArticleIsTold) {
    proveedorElegido = 7;
    conArticulo("L1", [this](Tdlgart& d) {
        d.pc1->setCurrentWidget(d.p2);
        RejillaArtprov& p = *d.proveedores;
        p.nuevo1->click();
        p.bproveedor->click();
        // L1 already has supplier 7. The post gives its message and then throws Abort, so the row
        // is still being edited and nothing is stored.
        EXPECT_THROW(p.artprov().post(), engine::Abort);
        EXPECT_EQ(user.textos(), QStringList{"Referencia proveedor ya existe"});
        // The row must be cancelled before the page is left, because leaving would try to post the
        // same duplicate again.
        p.artprov().cancel();
        d.pc1->setCurrentWidget(d.p1);
    });
    EXPECT_EQ(columna("artprov", "Ref").size(), 3);
}

// The supplier row of N2 reaches the table before the article itself is stored. Cancelling the
// article has to delete that row, or it would remain under a reference that no article has.
TEST_F(VentanasArticulos, CancellingANewArticleTakesTheSupplierRowsPostedForIt) {
    proveedorElegido = 9;
    conFicha(w->nuevo, [](Tdlgart& d) {
        teclea(d.vref, "N2");
        d.pc1->setCurrentWidget(d.p2);
        d.proveedores->nuevo1->click();
        d.proveedores->bproveedor->click();
        d.proveedores->artprov().post();
        d.pc1->setCurrentWidget(d.p1);
        d.cancelar()->click(); // "¿ Cancelar edición ?" answered yes
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(columna("artprov", "Ref"), (QStringList{"L1", "L1", "M1"}));
    EXPECT_EQ(columna("ARTICULO.DB", "Ref").size(), 4);
}

TEST_F(VentanasArticulos, DeletingAnArticleTakesItsThreeSupplierRowsOrNothing) {
    proveedorArticulo("L1", 11, 1, 0, 1);
    // The failure is set on the supplier rows, so the delete must leave the article and its three
    // rows as they were. Each delete asks for confirmation, which is why a Yes is queued before
    // each trigger.
    haceFallar(curso(), "artprov");
    ASSERT_TRUE(art().locate("Ref", "L1"));
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(user.textos(), (QStringList{"¿Seguro que quiere borrar el registro?", "Error al borrar registro"}));
    EXPECT_EQ(columna("ARTICULO.DB", "Ref"), (QStringList{"C1", "L1", "L2", "M1"}));
    EXPECT_EQ(columna("artprov", "Ref"), (QStringList{"L1", "L1", "L1", "M1"}));

    dejaDeFallar(curso(), "artprov");
    // Located again so that the second attempt is sure to act on L1, wherever the failed one left
    // the table.
    ASSERT_TRUE(art().locate("Ref", "L1"));
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(columna("ARTICULO.DB", "Ref"), (QStringList{"C1", "L2", "M1"}));
    EXPECT_EQ(columna("artprov", "Ref"), QStringList{"M1"});
    EXPECT_EQ(refsEnRejilla(), (QStringList{"C1", "L2", "M1"}));
    // The shared supplier table must have followed the delete too: of four rows just the one of M1
    // is left.
    EXPECT_EQ(dm1()->dataset("artp").recordCount(), 1);
}

// The range changes only when a known family is entered. An unknown code gives the message and
// returns the focus, first with the four articles still listed and later with the range of MAT
// still in place.
TEST_F(VentanasArticulos, TheFamilyOrderRangesTheListToTheFamilyTyped) {
    w->seleccionaIndice(Tbrwart::kOrdenFamilias);
    EXPECT_TRUE(w->pfamilia->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->mcfam);
    EXPECT_EQ(w->mcfam->text(), "0");
    teclea(w->mcfam, "XYZ");
    EXPECT_EQ(user.textos(), QStringList{"Familia no válida"});
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->mcfam);
    EXPECT_EQ(refsEnRejilla().size(), 4);
    teclea(w->mcfam, "MAT");
    EXPECT_EQ(w->mnfam->text(), "MATERIAL");
    EXPECT_EQ(refsEnRejilla(), QStringList{"C1"});
    EXPECT_EQ(QApplication::focusWidget(), w->clave);
    teclea(w->mcfam, "XYZ"); // the range stays as it was
    EXPECT_EQ(user.textos(), (QStringList{"Familia no válida", "Familia no válida"}));
    EXPECT_EQ(refsEnRejilla(), QStringList{"C1"});
    teclea(w->mcfam, "0"); // clears the name only
    EXPECT_EQ(w->mnfam->text(), "");
    EXPECT_EQ(refsEnRejilla(), QStringList{"C1"});
    // F5 leaves the family order for the first one, without the range.
    QTest::keyClick(w->clave, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentIndex(), 0);
    EXPECT_FALSE(w->pfamilia->isVisible());
    EXPECT_EQ(refsEnRejilla(), (QStringList{"C1", "L1", "L2", "M1"}));
    // The orders go round: from 0 two presses reach 2, the family order, and a third one goes back
    // to 0.
    QTest::keyClick(w->clave, Qt::Key_F5);
    QTest::keyClick(w->clave, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentIndex(), 2);
    QTest::keyClick(w->clave, Qt::Key_F5);
    EXPECT_EQ(w->indice->currentIndex(), 0);
}

// The picked code goes through the same range as a typed one, and the table ends on the first row
// of the range. "INGLES: LIBRO..." sorts before both descriptions that begin with "LIBRO", hence
// L2 first.
TEST_F(VentanasArticulos, AFamilyPickedRangesTheList) {
    w->seleccionaIndice(Tbrwart::kOrdenFamilias);
    alAbrirseModal([](QWidget* modal) {
        auto* familias = modal->findChild<Tbrwfam*>();
        ASSERT_NE(familias, nullptr);
        ASSERT_TRUE(familias->table()->locate("Codigo", "LIB"));
        QTest::keyClick(familias->DBGrid1, Qt::Key_Return);
    });
    w->bfam->click();
    EXPECT_EQ(w->mcfam->text(), "LIB");
    EXPECT_EQ(w->mnfam->text(), "LIBROS");
    EXPECT_EQ(refsEnRejilla(), (QStringList{"L2", "L1", "M1"})); // by family, then description
    EXPECT_EQ(art().field("Ref").asString(), "L2");
}

TEST_F(VentanasArticulos, ClosingTheListLeavesTheSharedTableUnfilteredOnTheSameRow) {
    // The stock filter hides L2, whose stock is 0. The table outlives the window, so a filter left
    // on it would also hide the row from its other users.
    w->bfiltro->trigger();
    EXPECT_EQ(refsEnRejilla(), (QStringList{"C1", "L1", "M1"}));
    ASSERT_TRUE(art().locate("Ref", "M1"));
    // The list window is gone from here on, so w must not be used again; the remaining checks go
    // through the shared table.
    area->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(openers_detail::abierta<Tbrwart>(), nullptr);
    EXPECT_FALSE(art().filtered());
    EXPECT_EQ(art().recordCount(), 4);
    EXPECT_EQ(art().field("Ref").asString(), "M1");
}

// The search runs on a query of its own, and the shared table moves to the article once one has
// been picked. An empty first fragment does not even open the query.
TEST_F(VentanasArticulos, TheFreeSearchFindsBothFragmentsAndTheListGoesToThePickedArticle) {
    alAbrirseModal([](QWidget* modal) {
        auto* d = qobject_cast<Tdlgart1*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->aceptar()->isVisible());
        EXPECT_EQ(d->cancelar()->text(), "Cerrar");
        d->bbuscar->click(); // nothing without a first fragment
        EXPECT_FALSE(d->art1().active());
        d->Edit1->setText("lib");
        d->Edit2->setText("ingl");
        d->bbuscar->click();
        const QAbstractItemModel* m = d->DBGrid1->model();
        QStringList filas;
        for (int row = 0; row < m->rowCount(); ++row) {
            QStringList celdas;
            for (int col = 0; col < m->columnCount(); ++col)
                celdas << m->data(m->index(row, col)).toString();
            filas << celdas.join(" | ");
        }
        // The rows are sorted as joined text, since the order of the search result is not what is
        // being checked.
        filas.sort();
        // The last column is the price with VAT. Both articles are of class S, at 4 %: 20.00
        // becomes 20.80 and 18.00 becomes 18.72.
        EXPECT_EQ(filas, (QStringList{"L1 | LIBRO DE INGLÉS 1 | 5 | 20,00 | 20,80",
                                      "L2 | INGLES: LIBRO DEL ALUMNO | 0 | 18,00 | 18,72"}));
        // The stock box takes effect at the next search: L2 drops out and L1 is the single row
        // left to pick.
        d->mstock->setChecked(true);
        d->bbuscar->click();
        ASSERT_EQ(m->rowCount(), 1);
        d->DBGrid1->setCurrentIndex(m->index(0, 0));
        Q_EMIT d->DBGrid1->openRequested();
    });
    w->bsql->trigger();
    EXPECT_EQ(sesion().articuloseleccionado, "L1");
    EXPECT_EQ(art().field("Ref").asString(), "L1");
}

TEST_F(VentanasArticulos, PickingAnArticleGivesItsReferenceAndDescription) {
    // The list opened by SetUp is closed first, so that the one found below is the picker's own.
    area->closeAllSubWindows();
    alAbrirseModal([](QWidget* modal) {
        auto* lista = modal->findChild<Tbrwart*>();
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->indice->currentIndex(), 1); // by description unless asked by code
        ASSERT_TRUE(lista->table()->locate("Ref", "C1"));
        QTest::keyClick(lista->DBGrid1, Qt::Key_Return);
    });
    // The call opens the list and returns the reference once Enter has picked the row, so the
    // steps above had to be set beforehand. The description comes back separately, through the
    // session.
    EXPECT_EQ(eleccion::articulo(), QVariant("C1"));
    EXPECT_EQ(sesion().nombrearticuloseleccionado, "CUADERNO INGLÉS");
}

// Opens the family list on the fixture's two families, LIB and MAT, for the tests of the family
// dialog.
class VentanasFamilias : public ArticulosFixture {
protected:
    void SetUp() override {
        ArticulosFixture::SetUp();
        ASSERT_TRUE(ventanas::abre("Tbrwfam"));
        w = openers_detail::abierta<Tbrwfam>();
        ASSERT_NE(w, nullptr);
    }
    Tbrwfam* w = nullptr;
};

TEST_F(VentanasFamilias, ANewFamilyNeedsACodeNotTakenYet) {
    ::conDialogo<Tdlgfam>(driver, w->nuevo, [this](Tdlgfam& d) {
        EXPECT_EQ(QApplication::focusWidget(), d.vcodigo);
        tecleaYSale(d.vcodigo, "");
        EXPECT_EQ(user.textos(), QStringList{"Código no válido"});
        // An empty code is refused on leaving the control, but a repeated one is accepted until OK
        // tries to post it. The dialog stays open after that failure, so the same record can be
        // corrected to UNI and stored.
        tecleaYSale(d.vcodigo, "LIB");
        tecleaYSale(d.vnombre, "OTROS LIBROS");
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(user.textos().last(), "Error en la tabla FAMILIAS\nCódigo ya existe");
        tecleaYSale(d.vcodigo, "UNI");
        tecleaYSale(d.vnombre, "UNIFORMES");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // LIB keeps its name, so the refused attempt with "OTROS LIBROS" changed nothing.
    EXPECT_EQ(filas("Familias.db", {"Codigo", "Nombre"}), (QStringList{"LIB | LIBROS", "MAT | MATERIAL", "UNI | UNIFORMES"}));
}

TEST_F(VentanasFamilias, AnExistingFamilyKeepsItsCode) {
    // The edit command opens the family on which the shared table stands. Its code is locked, so
    // the focus starts on the name.
    ASSERT_TRUE(dm1()->dataset("fam").locate("Codigo", "MAT"));
    ::conDialogo<Tdlgfam>(driver, w->editar, [](Tdlgfam& d) {
        EXPECT_FALSE(d.vcodigo->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d.vnombre);
    });
}

} // namespace
