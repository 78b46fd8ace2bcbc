// The receipt list as the office uses it: limited to one receipt or to one student's receipts, in
// either order, filtered by criteria, with the delivery notes a receipt invoices; each receipt
// printed alone with the template for it, several marked ones one after another; and what it
// leaves behind when it closes.

#include "recibos_fixture.h"
#include "framework/data_grid.h"
#include "framework/dialogo_filtro.h"
#include "framework/marca_filas.h"
#include "receipts/ui/brwreci.h"
#include "receipts/ui/verrecibodlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

class ReceiptList : public ListaRecibosFixture {
protected:
    static void teclea(QLineEdit* edit, const QString& texto) { tecleaYSale(edit, texto); }
};

TEST_F(ReceiptList, TheNumberFilterLimitsTheListToOneReceiptOfTheTypedSeries) {
    EXPECT_EQ(w->windowTitle(), "Recibos de alumnos");
    EXPECT_EQ(w->lremesa->text(), "Remesa");
    // The list opens in neither number nor series order; the same sequence is expected again after
    // printing several receipts.
    EXPECT_EQ(enRejilla(), (QStringList{"A-5", "B-10", "A-6", "B-11", "B-12", "B-13", "A-7"}));

    // Choosing the order by receipt sorts by series and then number, and leaves only the number
    // side of the filter usable, with the focus ready in it.
    w->ordenRecibo->click();
    EXPECT_EQ(w->lremesa->text(), "Recibo");
    EXPECT_FALSE(w->codcli->isEnabled());
    EXPECT_TRUE(w->mremesa->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->mremesa);
    EXPECT_EQ(enRejilla(), (QStringList{"A-5", "A-6", "A-7", "B-10", "B-11", "B-12", "B-13"}));

    // No series has been typed yet and the limit finds A-6, so the series in force at the start is
    // A.
    teclea(w->mremesa, "6");
    EXPECT_EQ(enRejilla(), QStringList{"A-6"});
    teclea(w->mserie, "b");
    EXPECT_EQ(w->mserie->text(), "B");
    EXPECT_EQ(QApplication::focusWidget(), w->mremesa); // the series sends the focus to the number
    teclea(w->mremesa, "11");
    EXPECT_EQ(enRejilla(), QStringList{"B-11"});
    // Number 6 exists in series A but not in B. A number that is not found empties the list
    // instead of showing everything.
    teclea(w->mremesa, "6");
    EXPECT_EQ(enRejilla(), QStringList{});
    // Zero and text that is no number both lift the limit, and then the receipts of both series
    // appear although the series box still says B.
    for (const char* sinLimite : {"0", "seis"}) {
        teclea(w->mremesa, sinLimite);
        EXPECT_EQ(enRejilla().size(), 7) << sinLimite;
    }
}

TEST_F(ReceiptList, TheStudentFilterTypedOrPickedLimitsTheListToThatStudent) {
    w->ordenAlumno->click();
    EXPECT_FALSE(w->mremesa->isEnabled());
    EXPECT_FALSE(w->mserie->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->codcli);

    teclea(w->codcli, "7");
    EXPECT_EQ(w->nomcli->text(), "ANA GARCIA");
    EXPECT_EQ(enRejilla(), (QStringList{"A-5", "B-11", "B-13"}));

    // An unknown student gives one warning, returns the focus to the code and leaves the list on
    // student 7, the last valid one.
    const qsizetype antes = user.service.messages().size();
    teclea(w->codcli, "99");
    ASSERT_EQ(user.service.messages().size(), antes + 1);
    EXPECT_EQ(user.service.messages().last().text, "Alumno inexistente");
    EXPECT_EQ(user.service.messages().last().caption, "Aviso");
    // Pending events have to run before the focus is looked at.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->codcli);
    EXPECT_EQ(enRejilla(), (QStringList{"A-5", "B-11", "B-13"}));

    // Sets the student that the picker opened with F2 will give back; the choice must fill the
    // code and the name and limit the list just as typing does.
    alumnoElegido = "8";
    w->codcli->setFocus();
    QTest::keyClick(w->codcli, Qt::Key_F2);
    EXPECT_EQ(w->codcli->text(), "8");
    EXPECT_EQ(w->nomcli->text(), "LUIS PEREZ");
    EXPECT_EQ(enRejilla(), (QStringList{"B-10", "A-6"}));

    w->btodos->click();
    // Code 0 stands for no limit by student.
    EXPECT_EQ(w->codcli->text(), "0");
    EXPECT_EQ(w->nomcli->text(), "TODOS LOS ALUMNOS");
    EXPECT_EQ(enRejilla().size(), 7);

    // Back to the order by number: the student filter is reset and closed.
    teclea(w->codcli, "9");
    // Student 9 is in force at this point, so the seven rows below prove that changing the order
    // drops the limit and does not only clear the boxes.
    w->ordenRecibo->click();
    EXPECT_EQ(w->codcli->text(), "0");
    EXPECT_EQ(w->nomcli->text(), "TODOS LOS ALUMNOS");
    EXPECT_EQ(enRejilla().size(), 7);
}

