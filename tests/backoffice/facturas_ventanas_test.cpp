// The direct invoices' window: a series at a time or one customer's, a new invoice and its lines
// through the invoice dialog, deleting an invoice with its stock, the accounting toggle, printing
// the invoices marked, and e-mailing an invoice as exportar/<number>.pdf.

#include "backoffice/ui/brwfclidir.h"
#include "backoffice/ui/dialogo_linea_venta.h"
#include "backoffice/ui/dlgfdir.h"
#include "backoffice/ui/dlgprnsel.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/window_registry.h"
#include "data/globales.h"
#include "facturas_fixture.h"
#include "printing/pdf_reader.h"
#include "reports/envio_correo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the invoices' window through its actions and fields as a user would, then checks the
// stored tables, the messages shown and the printed text. SetUp writes the data, grants the
// option's rights, opens the window and selects series B, so tests start on B-12 with B-11 beside
// it and A-5 out of view. Modal dialogs block the call that opens them, so their steps are handed
// over beforehand as callbacks. Printing and mailing go through replaceable functions, which lets
// a test catch the request instead of using a printer or a mail program.
class FacturasVentana : public FacturasFixture {
protected:
    void SetUp() override {
        FacturasFixture::SetUp();
        engine::Table& params = dm1()->dataset("params");
        params.first();
        params.edit();
        params.field("NOMBRE").setValue("ACADEMIA");
        params.field("EMAIL").setValue("academia@ejemplo.es");
        // The next number of series B. Storing the typed invoices 11 and 12 below leaves it at 13,
        // because a typed number raises the counter just when it reaches or passes it.
        params.field("FACTURAB").setValue(13);
        params.post();
        engine::Table& alumnos = dm1()->dataset("alumnos");
        ASSERT_TRUE(alumnos.locate("Codigo", "00012"));
        alumnos.edit();
        alumnos.field("EMAIL").setValue("luis@ejemplo.es");
        alumnos.post();
        // Typed as number 5, which takes the counter of series A to 6, the number a later test
        // expects to be proposed.
        factura("A", 5, "7", "ANA GARCIA");
        factura("B", 11, "00012", "LUIS PEREZ");
        factura("B", 12, "00012", "LUIS PEREZ");
        // Takes two L1 out of stock, leaving 3 of the 5 there were.
        lineaLibro("B", 12);
        grant(1, Tbrwfclidir::tituloOpcion(), "VMFBI");
        sesion().opcionactual = Tbrwfclidir::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwfclidir"));
        w = abierta<Tbrwfclidir>();
        ASSERT_NE(w, nullptr);
        w->series->setCurrentText("B");
        // Changing the text of the box is followed by an explicit call of its handler, which is
        // what loads the series.
        w->seriesClick();
    }
    void TearDown() override {
        // The mail test registers a lambda that refers to a local variable of its body, so it has
        // to be dropped before anything else could call it.
        dialogoCorreo::registra({});
        otroDriver.reset();
        FacturasFixture::TearDown();
    }
    // A second timer for a dialog opened from inside another one. The callback of the outer dialog
    // is still running on driver at that moment, so the inner dialog needs a timer of its own.
    std::unique_ptr<QTimer> otroDriver;
    static engine::Table& dcli() { return dm1()->dataset("dcli"); }
    Tbrwfclidir* w = nullptr;
};

// Series B has invoices 11 and 12 and the cursor stands on 12. "Todas" adds A-5, which makes
// three.
TEST_F(FacturasVentana, ASeriesShowsItsInvoicesNearTheLastOneIssued) {
    EXPECT_EQ(dcli().recordCount(), 2);
    EXPECT_EQ(dcli().field("Factura").asFloat(), 12);
    w->series->setCurrentText("Todas");
    w->seriesClick();
    EXPECT_EQ(dcli().recordCount(), 3);
}

// The action works on the current invoice, B-12, and writes to its Conta field: the first trigger
// gives S, the second goes back to N.
TEST_F(FacturasVentana, TheAccountingStateTogglesBetweenSAndN) {
    w->bestado->trigger();
    EXPECT_EQ(dcli().field("Conta").asString(), "S");
    w->bestado->trigger();
    EXPECT_EQ(dcli().field("Conta").asString(), "N");
}

