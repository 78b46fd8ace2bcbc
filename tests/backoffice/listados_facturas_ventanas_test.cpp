// The purchase register's listings offscreen: what they open with, what they print (read back with
// pdftotext and pdfinfo) and what they refuse.

#include "../printing/impresion_en_pdf.h"
#include "../printing/pdf_reader.h"
#include "backoffice/ui/grupfrasdlg.h"
#include "backoffice/ui/provfras.h"
#include "backoffice/ui/registro_backoffice.h"
#include "data/ajustes_impresion.h"
#include "data/calc_rules.h"
#include "data/globales.h"
#include "data/rutas.h"
#include "facturas_proveedor_fixture.h"
#include "framework/db_date_edit.h"
#include "framework/window_registry.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Drives the dialogs without a printer: imprimeEnPdf swaps a dialog's print function for one that
// writes a PDF, and the members of ImpresionEnPdf tell how many prints were asked for and where
// they were meant to go.
class ListadosFacturas : public FacturasProveedorFixture, protected ImpresionEnPdf {
protected:
    void SetUp() override {
        guiApplication();
        FacturasProveedorFixture::SetUp();
        registerCalcRules();
        inicializarrutas(root.path());
        ajustesimpresion() = AjustesImpresion{};
        pdf = root.filePath("listado.pdf");
    }
    // Previews close and the registered windows and the session are reset before the base fixture
    // is torn down. Both are global, so a selection stub or a picked code would otherwise reach
    // the next test.
    void TearDown() override {
        cierraVistasPrevias();
        ventanas::olvidaTodas();
        sesion() = EstadoSesion{};
        FacturasProveedorFixture::TearDown();
    }

    // The qualified call is needed because this method hides the one of the same name in
    // ImpresionEnPdf.
    void imprimeEnPdf(DialogoListadoFacturas& d) { d.imprimeInforme = ImpresionEnPdf::imprimeEnPdf(); }
    QString impreso() { return QFile::exists(pdf) ? readPdfText(pdf).all() : QString(); }
    // setText moves no focus, so the lookup made on leaving a code edit does not run here; the
    // codes are first put to use when imprimirClick is called.
    static void rango(DialogoListadoFacturas& d, const QString& desde, const QString& hasta, const QString& cli1,
                      const QString& cli2) {
        d.desdefecha->setText(desde);
        d.hastafecha->setText(hasta);
        d.mcli1->setText(cli1);
        d.mcli2->setText(cli2);
    }
    // Prints the listing of that range, grouped or not, into the PDF; the text printed.
    QString imprime(DialogoListadoFacturas& d, const QString& desde, const QString& hasta, const QString& cli1,
                    const QString& cli2, bool agrupado = false) {
        imprimeEnPdf(d);
        rango(d, desde, hasta, cli1, cli2);
        d.agrupar->setChecked(agrupado);
        d.imprimirClick();
        return impreso();
    }
    QStringList textos() const { return user.textosConTitulo(); }
};

// Whether the pattern's words are found in the text in this order, with only spaces between them.
bool contiene(const QString& texto, const QString& patron) {
    // The patterns use \s+, which also matches line breaks, so a match can run from one printed
    // line to the next.
    return texto.contains(QRegularExpression(patron));
}

TEST_F(ListadosFacturas, AreRegisteredForThePredefinedListings) {
    registraVentanasBackoffice();
    EXPECT_TRUE(ventanas::registrada("Tprovfras"));
    EXPECT_TRUE(ventanas::registrada("Tgrupfrasdlg"));
}