// The three grids are linked: the current receipt decides the notes, and the current note decides
// the lines. A7 invoices one note of two lines; A5 invoices none, so both lower grids must empty
// and not keep the rows of A7.
TEST_F(ReceiptList, AReceiptShowsTheDeliveryNotesItInvoicesAndTheirLines) {
    colocaEn("A", 7);
    EXPECT_EQ(numerosEnRejilla(w->DBGrid2->model()), QStringList{"N-1"});
    const QAbstractItemModel* lineas = w->DBGrid3->model();
    ASSERT_EQ(lineas->rowCount(), 2);
    EXPECT_EQ(lineas->data(lineas->index(0, 3)).toString(), "LIBRO DE INGLES");
    EXPECT_EQ(lineas->data(lineas->index(1, 6)).toString(), "10,00");
    colocaEn("A", 5);
    EXPECT_EQ(w->DBGrid2->model()->rowCount(), 0);
    EXPECT_EQ(w->DBGrid3->model()->rowCount(), 0);
}

TEST_F(ReceiptList, TheRecordFilterNarrowsTheListAndClosingLeavesTheReceiptsWhole) {
    alAbrirseModal([](QWidget* modal) {
        auto* d = qobject_cast<DialogoFiltro*>(modal);
        ASSERT_NE(d, nullptr);
        // Both conditions must hold. Ana's receipts are A-5, B-11 and B-13, and the one on Eb
        // leaves A-5 out. The name is matched without regard to case, with % for any ending.
        d->lineas[0].campo->setCurrentText("Eb");
        d->lineas[0].valor->setText("E");
        d->lineas[1].campo->setCurrentText("Nomcli");
        d->lineas[1].valor->setText("ana%");
        d->aceptar->click();
    });
    w->filtro->trigger();
    EXPECT_EQ(enRejilla(), (QStringList{"B-11", "B-13"}));
    EXPECT_EQ(w->windowTitle(), "Recibos de alumnos (filtrado)");

    // With a filter, an order and a limit in force, closing leaves the receipts as other windows expect them.
    w->ordenAlumno->click();
    teclea(w->codcli, "7");
    // The limit works on top of the filter: student 7 alone would also give A-5.
    EXPECT_EQ(enRejilla(), (QStringList{"B-11", "B-13"}));
    area->closeAllSubWindows();
    QApplication::processEvents();
    // The window works directly on the shared receipts dataset, so range, filter and index must
    // all be gone once it closes, or the next user of the dataset would see only part of the seven
    // rows.
    EXPECT_FALSE(recibos().hasRange());
    EXPECT_FALSE(recibos().filtered());
    EXPECT_EQ(recibos().indexName(), "");
    EXPECT_EQ(recibos().recordCount(), 7);
}

