// "Impresión de recibos": the receipts of a date, of cash or bank payers or both, monthly or daily,
// printed through the template the user chooses; each receipt with its student and its own
// payment form; and the receipt table left whole afterwards.

#include "recibos_fixture.h"
#include "../printing/template_builders.h"
#include "printing/template_file.h"
#include "receipts/ui/prnrecibodlg1.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs the real dialog with its two outside steps replaced: choosing a template returns `elegido`,
// and printing goes to a PDF whose text is read back into `impreso`. A test sets the choices
// through `imprime`, which presses the button and gives one line for each page. The template made
// in SetUp puts one receipt on a page, so the pages can be compared with the receipts expected.
// What the dialog asked for is kept in `propuestas` and `peticiones`.
class ReceiptPrinting : public RecibosFixture {
protected:
    void SetUp() override {
        RecibosFixture::SetUp();
        // One receipt a page: its number, its student's address and how it is paid.
        using namespace build;
        // The number and the label share the same height, so they come out as one line of text.
        // The label is empty here: the payment form that the tests expect in it has to be filled
        // in while printing.
        printing::Band cabecera = band(printing::BandKind::Detail, "cabecera", 20,
                                       {expression("'RECIBO ' + pena.Serie + '-' + pena.Factura", {0, 0, 80, 5}),
                                        field("alumnos.DOMICILIO", {0, 6, 80, 5}),
                                        label("", {100, 0, 60, 5}, "formapago")},
                                       "pena");
        // Without a page for each receipt, the first line of a page would no longer stand for one
        // receipt.
        cabecera.newPage = true;
        plantilla = root.filePath("mis plantillas/un recibo por hoja.qr2");
        // The folder must exist before the template can be saved in it.
        QDir().mkpath(root.filePath("mis plantillas"));
        ASSERT_TRUE(printing::saveTemplate(report("Recibos", {cabecera}), plantilla));
        d = std::make_unique<Tprnrecibodlg1>();
        // `elegido` is read when the dialog asks, not when this is set, so a test can change the
        // answer between prints.
        d->abrir = [this](QWidget*, const QString& carpeta, const QString& propuesto) {
            propuestas << carpeta + "|" + propuesto;
            return elegido;
        };
        // Keeps the request, then exports to PDF whatever output it names; printer or preview can
        // therefore be checked only in `peticiones`.
        d->imprimeInforme = [this](printing::Informe& informe, const printing::ImpresionPlantilla& peticion) {
            peticiones.push_back(peticion);
            const QString pdf = root.filePath("recibos.pdf");
            // Removes the file of an earlier print, so the text read can only be from this one.
            QFile::remove(pdf);
            const bool hecho = printing::exportaInformePdf(informe, peticion, pdf);
            impreso = hecho ? readPdfText(pdf) : PdfText{};
            return hecho;
        };
        d->show();
        QApplication::processEvents();
        elegido = plantilla;
    }
    void TearDown() override {
        // The dialog goes before the base fixture takes down what it was built on.
        d.reset();
        RecibosFixture::TearDown();
    }

    // Chooses date, type and system, prints, and gives each page's first line.
    QStringList imprime(const QDate& fecha, QRadioButton* tipo, QRadioButton* sistema) {
        d->mfecha->setDate(fecha);
        tipo->click();
        sistema->click();
        // If the dialog stops before printing, the replaced print step does not run, and the pages
        // of the previous print would be returned as if they were new.
        impreso = PdfText{};
        d->imprimir->click();
        QStringList paginas;
        // Takes the first line and closes up the gap between the two columns, giving for example
        // "RECIBO B-10 Efectivo".
        for (const QString& pagina : impreso.pages)
            paginas << pagina.trimmed().section('\n', 0, 0).simplified();
        return paginas;
    }

    std::unique_ptr<Tprnrecibodlg1> d;
    QString plantilla;
    QString elegido;
    // One entry for each time the chooser was asked, as folder|proposed name.
    QStringList propuestas;
    std::vector<printing::ImpresionPlantilla> peticiones;
    PdfText impreso;
};

