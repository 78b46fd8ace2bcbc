// The register of purchase and expense invoices as the office uses it: new entries and what they
// take from the filter, the company and the previous new entry; the supplier filter; the VAT and
// surcharge amounts worked out on leaving a base; an entry number another desktop took meanwhile.

#include "backoffice/ui/brwfrasprov.h"
#include "backoffice/ui/dlgfraprov.h"
#include "compras_fixture.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_lookup_combo.h"
#include "framework/filtro_codigo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the purchase invoice list and its entry dialog through keystrokes and clicks, then checks
// the outcome in the widgets, in the shared `fpro()` table and in rows read back from FRAPROV.db.
// `SetUp` opens the list by its registered name and keeps it in `w`. Tests put rows in place
// directly with `entrada`, or hand steps to `nueva`, which presses the new-entry button and runs
// them on the dialog. Checks inside those steps see the record while it is still being edited;
// `registro` afterwards shows what was stored.
class ComprasVentanas : public ComprasFixture {
protected:
    void SetUp() override {
        // The base set-up goes first: it registers the windows that `ventanas::abre` looks up and
        // grants the rights for their options.
        ComprasFixture::SetUp();
        sesion().opcionactual = Tbrwfrasprov::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwfrasprov"));
        w = abierta<Tbrwfrasprov>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `w`
        // without checking it.
        ASSERT_NE(w, nullptr);
    }

    static void entrada(double orden, double proveedor, const QString& nombre, const QString& factura) {
        // Written straight to the table, past the dialog, so none of its defaults apply: dates,
        // group, rates and bases stay empty unless a test fills them.
        add(fpro(), {{"Orden", orden}, {"PROVEEDOR", proveedor}, {"Nompro", nombre}, {"FACTURA", factura}});
    }

    // A new entry through the window: `paso` runs on its dialog.
    void nueva(std::function<void(Tdlgfraprov&)> paso) {
        conDialogo<Tdlgfraprov>(driver, w->nuevo, std::move(paso));
        muestraActiva(*area); // the office comes back to the list
    }

    static QStringList registro(const QStringList& campos) { return filas("FRAPROV.db", campos); }

    QStringList facturasEnRejilla() const {
        QStringList textos;
        // Reading through the grid's model gives the rows as filtered and ordered on screen;
        // column 4 is the invoice number.
        const QAbstractItemModel* model = w->DBGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            textos << model->data(model->index(row, 4), Qt::DisplayRole).toString();
        return textos;
    }

    Tbrwfrasprov* w = nullptr;
};

TEST_F(ComprasVentanas, AFirstEntryTakesNumberOneTodayGroupOneAndTheCompanysRates) {
    nueva([](Tdlgfraprov& d) {
        EXPECT_EQ(d.vorden->text(), "1");
        EXPECT_FALSE(d.vorden->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d.vfecha);
        for (const char* fecha : {"FECHA", "Fechafra", "Vto"})
            EXPECT_EQ(fpro().field(fecha).asDate(), QDate::currentDate()) << fecha;
        EXPECT_EQ(fpro().field("Grupo").asFloat(), 1);
        EXPECT_EQ(d.mgrupo->currentText(), "GENERALES");
        // Supplier 0 depends on the fixture clearing `recordado()`; a supplier left over from an
        // earlier test would be proposed here.
        EXPECT_EQ(fpro().field("PROVEEDOR").asFloat(), 0); // nothing remembered yet
        const double iva[] = {21, 10, 4}, re[] = {5.2, 1.4, 0.5};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fpro().field(QStringLiteral("Iva%1").arg(i + 1)).asFloat(), iva[i]);
            EXPECT_EQ(fpro().field(QStringLiteral("Re%1").arg(i + 1)).asFloat(), re[i]);
            EXPECT_FALSE(d.viva[i]->isEnabled());
        }
        tecleaYSale(d.vproveedor, "2");
        EXPECT_EQ(d.vnompro->text(), "LIMPIEZAS NORTE");
        // Typed in lower case on purpose: the stored row below holds F-10.
        tecleaYSale(d.vfactura, "f-10");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos(), QStringList{});
    EXPECT_EQ(registro({"Orden", "PROVEEDOR", "Nompro", "FACTURA", "Grupo", "Nomgrupo"}),
              QStringList{"1 | 2 | LIMPIEZAS NORTE | F-10 | 1 | GENERALES"});
}

