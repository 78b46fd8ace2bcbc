// A direct invoice written to a PDF for e-mail, read back by an independent reader.

#include "facturas_fixture.h"
#include "backoffice/ui/impresion_documentos_venta.h"
#include "core/ini_file.h"
#include "printing/pdf_reader.h"

#include <QDir>
#include <QFile>

namespace {

// Exports and prints direct invoices, then judges the result by the text an independent reader
// finds in the PDF. SetUp stores invoice A-12 for customer 00012 with one book line. The tests
// share the data module's tables dcli, with the headers, and ldcli, with the lines, so they
// refresh dcli after storing rows through other objects. Besides the text, they check that
// printing leaves dcli without a range, on its own index and on the expected row.
class FacturaPdf : public FacturasFixture {
protected:
    void SetUp() override {
        FacturasFixture::SetUp();
        factura("A", 12, "00012", "LUIS PEREZ");
        lineaLibro("A", 12);
    }
    static engine::Table& dcli() { return dm1()->dataset("dcli"); }
    static engine::Table& ldcli() { return dm1()->dataset("ldcli"); }
};

TEST_F(FacturaPdf, InvoiceTwelveGoesToExportarAsTwelveDotPdfWithItsNumberAndCustomer) {
    // exportaFacturaPdf takes no customer, so the student's row is made current first.
    ASSERT_TRUE(dm1()->dataset("alumnos").locate("Codigo", "00012"));
    const QString pdf = exportaFacturaPdf(dcli(), ldcli(), "A", 12, "factura_b.qr2", rutas().direxportar);

    EXPECT_EQ(pdf, QDir(rutas().direxportar).filePath("12.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = readPdfText(pdf).all();
    EXPECT_TRUE(texto.contains("A-12")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LUIS PEREZ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LIBRO DE INGLÉS 1")) << texto.toStdString();
    // A range left behind would hide the other invoices from the next user of this shared table.
    EXPECT_FALSE(dcli().hasRange());
}

TEST_F(FacturaPdf, SeveralInvoicesAreLaidOutEachAloneAndTheTableIsLeftOnItsIndexOnTheLast) {
    factura("A", 13, "00012", "LUIS PEREZ");
    factura("B", 4, "7", "ANA GARCIA");
    dcli().refresh();
    // An index set on purpose before printing, so that the check at the end can tell whether it
    // was put back.
    dcli().setIndexName("CLIFEC");
    struct Vista {
        QString factura;
        int filas;
    };
    const auto actual = [] {
        return dcli().field("Serie").asString() + "-" + QString::number(dcli().field("Factura").asFloat());
    };
    QList<Vista> vistas;
    int antes = 0;
    // Four keys go in and three come out: A-99 has no header, so neither callback runs for it. The
    // order printed is the order of the list, not that of the table.
    const int impresas = imprimeFacturasDirectas(
        dcli(), ldcli(), {{"A", 13}, {"A", 99}, {"B", 4}, {"A", 12}}, "factura_b.qr2",
        [&](const printing::ImpresionPlantilla& peticion) {
            EXPECT_EQ(peticion.plantilla, "factura_b.qr2");
            // Taken while the invoice is being printed: one row means that dcli shows that invoice
            // alone.
            vistas << Vista{actual(), dcli().recordCount()};
            return true;
        },
        [&] { ++antes; });

    EXPECT_EQ(impresas, 3);
    EXPECT_EQ(antes, 3); // A-99 is not there: passed over
    ASSERT_EQ(vistas.size(), 3);
    EXPECT_EQ(vistas[0].factura, "A-13");
    EXPECT_EQ(vistas[1].factura, "B-4");
    EXPECT_EQ(vistas[2].factura, "A-12");
    for (const Vista& v : std::as_const(vistas))
        EXPECT_EQ(v.filas, 1) << v.factura.toStdString();
    EXPECT_FALSE(dcli().hasRange());
    EXPECT_EQ(dcli().indexName(), "CLIFEC");
    EXPECT_EQ(dcli().recordCount(), 3);
    EXPECT_EQ(actual(), "A-12");
}

TEST_F(FacturaPdf, TheFooterWithTheTotalsFollowsTheLastLineOnly) {
    LineasVenta lineas(curso(), DocumentoVenta::FacturaDirecta);
    // With the book line this makes 70 lines, enough for a second page. Quantity 0 keeps the
    // amounts of the added lines at zero.
    for (int n = 2; n <= 70; ++n) {
        LineaVenta l;
        l.numlin = n;
        l.ref = "C1";
        l.concepto = QString("CUADERNO %1").arg(n);
        l.cantidad = 0;
        l.precio = 1;
        l.iva = 21;
        lineas.grabaLinea("A", 12, std::nullopt, l);
    }
    dcli().refresh();
    ASSERT_TRUE(dm1()->dataset("alumnos").locate("Codigo", "00012"));
    const PdfText texto = readPdfText(exportaFacturaPdf(dcli(), ldcli(), "A", 12, "factura_b.qr2", rutas().direxportar));

    ASSERT_GE(texto.pageCount(), 2);
    // Stops before the last page, the one place where the totals may appear.
    for (int pagina = 0; pagina + 1 < texto.pageCount(); ++pagina)
        EXPECT_FALSE(texto.pages[pagina].contains("Base imponible")) << pagina;
    EXPECT_TRUE(texto.pages.last().contains("Base imponible"));
    EXPECT_TRUE(texto.pages.last().contains("CUADERNO 70"));
}

TEST_F(FacturaPdf, TheMailTextsAndTheTemplateOfTheSettingsFile) {
    EXPECT_EQ(asuntoCorreoFactura(12), "FRA Nº 12");
    EXPECT_EQ(textoCorreoFactura(12, "ACADEMIA"),
              "Apreciado Sres:\r\nEn el fichero adjunto les remitimos nuestra Factura nº 12\r\n\r\n"
              "Reciban un cordial saludo\r\nACADEMIA");
    const QString fichero = QDir(rutas().dirtemporal).filePath("plantillas.ini");
    // A file left by an earlier run could already hold the key, and the default would not be
    // tested.
    QFile::remove(fichero);
    IniFile ini(fichero);
    EXPECT_EQ(plantillaFacturaCorreo(ini), "factura_b.qr2");
    ini.writeString("Plantillas", "Traducciones", "mia.qr2");
    EXPECT_EQ(plantillaFacturaCorreo(ini), "mia.qr2");
}

} // namespace