TEST_F(ReceiptPrinting, TheChoicesPrintExactlyTheReceiptsOfTheDateWithHowEachIsPaid) {
    EXPECT_EQ(d->mfecha->date(), QDate::currentDate());
    EXPECT_TRUE(d->tipoTodos->isChecked());
    EXPECT_TRUE(d->sistemaMensual->isChecked());
    EXPECT_FALSE(d->vistaprevia->isChecked());
    // The order of the pages counts too, as the lists are compared whole.
    const struct {
        QDate fecha;
        QRadioButton* tipo;
        QRadioButton* sistema;
        QStringList paginas;
    } casos[] = {
        {kDiaRecibos, d->tipoCaja, d->sistemaMensual, {"RECIBO B-10 Efectivo"}},
        {kDiaRecibos, d->tipoBanco, d->sistemaMensual, {"RECIBO A-5 Domiciliado"}},
        {kDiaRecibos, d->tipoTodos, d->sistemaMensual, {"RECIBO A-5 Domiciliado", "RECIBO B-10 Efectivo"}},
        {kDiaRecibos, d->tipoCaja, d->sistemaDiario, {"RECIBO B-11 Efectivo"}},
        {kDiaRecibos, d->tipoBanco, d->sistemaDiario, {"RECIBO A-6 Domiciliado", "RECIBO A-7 Domiciliado"}},
        // Daily are all but the monthly ones: also a receipt without activity lines; "Todos" takes
        // the receipts whatever their payment form, an empty one too.
        {kDiaRecibos, d->tipoTodos, d->sistemaDiario,
         {"RECIBO B-12 Domiciliado", "RECIBO A-6 Domiciliado", "RECIBO A-7 Domiciliado", "RECIBO B-11 Efectivo"}},
        {kDiaRecibos.addDays(1), d->tipoCaja, d->sistemaMensual, {"RECIBO B-13 Efectivo"}},
    };
    // All cases use the same dialog, so a range or filter left by one print would also spoil the
    // next.
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.fecha.toString("dd/MM ") + caso.tipo->text() + " " + caso.sistema->text()).toStdString());
        EXPECT_EQ(imprime(caso.fecha, caso.tipo, caso.sistema), caso.paginas);
        // Afterwards the receipts are whole again, in their primary order.
        EXPECT_FALSE(recibos().hasRange());
        EXPECT_FALSE(recibos().filtered());
        EXPECT_EQ(recibos().indexName(), "");
        // Seven is the whole table, A-5 to A-7 and B-10 to B-13; a smaller count would mean that a
        // restriction stayed on.
        EXPECT_EQ(recibos().recordCount(), 7);
    }
    // The template is asked for once in each print, not remembered from the one before.
    EXPECT_EQ(propuestas.size(), std::size(casos));
    EXPECT_EQ(propuestas.first(), rutas().dirinformes + "|recibo_actividades_diarias.qr2");
}