TEST_F(FacturasVentana, DeletingAnInvoiceGivesItsLinesBackToStock) {
    // The answer is queued before the trigger, since the confirmation is asked while the action
    // runs.
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(filas("cabfdir.DB", {"Serie", "Factura"}), (QStringList{"A | 5", "B | 11"}));
    EXPECT_EQ(filas("linfdir.DB", {"Ref"}), QStringList{});
    ASSERT_TRUE(art().findKey({"L1"}));
    // The invoice's two books come back: 3 + 2 = 5.
    EXPECT_EQ(art().field("Stock").asFloat(), 5);
    // Deleting the last invoice does not free its number: the counter stays at 13, so the next
    // invoice will not be another 12.
    EXPECT_EQ(filas("PARAMS.DB", {"FACTURAB"}), QStringList{"13"});
}

TEST_F(FacturasVentana, EmailingInvoiceTwelveWritesItsPdfAndFillsTheMessage) {
    std::optional<MensajeCorreo> enviado;
    // Stands in for the mail dialog and keeps the message. The optional stays empty if the action
    // never gets as far as sending.
    dialogoCorreo::registra([&](const MensajeCorreo& m) { enviado = m; });
    w->ToolbarButton971->trigger();

    ASSERT_TRUE(enviado.has_value());
    // The name carries the number without the series, so A-12 and B-12 would share this file. The
    // text checked below tells which of them was written.
    const QString pdf = QDir(rutas().direxportar).filePath("12.pdf");
    EXPECT_EQ(enviado->fichero, pdf);
    EXPECT_EQ(enviado->asunto, "FRA Nº 12");
    // The recipient comes from the student's row and the sender from the company's parameters,
    // both filled in SetUp.
    EXPECT_EQ(enviado->para, "luis@ejemplo.es");
    EXPECT_EQ(enviado->de, "academia@ejemplo.es");
    EXPECT_TRUE(enviado->texto.endsWith("Reciban un cordial saludo\r\nACADEMIA"));
    const QString texto = readPdfText(pdf).all();
    EXPECT_TRUE(texto.contains("B-12")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LUIS PEREZ")) << texto.toStdString();
    EXPECT_EQ(dcli().recordCount(), 2); // still the series shown
}

TEST_F(FacturasVentana, ANewInvoiceTakesTheNextNumberOfItsSeriesAndStaysOpenAfterOk) {
    conDialogo<Tdlgfdir>(driver, w->nuevo, [&](Tdlgfdir& d) {
        EXPECT_EQ(d.mserie->text(), "B");
        // The counter of series B, shown as a proposal: nothing is stored yet.
        EXPECT_EQ(d.malb->text(), "13");
        // Leaving the field is what looks up the customer and fills in the name.
        tecleaYSale(d.mcli, "7");
        EXPECT_EQ(d.mnomcli->text(), "ANA GARCIA");
        d.aceptar()->click();
        // OK stores the header but leaves the dialog open for the lines. With OK hidden the header
        // cannot be stored again from there, and the other button now just closes.
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.aceptar()->isVisible());
        EXPECT_EQ(d.cancelar()->text(), "Cerrar");
        d.cancelar()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(filas("cabfdir.DB", {"Serie", "Factura", "Cliente", "Nombre", "Iva1", "Iva2", "Iva3"}).last(),
              "B | 13 | 7 | ANA GARCIA | 21 | 10 | 4");
    EXPECT_EQ(filas("cabfdir.DB", {"Serie"}).size(), 4);
    // Storing number 13 moves the counter on to 14.
    EXPECT_EQ(filas("PARAMS.DB", {"FACTURAB"}), QStringList{"14"});
    EXPECT_EQ(dcli().field("Factura").asFloat(), 13);
    EXPECT_EQ(user.textos(), QStringList{});
}

// "Todas" is not a series an invoice can be stored in, so the dialog falls back to A. Invoice A-5
// left that counter at 6; storing 6 takes it to 7.
TEST_F(FacturasVentana, WithEverySeriesShownANewInvoiceIsProposedInSeriesA) {
    w->series->setCurrentText("Todas");
    w->seriesClick();
    conDialogo<Tdlgfdir>(driver, w->nuevo, [&](Tdlgfdir& d) {
        EXPECT_EQ(d.mserie->text(), "A");
        EXPECT_EQ(d.malb->text(), "6");
        tecleaYSale(d.mcli, "7");
        d.aceptar()->click();
        d.cancelar()->click();
    });
    EXPECT_EQ(filas("cabfdir.DB", {"Serie", "Factura"}).mid(0, 2), (QStringList{"A | 5", "A | 6"}));
    EXPECT_EQ(filas("PARAMS.DB", {"FACTURAA"}), QStringList{"7"});
}

TEST_F(FacturasVentana, ATypedNumberTheSeriesHasIsRefusedAndNothingIsWritten) {
    conDialogo<Tdlgfdir>(driver, w->nuevo, [&](Tdlgfdir& d) {
        const QString existe = "Error en la tabla CABFDIR\nCódigo ya existe";
        // B-12 already exists, so this number replaces the proposed 13 with a taken one.
        tecleaYSale(d.malb, "12");
        tecleaYSale(d.mcli, "7"); // on to the lines, which need the invoice stored
        EXPECT_EQ(user.textos(), QStringList{existe});
        // The refusal sends the focus back to the number, the field that has to change, instead of
        // going on to the lines.
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.malb));
        // OK tries to store again and meets the same refusal, hence the second identical message.
        // The dialog stays in its unsaved state, with OK still visible.
        d.aceptar()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.aceptar()->isVisible());
        EXPECT_EQ(user.textos(), (QStringList{existe, existe}));
    });
    EXPECT_EQ(filas("cabfdir.DB", {"Serie", "Factura", "Cliente"}),
              (QStringList{"A | 5 | 7", "B | 11 | 00012", "B | 12 | 00012"}));
    EXPECT_EQ(filas("PARAMS.DB", {"FACTURAB"}), QStringList{"13"});
}