TEST_F(ReceiptList, VisualizarReciboShowsTheCurrentReceiptOnItsForm) {
    colocaEn("B", 10);
    // The checks run inside the callback, so without this flag the test would pass even if the
    // dialog never opened.
    bool visto = false;
    alAbrirseModal([&visto](QWidget* modal) {
        auto* d = qobject_cast<Tverrecibodlg*>(modal);
        ASSERT_NE(d, nullptr);
        visto = true;
        EXPECT_EQ(d->etiqueta("lrecibo")->text(), "10");
        EXPECT_EQ(d->etiqueta("lalumno")->text(), "LUIS PEREZ");
        d->aceptar()->click();
    });
    w->recibo->trigger();
    EXPECT_TRUE(visto);
    // Viewing the receipt must not move the list to another one.
    EXPECT_EQ(recibos().field("Factura").asFloat(), 10);
}

class ReceiptListPrinting : public ReceiptList {
protected:
    // Runs a print command of the list; the template of each receipt printed and the text of
    // the pages of each, in order.
    struct Impreso {
        QString plantilla;
        PdfText pdf;
    };
    // Replaces the window's printing step with an export to PDF, runs the command and returns what
    // was printed. The callback is set again on each call because it fills that call's own list.
    QVector<Impreso> imprime(QAction* orden) {
        QVector<Impreso> impresos;
        w->imprimeInforme = [&](const printing::ImpresionPlantilla& peticion) {
            const QString pdf = root.filePath(QString("recibo%1.pdf").arg(impresos.size()));
            const bool hecho = printing::exportaPlantillaPdf(peticion, pdf);
            // An export that fails is still recorded, with empty text, so the size of the result
            // counts the attempts and the later text checks reveal the failure.
            impresos << Impreso{peticion.plantilla, hecho ? readPdfText(pdf) : PdfText{}};
            return hecho;
        };
        orden->trigger();
        QApplication::processEvents();
        return impresos;
    }
};

// The template depends on the receipt: A-5, A-6 and A-7 each use a different one, and B-12 shares
// that of A-6.
TEST_F(ReceiptListPrinting, EachReceiptPrintsAloneWithItsStudentThroughTheTemplateForIt) {
    const struct {
        const char* serie;
        int numero;
        const char* plantilla;
        const char* domicilio; // the student's, printed with the receipt
    } casos[] = {
        {"A", 5, "recibo.qr2", "CALLE ROSA 1"},
        {"A", 6, "recibos rejilla a4.qr2", "PLAZA MAYOR 2"},
        {"B", 12, "recibos rejilla a4.qr2", "AVENIDA SOL 3"},
        {"A", 7, "factura_a.qr2", "AVENIDA SOL 3"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.serie) + std::to_string(caso.numero));
        colocaEn(caso.serie, caso.numero);
        const QVector<Impreso> impresos = imprime(w->imprimir);
        ASSERT_EQ(impresos.size(), 1);
        EXPECT_EQ(impresos[0].plantilla, caso.plantilla);
        const QString texto = impresos[0].pdf.all();
        EXPECT_TRUE(texto.contains(QString("%1-%2").arg(caso.serie).arg(caso.numero))) << texto.toStdString();
        // Each student has a different address, so another student's data on the page would be
        // noticed: only the receipt's own address may appear.
        for (const char* otro : {"CALLE ROSA 1", "PLAZA MAYOR 2", "AVENIDA SOL 3"}) {
            EXPECT_EQ(texto.contains(otro), QString(otro) == caso.domicilio) << otro;
        }
        // Afterwards: the order by number, every receipt, still on the one printed.
        EXPECT_TRUE(w->ordenRecibo->isChecked());
        EXPECT_EQ(enRejilla().size(), 7);
        EXPECT_EQ(recibos().field("Factura").asFloat(), caso.numero);
    }
}

