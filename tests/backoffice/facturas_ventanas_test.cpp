// The direct invoices' window: a series at a time, deleting an invoice with its stock, the
// accounting toggle, and e-mailing an invoice as exportar/<number>.pdf.

#include "backoffice/ui/brwfclidir.h"
#include "facturas_fixture.h"
#include "printing/pdf_reader.h"
#include "reports/envio_correo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

class FacturasVentana : public FacturasFixture {
protected:
    void SetUp() override {
        FacturasFixture::SetUp();
        engine::Table& params = dm1()->dataset("params");
        params.first();
        params.edit();
        params.field("NOMBRE").setValue("ACADEMIA");
        params.field("EMAIL").setValue("academia@ejemplo.es");
        params.field("FACTURAB").setValue(13);
        params.post();
        engine::Table& alumnos = dm1()->dataset("alumnos");
        ASSERT_TRUE(alumnos.locate("Codigo", "00012"));
        alumnos.edit();
        alumnos.field("EMAIL").setValue("luis@ejemplo.es");
        alumnos.post();
        factura("A", 5, "7", "ANA GARCIA");
        factura("B", 11, "00012", "LUIS PEREZ");
        factura("B", 12, "00012", "LUIS PEREZ");
        lineaLibro("B", 12);
        grant(1, Tbrwfclidir::tituloOpcion(), "VMFBI");
        sesion().opcionactual = Tbrwfclidir::tituloOpcion();
        ASSERT_TRUE(ventanas::abre("Tbrwfclidir"));
        w = abierta<Tbrwfclidir>();
        ASSERT_NE(w, nullptr);
        w->series->setCurrentText("B");
        w->seriesClick();
    }
    void TearDown() override {
        dialogoCorreo::registra({});
        FacturasFixture::TearDown();
    }
    static engine::Table& dcli() { return dm1()->dataset("dcli"); }
    Tbrwfclidir* w = nullptr;
};

TEST_F(FacturasVentana, ASeriesShowsItsInvoicesNearTheLastOneIssued) {
    EXPECT_EQ(dcli().recordCount(), 2);
    EXPECT_EQ(dcli().field("Factura").asFloat(), 12);
    w->series->setCurrentText("Todas");
    w->seriesClick();
    EXPECT_EQ(dcli().recordCount(), 3);
}

TEST_F(FacturasVentana, TheAccountingStateTogglesBetweenSAndN) {
    w->bestado->trigger();
    EXPECT_EQ(dcli().field("Conta").asString(), "S");
    w->bestado->trigger();
    EXPECT_EQ(dcli().field("Conta").asString(), "N");
}

TEST_F(FacturasVentana, DeletingAnInvoiceGivesItsLinesBackToStock) {
    user.service.queueAnswer(MessageButton::Yes);
    w->borrar->trigger();
    EXPECT_EQ(filas("cabfdir.DB", {"Serie", "Factura"}), (QStringList{"A | 5", "B | 11"}));
    EXPECT_EQ(filas("linfdir.DB", {"Ref"}), QStringList{});
    ASSERT_TRUE(art().findKey({"L1"}));
    EXPECT_EQ(art().field("Stock").asFloat(), 5);
    EXPECT_EQ(filas("PARAMS.DB", {"FACTURAB"}), QStringList{"13"});
}

TEST_F(FacturasVentana, EmailingInvoiceTwelveWritesItsPdfAndFillsTheMessage) {
    std::optional<MensajeCorreo> enviado;
    dialogoCorreo::registra([&](const MensajeCorreo& m) { enviado = m; });
    w->ToolbarButton971->trigger();

    ASSERT_TRUE(enviado.has_value());
    const QString pdf = QDir(rutas().direxportar).filePath("12.pdf");
    EXPECT_EQ(enviado->fichero, pdf);
    EXPECT_EQ(enviado->asunto, "FRA Nº 12");
    EXPECT_EQ(enviado->para, "luis@ejemplo.es");
    EXPECT_EQ(enviado->de, "academia@ejemplo.es");
    EXPECT_TRUE(enviado->texto.endsWith("Reciban un cordial saludo\r\nACADEMIA"));
    const QString texto = readPdfText(pdf).all();
    EXPECT_TRUE(texto.contains("B-12")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LUIS PEREZ")) << texto.toStdString();
    EXPECT_EQ(dcli().recordCount(), 2); // still the series shown
}

} // namespace
