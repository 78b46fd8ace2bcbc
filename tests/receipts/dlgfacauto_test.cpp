/*
 * Runs the delivery-note invoicing dialog through its own widgets and checks what it leaves in the
 * tables, the message list and the preview windows. A test shows the dialog, sets the dates and
 * one of the two modes with prepara, and clicks aceptar. Marking has to write the receipts without
 * opening a preview; printing has to open one preview per receipt and leave the tables as they
 * were. Previews are looked up among the application's top-level widgets, which all tests in the
 * process share.
 */
#include "receipts/ui/dlgfacauto.h"

#include "facturacion_fixture.h"

#include "../printing/pdf_reader.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "printing/plantillas_por_defecto.h"
#include "printing/preview_window.h"
#include "support/gui_application.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class DlgFacauto : public FacturacionFixture {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built, so this goes before
        // the rest of the setup.
        guiApplication();
        FacturacionFixture::SetUp();
        inicializarrutas(root.path());
        // The settings outlive a test, so they go back to their defaults here.
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
        engine::Table& params = dm1()->dataset("params");
        params.first();
        params.edit();
        params.field("PfacturaA").setValue("factura_a.qr2");
        params.post();
    }
    void TearDown() override
    {
        // A preview left visible would be counted by vistas() in the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<printing::PreviewWindow*>(w))
                w->close();
        FacturacionFixture::TearDown();
    }

    // Shows the dialog first, so that the test's dates replace the ones it proposes and not the
    // other way round.
    void prepara(Tdlgfacauto& d, bool marcar)
    {
        d.show();
        d.mfecha->setDate(kFactura);
        d.mhasta->setDate(kHasta);
        (marcar ? d.marcar : d.imprimir)->setChecked(true);
    }

    // Hidden windows are left out: a preview that was closed but not yet destroyed does not count.
    static QVector<printing::PreviewWindow*> vistas()
    {
        QVector<printing::PreviewWindow*> lista;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* vista = qobject_cast<printing::PreviewWindow*>(w); vista && vista->isVisible())
                lista << vista;
        return lista;
    }
};

TEST_F(DlgFacauto, AlMostrarseProponeElRangoDeAlumnosYHoy)
{
    Tdlgfacauto d;
    d.show();
    EXPECT_EQ(d.mcli1->text(), "00001");
    EXPECT_EQ(d.nomcli1->text(), "ANA BANCO");
    EXPECT_EQ(d.mcli2->text(), "00004");
    EXPECT_EQ(d.mfecha->date(), QDate::currentDate());
    EXPECT_TRUE(d.imprimir->isChecked());
    EXPECT_EQ(d.cancelar()->text(), "Cerrar");
}

TEST_F(DlgFacauto, MarcarFacturaYElDialogoSigueAbierto)
{
    Tdlgfacauto d;
    prepara(d, true);
    d.aceptar()->click();
    EXPECT_TRUE(d.isVisible());
    // The counters start at 10 and 20, so series A gives 11 and series B gives 21 and 22.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente", "Total"}),
              (QStringList{"A | 11 | 00001 | 15.5", "B | 21 | 00002 | 20", "B | 22 | 00004 | 3"}));
    EXPECT_TRUE(d.lcli1->text().isEmpty());
    EXPECT_TRUE(vistas().isEmpty());
    EXPECT_TRUE(user.textos().isEmpty());
}

TEST_F(DlgFacauto, ImprimirMuestraLaPruebaDeCadaReciboYNoCambiaNada)
{
    const QStringList antes = todo();
    Tdlgfacauto d;
    prepara(d, false);
    d.ver->setChecked(true);
    d.aceptar()->click();
    EXPECT_EQ(todo(), antes);
    const QVector<printing::PreviewWindow*> pruebas = vistas();
    ASSERT_EQ(pruebas.size(), 3);
    QStringList textos;
    for (printing::PreviewWindow* vista : pruebas) {
        // The list grows after each file, so its size names them prueba0, prueba1 and prueba2.
        const QString pdf = root.filePath(QStringLiteral("prueba%1.pdf").arg(textos.size()));
        ASSERT_TRUE(vista->saveAsPdf(pdf));
        textos << readPdfText(pdf).all();
    }
    // Qt promises no order for top-level widgets, so Ana's proof is found by its text and not by
    // position.
    const auto deAna = std::find_if(textos.begin(), textos.end(), [](const QString& t) { return t.contains("ANA BANCO"); });
    ASSERT_NE(deAna, textos.end());
    EXPECT_TRUE(deAna->contains("A-11")) << deAna->toStdString();
    EXPECT_TRUE(deAna->contains("15,50")) << deAna->toStdString();
    EXPECT_TRUE(deAna->contains("TOTAL FACTURA")) << deAna->toStdString();
}

TEST_F(DlgFacauto, LosAlumnosNoFacturadosSeDicenAlFinal)
{
    pendienteQueChocaCon("00002");
    Tdlgfacauto d;
    prepara(d, true);
    d.aceptar()->click();
    ASSERT_EQ(user.textos().size(), 1);
    EXPECT_TRUE(user.textos()[0].startsWith("No se han facturado los albaranes de:\n00002 LUIS EFECTIVO: "))
        << user.textos()[0].toStdString();
    // The failed student spends no number: 21 goes to 00004, the next one in series B.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}), (QStringList{"A | 11 | 00001", "B | 21 | 00004"}));
}

} // namespace