TEST_F(ReceiptListPrinting, AMonthlyReceiptPrintsNothingWhenNoTemplateIsNamedForIt) {
    engine::Table& params = dm1()->dataset("params");
    params.edit();
    // With this setting empty, B-10 has no template. The command then ends without printing and
    // without a message, and the list stays whole.
    params.field("Precibo").setValue(QVariant());
    params.post();
    colocaEn("B", 10);
    EXPECT_TRUE(imprime(w->imprimir).isEmpty());
    EXPECT_EQ(enRejilla().size(), 7);
    EXPECT_EQ(user.service.messages().size(), 0);
}

TEST_F(ReceiptListPrinting, SeveralMarkedReceiptsPrintOneByOneInTheOrderTheyWereMarked) {
    pulsaFila("B-11");
    pulsaFila("A-5", Qt::ControlModifier);
    pulsaFila("A-6", Qt::ControlModifier);
    // Unmarking and marking again moves B-11 from first to last, so the printing order is A-5,
    // A-6, B-11 and follows neither the first clicks nor the rows of the list.
    pulsaFila("B-11", Qt::ControlModifier); // unmarked
    pulsaFila("B-11", Qt::ControlModifier); // marked again, last
    ASSERT_EQ(w->marcas->marcadas().size(), 3);

    const QVector<Impreso> impresos = imprime(w->imprimirv);
    ASSERT_EQ(impresos.size(), 3);
    // Printing several does not choose templates as printing one does: A-6 comes out here with
    // recibo_diario.qr2, but alone with "recibos rejilla a4.qr2".
    const struct {
        const char* plantilla;
        const char* numero;
    } esperados[] = {{"recibo.qr2", "A-5"}, {"recibo_diario.qr2", "A-6"}, {"recibo_diario.qr2", "B-11"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(esperados[i].numero);
        EXPECT_EQ(impresos[i].plantilla, esperados[i].plantilla);
        // Each receipt alone, though the template walks the receipts it is given.
        EXPECT_EQ(impresos[i].pdf.pageCount(), 1);
        // Looks for every number of the list in each document, so one receipt slipping into
        // another's pages would fail.
        for (const QString& numero : enRejilla())
            EXPECT_EQ(impresos[i].pdf.all().contains(numero), numero == esperados[i].numero) << numero.toStdString();
    }
    // The list as it was, with the same rows marked.
    EXPECT_EQ(enRejilla(), (QStringList{"A-5", "B-10", "A-6", "B-11", "B-12", "B-13", "A-7"}));
    EXPECT_EQ(w->marcas->marcadas().size(), 3);
}

// The current row is not a marked row: on opening nothing is marked, and printing several then
// prints nothing. Ctrl on the first row has to mark it, not toggle it off as if it already were.
TEST_F(ReceiptListPrinting, NothingIsMarkedWhenTheListOpensAndCtrlMarksTheFirstRowToo) {
    EXPECT_TRUE(w->marcas->marcadas().isEmpty());
    EXPECT_TRUE(imprime(w->imprimirv).isEmpty());
    pulsaFila("A-5", Qt::ControlModifier);
    pulsaFila("B-10", Qt::ControlModifier);
    EXPECT_EQ(w->marcas->marcadas().size(), 2);
    const QVector<Impreso> impresos = imprime(w->imprimirv);
    ASSERT_EQ(impresos.size(), 2);
    EXPECT_TRUE(impresos[0].pdf.all().contains("A-5"));
    EXPECT_TRUE(impresos[1].pdf.all().contains("B-10"));
}

TEST_F(ReceiptListPrinting, WithoutThePrintRightNothingPrints) {
    // These rights lack the "I" that printing needs.
    grant(1, "Mantenimiento recibos", "VMFB");
    colocaEn("A", 5);
    // Leaves a row selected, so that the second command is refused for the missing right and not
    // for want of receipts.
    pulsaFila("A-5");
    EXPECT_TRUE(imprime(w->imprimir).isEmpty());
    EXPECT_TRUE(imprime(w->imprimirv).isEmpty());
    // One refusal for each of the two commands.
    EXPECT_EQ(textos(), (QStringList{" Acceso denegado ", " Acceso denegado "}));
}

} // namespace