TEST_F(FacturasVentana, ALineOfTheCustomersTariffGoesToItsBaseAndEnterInTheLinesDoesNothing) {
    // The updates go straight to the database, so both shared tables are refreshed before the
    // dialog reads the price and the tariff from them.
    curso().run("UPDATE articulo SET pventa3 = 15 WHERE ref = 'L2'");
    curso().run("UPDATE alumnos SET tarifa = '3' WHERE codigo = '00012'");
    art().refresh();
    dm1()->dataset("alumnos").refresh();
    conDialogo<Tdlgfdir>(driver, w->editar, [&](Tdlgfdir& d) {
        EXPECT_EQ(d.malb->text(), "12");
        // An invoice already stored keeps its number: it can be seen here but not edited.
        EXPECT_FALSE(d.malb->isEnabled());
        d.gridlineas->setFocus();
        QTest::keyClick(d.gridlineas, Qt::Key_Return);
        QApplication::processEvents();
        // If Enter had opened the line dialog, that dialog would be the active modal window
        // instead of this one.
        EXPECT_EQ(QApplication::activeModalWidget(), static_cast<QWidget*>(&d));
        // The click blocks until the line dialog closes, so its steps run from otroDriver while
        // this callback waits.
        conDialogo<Tdlgfdir1>(otroDriver, [&] { d.mas->click(); }, [&](Tdlgfdir1& l) {
            EXPECT_EQ(l.windowTitle(), "Facturas");
            tecleaYSale(l.ref, "L2");
            EXPECT_EQ(l.mconcepto->text(), "INGLES: LIBRO DEL ALUMNO");
            // Tariff 3 takes Pventa3, set to 15 above.
            EXPECT_EQ(l.precio->text(), "15");
            EXPECT_EQ(l.iva->text(), "4");
            tecleaYSale(l.cantidad, "1");
            l.aceptar()->click();
            EXPECT_FALSE(l.isVisible());
        });
        EXPECT_EQ(d.gridlineas->model()->rowCount(), 2);
        d.aceptar()->click();
        d.cancelar()->click();
    });
    // A warning and not a refusal: the line is stored all the same, and the stock of L2 goes from
    // 0 to -1.
    EXPECT_EQ(user.textos(), QStringList{"Stock insuficiente"});
    EXPECT_EQ(filas("linfdir.DB", {"Serie", "Albaran", "Numlin", "Ref", "Precio"}),
              (QStringList{"B | 12 | 1 | L1 | 20", "B | 12 | 2 | L2 | 15"}));
    // Both lines are at 4 %, the third rate: 2 x 20 + 1 x 15 = 55. The first two rows are A-5 and
    // B-11, which have no lines.
    EXPECT_EQ(filas("cabfdir.DB", {"Base3"}), (QStringList{"0", "0", "55"}));
    ASSERT_TRUE(art().findKey({"L2"}));
    EXPECT_EQ(art().field("Stock").asFloat(), -1);
}