TEST_F(ListadosFacturas, OpenOnTodayAndTheFirstAndLastCodes) {
    Tprovfras proveedores;
    EXPECT_EQ(proveedores.windowTitle(), "Facturas de proveedores");
    // The first date starts empty, which leaves the range open at that end. The codes start at the
    // lowest and highest on file, 3 and 7 for suppliers.
    EXPECT_TRUE(proveedores.desdefecha->text().isEmpty());
    EXPECT_EQ(proveedores.hastafecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(proveedores.mcli1->text() + " " + proveedores.nombre1->text(), "3 PAPELERIA SOL");
    EXPECT_EQ(proveedores.mcli2->text() + " " + proveedores.nombre2->text(), "7 LIMPIEZAS RIO");
    EXPECT_EQ(proveedores.mcli1->maxLength(), 7);
    EXPECT_EQ(proveedores.agrupar->text(), "Agrupar por proveedor");
    EXPECT_FALSE(proveedores.agrupar->isChecked());

    Tgrupfrasdlg grupos;
    EXPECT_EQ(grupos.windowTitle(), "Gastos por grupos");
    EXPECT_EQ(grupos.mcli1->text() + " " + grupos.nombre1->text(), "1 VARIOS");
    EXPECT_EQ(grupos.mcli2->text() + " " + grupos.nombre2->text(), "5 LIMPIEZA");
    EXPECT_EQ(grupos.agrupar->text(), "Agrupar por grupo");
}

TEST_F(ListadosFacturas, GroupedByGroupTwoBlocksWithTheirTotalsAndASummaryOfBoth) {
    Tgrupfrasdlg d;
    const QString texto = imprime(d, "01/01/2024", "31/12/2024", "3", "5", true);
    ASSERT_EQ(impresiones, 1) << textos().join('\n').toStdString();
    EXPECT_EQ(salida, printing::SalidaInforme::VistaPrevia);
    EXPECT_EQ(impresora, printing::ImpresoraInforme::Listados);
    // A4 on its side in millimetres, with 1 mm allowed for rounding.
    const QSizeF pagina = pdfPageSize(pdf);
    EXPECT_NEAR(pagina.width(), 297, 1);
    EXPECT_NEAR(pagina.height(), 210, 1);
    for (const char* cabecera : {"Registro de gastos", "Fecha:", "Página:", "Nº Factura", "Grupo de gasto",
                                 "Base Imponible", "Base Exenta", "Cuota Iva", "Cuota Re", "Retención", "Total"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(cabecera))) << cabecera;
    EXPECT_TRUE(contiene(texto, "Desde dia\\s+01/01/2024\\s+Hasta dia\\s+31/12/2024")) << texto.toStdString();
    // Group 3: F-101 and F-102; group 5: L-7. The group's name shows in its header only.
    EXPECT_TRUE(contiene(texto, "Grupo\\s+3\\s+MATERIAL\\s+A\\s+F-101\\s+10/01/2024\\s+FOLIOS\\s+100,00\\s+0,00\\s+21,00\\s+5,20\\s+0,00\\s+126,20"
                                "\\s+A\\s+F-102\\s+05/02/2024\\s+CARPETAS\\s+33,33\\s+50,00\\s+3,33\\s+0,00\\s+0,00\\s+86,66"
                                "\\s+Total Grupo\\s+133,33\\s+50,00\\s+24,33\\s+5,20\\s+0,00\\s+212,86"))
        << texto.toStdString();
    // A row adds up to its last column: 200,00 base + 0,00 exempt + 42,00 + 0,00 - 30,00 withheld
    // = 212,00. With one invoice in the group, the footer repeats the row's amounts.
    EXPECT_TRUE(contiene(texto, "Grupo\\s+5\\s+LIMPIEZA\\s+A\\s+L-7\\s+20/01/2024\\s+FREGONAS\\s+200,00\\s+0,00\\s+42,00\\s+0,00\\s+30,00\\s+212,00"
                                "\\s+Total Grupo\\s+200,00\\s+0,00\\s+42,00\\s+0,00\\s+30,00\\s+212,00"))
        << texto.toStdString();
    // The summary adds the two footers: 212,86 + 212,00 = 424,86, and 24,33 + 42,00 = 66,33 of
    // tax.
    EXPECT_TRUE(contiene(texto, "Totales\\.\\.\\.\\s+333,33\\s+50,00\\s+66,33\\s+5,20\\s+30,00\\s+424,86")) << texto.toStdString();
    EXPECT_EQ(texto.count("MATERIAL"), 1);
    EXPECT_EQ(texto.count("Total Grupo"), 2);
    EXPECT_TRUE(user.service.messages().isEmpty()) << textos().join('\n').toStdString();
}

TEST_F(ListadosFacturas, UngroupedEachRowShowsItsGroupAndNoGroupBandPrints) {
    Tgrupfrasdlg d;
    const QString texto = imprime(d, "01/01/2024", "31/12/2024", "3", "5");
    // Without a group header, the code and name stand in the row itself, between date and
    // description; when grouped, the row goes straight from the date to FOLIOS.
    EXPECT_TRUE(contiene(texto, "F-101\\s+10/01/2024\\s+3\\s+MATERIAL\\s+FOLIOS\\s+100,00")) << texto.toStdString();
    EXPECT_TRUE(contiene(texto, "L-7\\s+20/01/2024\\s+5\\s+LIMPIEZA\\s+FREGONAS\\s+200,00")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Total Grupo"));
    EXPECT_TRUE(contiene(texto, "Totales\\.\\.\\.\\s+333,33\\s+50,00\\s+66,33\\s+5,20\\s+30,00\\s+424,86")) << texto.toStdString();
}

TEST_F(ListadosFacturas, SuppliersListingCaptionsTheBracketsWithTheFirstRowsRates) {
    Tprovfras d;
    const QString texto = imprime(d, "01/01/2024", "31/12/2024", "3", "7");
    ASSERT_EQ(impresiones, 1) << textos().join('\n').toStdString();
    for (const char* cabecera : {"Facturas de proveedores", "Nº Factura", "Proveedor", "Base.Imp.", "Iva", "Re", "Total"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(cabecera))) << cabecera;
    // The column titles carry the rates, three of Iva and then three of Re. They agree with F-101,
    // the first row: 21,00 and 5,20 on a base of 100,00.
    EXPECT_TRUE(contiene(texto, "21\\s*%\\s+10\\s*%\\s+4\\s*%\\s+5,2\\s*%\\s+1,4\\s*%\\s+0,5\\s*%")) << texto.toStdString();
    EXPECT_TRUE(contiene(texto, "A\\s+F-101\\s+10/01/2024\\s+3\\s+PAPELERIA SOL\\s+100,00\\s+21,00\\s+0,00\\s+0,00\\s+0,00\\s+0,00"
                                "\\s+5,20\\s+0,00\\s+0,00\\s+126,20"))
        << texto.toStdString();
    EXPECT_TRUE(contiene(texto, "R-1\\s+15/03/2024\\s+7\\s+LIMPIEZAS RIO")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Total Proveedor"));
    // 126,20 + 212,00 + 86,66 + 10,40
    EXPECT_TRUE(contiene(texto, "Totales\\.\\.\\.\\s+[\\d,.\\s]+435,26")) << texto.toStdString();
}

TEST_F(ListadosFacturas, SuppliersGroupedGiveEachSupplierItsTotal) {
    Tprovfras d;
    const QString texto = imprime(d, "01/01/2024", "31/12/2024", "3", "5", true);
    // [^\f]+ stops at a form feed, which pdftotext puts between pages, so header, rows and footer
    // have to be on one page. The columns give 100,00 + 21,00 + 33,33 + 3,33 + 5,20 = 162,86; the
    // other 50,00 of the 212,86 is the exempt base of F-102, which has no column here.
    EXPECT_TRUE(contiene(texto, "Proveedor\\s+3\\s+PAPELERIA SOL\\s+A\\s+F-101[^\\f]+F-102[^\\f]+Total Proveedor\\s+100,00\\s+21,00\\s+33,33\\s+3,33"
                                "\\s+0,00\\s+0,00\\s+5,20\\s+0,00\\s+0,00\\s+212,86"))
        << texto.toStdString();
    // [\s0,]+ skips the columns left at zero. The total is 30,00 below 200,00 + 42,00 because of
    // the withholding on L-7.
    EXPECT_TRUE(contiene(texto, "Proveedor\\s+5\\s+LIBROS LUNA\\s+A\\s+L-7[^\\f]+Total Proveedor\\s+200,00\\s+42,00[\\s0,]+212,00"))
        << texto.toStdString();
    EXPECT_EQ(texto.count("PAPELERIA SOL"), 1);
    EXPECT_TRUE(contiene(texto, "Totales\\.\\.\\.\\s+300,00\\s+63,00\\s+33,33\\s+3,33\\s+0,00\\s+0,00\\s+5,20\\s+0,00\\s+0,00\\s+424,86"))
        << texto.toStdString();
}

TEST_F(ListadosFacturas, AnEmptyFirstDateListsEveryInvoiceUpToTheLastDate) {
    Tprovfras d;
    const QString texto = imprime(d, "", "31/01/2024", "3", "7");
    // L-6 is dated before 2024, so it shows that the empty date sets no lower bound. The three
    // invoices checked next are later than the last date.
    EXPECT_TRUE(contiene(texto, "L-6[^\\f]+F-101[^\\f]+L-7")) << texto.toStdString();
    for (const char* fuera : {"F-102", "R-1", "F-999"})
        EXPECT_FALSE(texto.contains(fuera)) << fuera;
    EXPECT_TRUE(contiene(texto, "Desde dia\\s+Hasta dia\\s+31/01/2024")) << texto.toStdString();
}

TEST_F(ListadosFacturas, AnEmptyLastDateSetsNoUpperBound) {
    Tgrupfrasdlg d;
    // F-999 is dated after 2024 and belongs to group 3, so it prints if the empty date leaves the
    // range open.
    EXPECT_TRUE(imprime(d, "01/06/2024", "", "3", "3").contains("F-999"));
}

TEST_F(ListadosFacturas, SuppliersSevenToThreeSayNoInformationAndPreviewNothing) {
    Tprovfras d;
    imprimeEnPdf(d);
    // Both codes exist and the dates are open, so the refusal comes from the empty result and not
    // from a code lookup.
    rango(d, "", "", "7", "3");
    d.imprimirClick();
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(textos(), QStringList{"Aviso: No hay información"});
}

TEST_F(ListadosFacturas, ARangeEditWithoutANumberIsAnUnknownCode) {
    struct Caso {
        std::function<std::unique_ptr<DialogoListadoFacturas>()> crea;
        const char* mensaje;
    };
    const Caso casos[] = {
        {[] { return std::make_unique<Tprovfras>(); }, "Error: Proveedor inexistente"},
        {[] { return std::make_unique<Tgrupfrasdlg>(); }, "Error: Grupo inexistente"},
    };
    for (const Caso& caso : casos) {
        // Messages pile up over the cases; counting them first lets mid() pick out the new ones.
        const qsizetype antes = textos().size();
        std::unique_ptr<DialogoListadoFacturas> d = caso.crea();
        // The dialog has to be the active window for hasFocus() to be true below.
        muestraActiva(*d);
        imprimeEnPdf(*d);
        d->mcli2->clear();
        d->imprimirClick();
        EXPECT_EQ(impresiones, 0);
        EXPECT_EQ(textos().mid(antes), QStringList{caso.mensaje});
        // Pending events run first, in case the focus is given back through the event queue.
        QApplication::processEvents();
        EXPECT_TRUE(d->mcli2->hasFocus());
    }
}

TEST_F(ListadosFacturas, LeavingARangeEditLooksTheCodeUp) {
    Tprovfras d;
    muestraActiva(d);
    // Supplier 4 does not exist, so leaving the edit shows a message and the focus returns. Code 5
    // then fills in the name and adds no message.
    tecleaYSale(d.mcli2, "4");
    EXPECT_EQ(textos(), QStringList{"Error: Proveedor inexistente"});
    EXPECT_TRUE(d.mcli2->hasFocus());
    tecleaYSale(d.mcli2, "5");
    EXPECT_EQ(d.nombre2->text(), "LIBROS LUNA");
    EXPECT_EQ(textos().size(), 1);
}

TEST_F(ListadosFacturas, TheSelectionButtonsFillTheCodeAndNameOfThePick) {
    struct Caso {
        const char* browser;
        // The session field where the browser leaves its pick; the stub below writes it in place
        // of a real window.
        double* seleccion;
        double elegido;
        std::function<std::unique_ptr<DialogoListadoFacturas>()> crea;
        const char* nombre;
    };
    const Caso casos[] = {
        {"Tbrwprov", &sesion().proveedorseleccionado, 5, [] { return std::make_unique<Tprovfras>(); }, "5 LIBROS LUNA"},
        {"Tbrwcongi", &sesion().conceptoseleccionado, 3, [] { return std::make_unique<Tgrupfrasdlg>(); }, "3 MATERIAL"},
    };
    for (const Caso& caso : casos) {
        double* seleccion = caso.seleccion;
        const double elegido = caso.elegido;
        // Registered before the dialog is built, with the pointer and value copied so that the
        // stub does not refer to the loop's variable. Clicking bcli1 has to run it and then show
        // the code left in the session together with its name.
        ventanas::registraSeleccion(caso.browser, [seleccion, elegido] { *seleccion = elegido; });
        std::unique_ptr<DialogoListadoFacturas> d = caso.crea();
        ASSERT_TRUE(d->bcli1->isEnabled());
        d->bcli1->click();
        EXPECT_EQ(d->mcli1->text() + " " + d->nombre1->text(), caso.nombre);
        // Nothing picked leaves the range as it was.
        ventanas::registraSeleccion(caso.browser, [] {});
        d->bcli2->click();
        EXPECT_EQ(d->mcli2->text(), caso.crea()->mcli2->text());
    }
}

} // namespace