TEST_F(ComprasVentanas, ANewEntryOfThePreviousSupplierRepeatsItsGroupPaymentAndSurchargesAnotherKeepsTheCompanys) {
    nueva([](Tdlgfraprov& d) {
        tecleaYSale(d.vproveedor, "2");
        // Group and payment method are set on the record itself, while the surcharges go through
        // their edits. Rate 2 is left alone, so the entry holds 1, 1.4 and 0 against the company's
        // 5.2, 1.4 and 0.5.
        fpro().field("Grupo").setValue(3);
        fpro().field("Fpago").setValue(2);
        tecleaYSale(d.vporre[0], "1");
        tecleaYSale(d.vporre[2], "0");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    nueva([](Tdlgfraprov& d) {
        EXPECT_EQ(d.vorden->text(), "2");
        EXPECT_EQ(d.vproveedor->text(), "2"); // the remembered supplier, all suppliers being shown
        // The remembered supplier is proposed, but the group is still the default 1; the previous
        // entry's values arrive only once the supplier field is left.
        EXPECT_EQ(fpro().field("Grupo").asFloat(), 1);
        tecleaYSale(d.vproveedor, "2");
        EXPECT_EQ(d.mgrupo->currentText(), "MATERIAL");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    nueva([](Tdlgfraprov& d) {
        // The previous entry belongs to supplier 2, so 7 repeats nothing: group 1, the company's
        // surcharges and an empty payment method, even though the supplier's own row has Fpago 1.
        tecleaYSale(d.vproveedor, "7");
        EXPECT_EQ(d.vnompro->text(), "LUZ Y GAS");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(registro({"Orden", "PROVEEDOR", "Grupo", "Nomgrupo", "Fpago", "Re1", "Re2", "Re3"}),
              (QStringList{"1 | 2 | 3 | MATERIAL | 2 | 1 | 1.4 | 0", "2 | 2 | 3 | MATERIAL | 2 | 1 | 1.4 | 0",
                           "3 | 7 | 1 | GENERALES |  | 5.2 | 1.4 | 0.5"}));
}

TEST_F(ComprasVentanas, TheFilterShowsOneSuppliersEntriesAndANewEntryStartsOnIt) {
    entrada(1, 5, "EDITORIAL MAR", "E-1");
    entrada(2, 1, "PAPELERIA SOL", "P-1");
    entrada(3, 5, "EDITORIAL MAR", "E-2");
    // The rows were added behind the window's back; showing all suppliers brings them into the
    // grid.
    w->filtro->btodosClick();
    EXPECT_EQ(w->filtro->nomprov->text(), "TODOS LOS PROVEEDORES");
    EXPECT_EQ(facturasEnRejilla(), (QStringList{"E-1", "P-1", "E-2"}));

    tecleaYSale(w->filtro->codprov, "5");
    EXPECT_EQ(w->filtro->nomprov->text(), "EDITORIAL MAR");
    EXPECT_EQ(facturasEnRejilla(), (QStringList{"E-1", "E-2"}));
    // These steps end without OK, so nothing is saved: the full list at the end still has three
    // rows.
    nueva([](Tdlgfraprov& d) {
        EXPECT_EQ(d.vproveedor->text(), "5");
        EXPECT_EQ(d.vnompro->text(), "EDITORIAL MAR");
        // The number follows the highest Orden, 3, and not the two rows shown, which would give 3
        // again.
        EXPECT_EQ(d.vorden->text(), "4");
    });

    // A refused code leaves the previous filter in force, so the grid still lists supplier 5.
    tecleaYSale(w->filtro->codprov, "99");
    EXPECT_EQ(textos(), QStringList{"Proveedor inexistente"});
    EXPECT_EQ(QApplication::focusWidget(), w->filtro->codprov);
    EXPECT_EQ(facturasEnRejilla(), (QStringList{"E-1", "E-2"}));
    // Code 0 stands for all suppliers, the same state as `btodosClick` gives.
    tecleaYSale(w->filtro->codprov, "0");
    EXPECT_EQ(w->filtro->nomprov->text(), "TODOS LOS PROVEEDORES");
    EXPECT_EQ(facturasEnRejilla().size(), 3);
}

TEST_F(ComprasVentanas, TheSearchFindsAnInvoiceOfTheSupplierShown) {
    entrada(1, 5, "EDITORIAL MAR", "E-1");
    entrada(2, 1, "PAPELERIA SOL", "E-5");
    entrada(3, 5, "EDITORIAL MAR", "E-7");
    tecleaYSale(w->filtro->codprov, "5");
    w->talbaran->setFocus();
    // No invoice is called E-6; the search stops at the next one up among supplier 5's entries,
    // E-7, whose Orden is 3.
    QTest::keyClicks(w->talbaran, "E-6");
    EXPECT_EQ(fpro().field("Orden").asFloat(), 3);
}

TEST_F(ComprasVentanas, AnUnknownSupplierInTheDialogIsRefusedAndKeepsTheFocus) {
    nueva([this](Tdlgfraprov& d) {
        tecleaYSale(d.vproveedor, "99");
        EXPECT_EQ(textos(), QStringList{"Proveedor no existe"});
        EXPECT_EQ(QApplication::focusWidget(), d.vproveedor);
    });
}

TEST_F(ComprasVentanas, LeavingABaseOrASurchargeRateWorksOutTheBracketsAmountsWhichStayEditable) {
    nueva([](Tdlgfraprov& d) {
        tecleaYSale(d.vproveedor, "1");
        tecleaYSale(d.vbase[0], "100");
        EXPECT_EQ(fpro().field("Cuotai1").asFloat(), 21);
        EXPECT_EQ(fpro().field("Cuotar1").asFloat(), 5.2);
        // Leaving the rate recalculates too, without touching the base again: 0 % of 100 takes the
        // surcharge from 5.2 to 0.
        tecleaYSale(d.vporre[0], "0");
        EXPECT_EQ(fpro().field("Cuotar1").asFloat(), 0);
        // Amounts are rounded to cents: 10 % of 33.33 is 3.333, kept as 3.33.
        tecleaYSale(d.vbase[1], "33,33");
        EXPECT_EQ(fpro().field("Cuotai2").asFloat(), 3.33);
        EXPECT_EQ(fpro().field("Cuotar2").asFloat(), 0.47); // 1,4 % of 33,33
        // Leaving an amount must not trigger the calculation, or the typed 3.34 would fall back to
        // 3.33. The VAT total then follows the typed figure: 21 + 3.34 = 24.34.
        tecleaYSale(d.vcuotai[1], "3,34"); // the supplier's own figure
        EXPECT_EQ(fpro().field("Cuotai2").asFloat(), 3.34);
        EXPECT_EQ(d.vtoti->text(), "24,34");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(registro({"Cuotai1", "Cuotar1", "Cuotai2"}), QStringList{"21 | 0 | 3.34"});
    EXPECT_EQ(fpro().field("totalfra").asFloat(), 158.14); // 133,33 + 24,34 + 0,47
}

TEST_F(ComprasVentanas, DeletingTheLastEntryGivesItsNumberAgain) {
    entrada(1, 5, "EDITORIAL MAR", "E-1");
    entrada(2, 1, "PAPELERIA SOL", "P-1");
    w->filtro->btodosClick();
    // Deletion acts on the current record, hence the move to entry 2. The answer is queued
    // beforehand because the confirmation is asked during `borrarClick`.
    fpro().last();
    user.service.queueAnswer(MessageButton::Yes);
    w->borrarClick();
    EXPECT_EQ(registro({"Orden"}), QStringList{"1"});
    // With entry 2 gone the highest number left is 1, so 2 is proposed again.
    nueva([](Tdlgfraprov& d) { EXPECT_EQ(d.vorden->text(), "2"); });
}

// Two desktops propose the same number; the one that posts second saves what was typed under the
// next number instead of being refused on a number it cannot change.
TEST_F(ComprasVentanas, ANumberAnotherDesktopTookMeanwhileMakesOkSaveTheEntryUnderTheNextOne) {
    entrada(1, 5, "EDITORIAL MAR", "E-1");
    std::unique_ptr<engine::Database> otro = otroEscritorio();
    nueva([&](Tdlgfraprov& d) {
        EXPECT_EQ(d.vorden->text(), "2");
        engine::Table suyo(*otro, "FRAPROV.db");
        suyo.open();
        // The moment matters: the other desktop posts its entry 2 after this dialog has proposed 2
        // and before OK, so the clash only appears on saving.
        add(suyo, {{"Orden", 2}, {"PROVEEDOR", 7}, {"Nompro", "LUZ Y GAS"}, {"FACTURA", "L-1"}});
        tecleaYSale(d.vproveedor, "1");
        tecleaYSale(d.vfactura, "P-9");
        tecleaYSale(d.vbase[0], "10");
        d.aceptar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos(), QStringList{});
    // The other desktop's row keeps number 2 untouched, and the typed supplier, invoice and base
    // all survive the move to 3.
    EXPECT_EQ(registro({"Orden", "PROVEEDOR", "FACTURA", "Base1"}),
              (QStringList{"1 | 5 | E-1 | ", "2 | 7 | L-1 | ", "3 | 1 | P-9 | 10"}));
}

TEST_F(ComprasVentanas, WithoutTheRightToAddNothingOpens) {
    // The right is withdrawn with the window already open, so it has to be looked up at the click
    // and not only on opening.
    grant(1, Tbrwfrasprov::tituloOpcion(), "VFBI");
    // Called directly and not through `nueva`, since no dialog is expected to appear for the steps
    // to run on.
    w->nuevoClick();
    EXPECT_EQ(textos(), QStringList{" Acceso denegado "});
    EXPECT_EQ(registro({"Orden"}), QStringList{});
}

} // namespace