TEST_F(FacturasVentana, TheCustomerFilterShowsHisInvoicesAndTodosTheSeriesAAgain) {
    tecleaYSale(w->codcliente, "NADA");
    EXPECT_EQ(user.textos(), QStringList{"Cliente no existe"});
    tecleaYSale(w->codcliente, "00012");
    EXPECT_EQ(w->nomcliente->text(), "LUIS PEREZ");
    EXPECT_EQ(filas(dcli(), {"Serie", "Factura"}), (QStringList{"B | 11", "B | 12"}));
    EXPECT_FALSE(w->series->isEnabled());
    // While a customer filters the list the series box is disabled, and its text does not describe
    // the rows: it reads C although both invoices are of series B.
    EXPECT_EQ(w->series->currentText(), "C");
    EXPECT_FALSE(w->tfactura->isEnabled());

    w->btodas->click();
    EXPECT_EQ(w->codcliente->text(), "0");
    EXPECT_EQ(w->nomcliente->text(), "TODOS LOS CLIENTES");
    EXPECT_TRUE(w->series->isEnabled());
    // Clearing the filter goes to series A, not back to the series B shown before it.
    EXPECT_EQ(filas(dcli(), {"Serie", "Factura"}), QStringList{"A | 5"});
}

TEST_F(FacturasVentana, AStudentPickedShowsHisInvoicesOnceAsATypedCodeDoes) {
    // Replaces the students' window: picking just leaves the code in the session, where the caller
    // reads it.
    ventanas::registraSeleccion("Tbrwalum", [] { sesion().alumnoseleccionado = "00012"; });
    int vistas = 0;
    const QMetaObject::Connection cuenta = QObject::connect(w->DBGrid1->model(), &QAbstractItemModel::modelReset, [&] { ++vistas; });

    tecleaYSale(w->codcliente, "00012");
    // The resets caused by one typed filter serve as the measure, so the test does not depend on
    // how many a single filter needs.
    const int vistasTecleando = vistas;
    ASSERT_GT(vistasTecleando, 0);
    w->btodas->click();

    // Clearing the filter also reset the model, so the count starts again from zero before the
    // pick.
    vistas = 0;
    w->codcliente->setFocus();
    QTest::keyClick(w->codcliente, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(w->codcliente->text(), "00012");
    EXPECT_EQ(w->nomcliente->text(), "LUIS PEREZ");
    EXPECT_EQ(filas(dcli(), {"Serie", "Factura"}), (QStringList{"B | 11", "B | 12"}));
    EXPECT_EQ(QApplication::focusWidget(), w->DBGrid1);
    // The pick filters once, as typing does, not again as the focus leaves the code for the grid.
    EXPECT_LT(vistas, 2 * vistasTecleando);
    EXPECT_TRUE(user.textos().isEmpty());
    // The window outlives this test body until TearDown, and the lambda refers to the local
    // counter, so a later reset must not reach it.
    QObject::disconnect(cuenta);
}

TEST_F(FacturasVentana, TheInvoicesMarkedPrintEachAloneWithTheTemplateChosen) {
    QStringList impresos;
    w->imprimeInforme = [&](const printing::ImpresionPlantilla& peticion) {
        EXPECT_EQ(peticion.plantilla, "factura_b.qr2");
        // Numbered by the texts collected so far, giving impresa0.pdf and impresa1.pdf, so one
        // print does not overwrite the other.
        const QString pdf = root.filePath(QString("impresa%1.pdf").arg(impresos.size()));
        const bool hecho = printing::exportaPlantillaPdf(peticion, pdf);
        impresos << (hecho ? readPdfText(pdf).all() : QString());
        return hecho;
    };
    QItemSelectionModel* seleccion = w->DBGrid1->selectionModel();
    for (int fila : {0, 1})
        seleccion->select(w->DBGrid1->model()->index(fila, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bool elegida = false;
    // Set up before the trigger, which blocks while the template dialog is open. The flag elegida
    // shows that the dialog did open; without it, checks that never ran would go unnoticed.
    alAbrirseModal([&](QWidget* modal) {
        auto* d = qobject_cast<Tdlgprnsel*>(modal);
        ASSERT_NE(d, nullptr);
        elegida = true;
        EXPECT_EQ(d->windowTitle(), "Selección plantillas");
        EXPECT_EQ(d->f1->text(), "factura_b.qr2");
        EXPECT_TRUE(d->selTraducciones->isChecked());
        d->aceptar->click();
    });
    w->imprimiralb->trigger();
    EXPECT_TRUE(elegida);
    ASSERT_EQ(impresos.size(), 2);
    EXPECT_TRUE(impresos[0].contains("B-11")) << impresos[0].toStdString();
    // B-11 must not carry B-12 with it although both were marked: each print sees one invoice.
    EXPECT_FALSE(impresos[0].contains("B-12")) << impresos[0].toStdString();
    EXPECT_TRUE(impresos[1].contains("B-12")) << impresos[1].toStdString();
    EXPECT_TRUE(impresos[1].contains("LIBRO DE INGLÉS 1")) << impresos[1].toStdString();
    for (const QString& texto : std::as_const(impresos))
        EXPECT_TRUE(texto.contains("LUIS PEREZ")) << texto.toStdString();
    EXPECT_EQ(dcli().recordCount(), 2); // still the series shown
}

TEST_F(FacturasVentana, TheInvoiceDialogPrintsItsInvoiceThroughTheTemplateChosen) {
    QString impreso;
    conDialogo<Tdlgfdir>(driver, w->editar, [&](Tdlgfdir& d) {
        // Replaces the file chooser. It must be offered the reports folder, and it answers with a
        // full path, not a bare file name.
        d.eligePlantilla = [](QWidget*, const QString& carpeta) {
            EXPECT_EQ(carpeta, rutas().dirinformes);
            return QDir(carpeta).filePath("factura_b.qr2");
        };
        d.imprime = [&](const printing::ImpresionPlantilla& peticion) {
            const QString pdf = root.filePath("fra.pdf");
            const bool hecho = printing::exportaPlantillaPdf(peticion, pdf);
            impreso = hecho ? readPdfText(pdf).all() : QString();
            return hecho;
        };
        d.imprimefra->click();
        EXPECT_TRUE(d.isVisible());
        // Printing leaves the dialog open and the shared table still on the invoice being edited.
        EXPECT_EQ(dcli().field("Factura").asFloat(), 12);
    });
    EXPECT_TRUE(impreso.contains("B-12")) << impreso.toStdString();
    EXPECT_FALSE(impreso.contains("B-11")) << impreso.toStdString();
    EXPECT_TRUE(impreso.contains("LUIS PEREZ")) << impreso.toStdString();
}

} // namespace

// Stands after the unnamed namespace but can still use its fixture, whose name is visible in the
// rest of the file. The dialog is built directly, without a window to open it; the picked template
// comes back through the session and counts once its option is checked.
TEST_F(FacturasVentana, ATemplateOfTheSelectionIsPickedFromTheFolderLibrary) {
    ventanas::registraSeleccion(QStringLiteral("Tbrwrepor"), [] { sesion().informeseleccionado = "otra.qr2"; });
    Tdlgprnsel d;
    ASSERT_TRUE(d.tf3->isEnabled());
    d.tf3->click();
    EXPECT_EQ(d.f3->text(), "otra.qr2");
    d.selOtra->setChecked(true);
    EXPECT_EQ(d.plantilla(), "otra.qr2");
    ventanas::olvidaTodas();
}
