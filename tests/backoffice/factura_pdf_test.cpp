// A direct invoice written to a PDF for e-mail, read back by an independent reader.

#include "articulos_fixture.h"
#include "backoffice/cabeceras_venta.h"
#include "backoffice/ui/impresion_documentos_venta.h"
#include "backoffice/lineas_venta.h"
#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "printing/pdf_reader.h"
#include "printing/plantillas_por_defecto.h"

#include <QDir>
#include <QFile>

namespace {

class FacturaPdf : public ArticulosFixture {
protected:
    void SetUp() override {
        ArticulosFixture::SetUp();
        inicializarrutas(root.path());
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
        CabeceraVenta c;
        c.serie = "A";
        c.numero = 12;
        c.numeroPropuesto = false;
        c.fecha = QDate(2026, 3, 2);
        c.cliente = "00012";
        c.nombre = "LUIS PEREZ";
        grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, c);
        LineaVenta l;
        l.numlin = 1;
        l.ref = "L1";
        l.concepto = "LIBRO DE INGLÉS 1";
        l.cantidad = 2;
        l.precio = 20;
        l.iva = 4;
        LineasVenta(curso(), DocumentoVenta::FacturaDirecta).grabaLinea("A", 12, std::nullopt, l);
        dcli().refresh();
    }
    static engine::Table& dcli() { return dm1()->dataset("dcli"); }
    static engine::Table& ldcli() { return dm1()->dataset("ldcli"); }
};

TEST_F(FacturaPdf, InvoiceTwelveGoesToExportarAsTwelveDotPdfWithItsNumberAndCustomer) {
    ASSERT_TRUE(dm1()->dataset("alumnos").locate("Codigo", "00012"));
    const QString pdf = exportaFacturaPdf(dcli(), ldcli(), "A", 12, "factura_b.qr2", rutas().direxportar);

    EXPECT_EQ(pdf, QDir(rutas().direxportar).filePath("12.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = readPdfText(pdf).all();
    EXPECT_TRUE(texto.contains("A-12")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LUIS PEREZ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LIBRO DE INGLÉS 1")) << texto.toStdString();
    EXPECT_FALSE(dcli().hasRange());
}

TEST_F(FacturaPdf, TheMailTextsAndTheTemplateOfTheSettingsFile) {
    EXPECT_EQ(asuntoCorreoFactura(12), "FRA Nº 12");
    EXPECT_EQ(textoCorreoFactura(12, "ACADEMIA"),
              "Apreciado Sres:\r\nEn el fichero adjunto les remitimos nuestra Factura nº 12\r\n\r\n"
              "Reciban un cordial saludo\r\nACADEMIA");
    const QString fichero = QDir(rutas().dirtemporal).filePath("plantillas.ini");
    QFile::remove(fichero);
    IniFile ini(fichero);
    EXPECT_EQ(plantillaFacturaCorreo(ini), "factura_b.qr2");
    ini.writeString("Plantillas", "Traducciones", "mia.qr2");
    EXPECT_EQ(plantillaFacturaCorreo(ini), "mia.qr2");
}

} // namespace