TEST_F(ReceiptPrinting, EachPageOfAMixedPrintTellsTheStudentAndThePaymentFormOfItsReceipt) {
    imprime(kDiaRecibos, d->tipoTodos, d->sistemaDiario);
    // Fatal, because the loop below indexes four pages.
    ASSERT_EQ(impreso.pageCount(), 4);
    // B-12 is the receipt with an empty payment form, and it prints as "Domiciliado". The address
    // differs between neighbouring pages, so a student not looked up again for each receipt would
    // show.
    const struct {
        const char* numero;
        const char* domicilio;
        const char* forma;
    } paginas[] = {{"B-12", "AVENIDA SOL 3", "Domiciliado"},
                   {"A-6", "PLAZA MAYOR 2", "Domiciliado"},
                   {"A-7", "AVENIDA SOL 3", "Domiciliado"},
                   {"B-11", "CALLE ROSA 1", "Efectivo"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(paginas[i].numero);
        const QString& texto = impreso.pages[i];
        EXPECT_TRUE(texto.contains(paginas[i].numero)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(paginas[i].domicilio)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(paginas[i].forma)) << texto.toStdString();
        // The other form must be absent: the label is a single object used for all pages, and B-11
        // comes right after a "Domiciliado" page.
        EXPECT_FALSE(texto.contains(QString(paginas[i].forma) == "Efectivo" ? "Domiciliado" : "Efectivo"));
    }
}

TEST_F(ReceiptPrinting, TheShippedTemplatePrintsTheDaysDailyReceipts) {
    elegido = printing::ficheroPlantilla("recibo_actividades_diarias.qr2");
    // An empty path would act like a cancelled chooser and print nothing, so the failure is
    // reported here, at its cause.
    ASSERT_FALSE(elegido.isEmpty());
    imprime(kDiaRecibos, d->tipoCaja, d->sistemaDiario);
    const QString texto = impreso.all();
    EXPECT_TRUE(texto.contains("B-11")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("COMEDOR"));
    EXPECT_TRUE(texto.contains("Efectivo"));
    // A-6 is daily and of the same date but paid by bank, so it shows whether the payer choice
    // holds with this template too.
    EXPECT_FALSE(texto.contains("A-6"));
}

TEST_F(ReceiptPrinting, PreviewOrPrinterAsTickedOnTheDocumentsPrinter) {
    imprime(kDiaRecibos, d->tipoTodos, d->sistemaMensual);
    d->vistaprevia->setChecked(true);
    imprime(kDiaRecibos, d->tipoTodos, d->sistemaMensual);
    // Fatal, because both entries are indexed below.
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_EQ(peticiones[0].salida, printing::SalidaInforme::Impresora);
    EXPECT_EQ(peticiones[1].salida, printing::SalidaInforme::VistaPrevia);
    // The tick changes only the output; the printer asked for is the same in both requests.
    for (const auto& peticion : peticiones)
        EXPECT_EQ(peticion.impresora, printing::ImpresoraInforme::Documentos);
}

TEST_F(ReceiptPrinting, CancellingTheChooserOrChoosingNoTemplatePrintsNothingAndLeavesTheReceiptsAsBefore) {
    // It has the right extension but not the content of a template, so it can only be refused by
    // reading it.
    root.writeFile("mis plantillas/otra cosa.qr2", "no es una plantilla");
    // The null string stands for a cancelled chooser, the path for a file that is no template.
    for (const QString& fichero : {QString(), root.filePath("mis plantillas/otra cosa.qr2")}) {
        elegido = fichero;
        EXPECT_TRUE(imprime(kDiaRecibos, d->tipoCaja, d->sistemaMensual).isEmpty());
        // Still empty after both rounds, so the dialog gives up before it reaches the print step.
        EXPECT_TRUE(peticiones.empty());
        EXPECT_FALSE(recibos().hasRange());
        EXPECT_FALSE(recibos().filtered());
        EXPECT_EQ(recibos().indexName(), "");
    }
    // Shows that the chooser was reached both times, and that nothing printed because of its
    // answer.
    EXPECT_EQ(propuestas.size(), 2);
    EXPECT_TRUE(user.service.messages().isEmpty());
}

TEST_F(ReceiptPrinting, OpeningPutsTheReceiptsInTheirPrimaryOrderWhole) {
    // The dialog from SetUp has already put the table in order, so it is closed and a new one
    // opened after the table is disturbed.
    d.reset();
    recibos().setIndexName("serfac");
    // Leaves only series B in view, under another index, as some other window might.
    recibos().setRange({"B"}, {"B"});
    d = std::make_unique<Tprnrecibodlg1>();
    d->show();
    QApplication::processEvents();
    EXPECT_FALSE(recibos().hasRange());
    EXPECT_EQ(recibos().indexName(), "");
    // The first row is A-5. Series B starts at 10, so a range still in force could not give 5.
    EXPECT_EQ(recibos().field("Factura").asFloat(), 5);
}

} // namespace
