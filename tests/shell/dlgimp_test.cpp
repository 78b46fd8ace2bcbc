// The printer settings dialog over the desktop's settings file.

#include "shell/ui/dlgimp.h"

#include "shell/ui/pagina_impresora.h"

#include "data/ajustes_impresion.h"
#include "ini_bytes.h"
#include "support/gui_application.h"
#include "support/qt_printers.h"
#include "support/scoped_environment.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Tests the printer settings against an ini file in a temporary folder and a fixed list of
// printers, so the printers installed on the machine do not matter. Each save is checked twice, in
// the file and in the settings held in memory.
class DlgImp : public testing::Test {
protected:
    DlgImp() { guiApplication(); }
    // These settings are shared by the whole process; without the reset, a test would start with
    // the values saved by the one before.
    void SetUp() override { ajustesimpresion() = AjustesImpresion{}; }

    QString ini() const { return carpeta.filePath("pumbrel.ini"); }
    void escribeIni(const QByteArray& texto) { carpeta.writeFile("pumbrel.ini", texto); }

    // Declared before the environment variable because that one takes its path from here; members
    // are built in order and destroyed in reverse.
    TempFolder carpeta;
    ScopedEnvironment config{"PUMBREL_CONFIG_DIR", carpeta.path()};
    ScriptedMessages mensajes;
    const QStringList impresoras{"Laser oficina", "Tickets", "PDF"};
};

TEST_F(DlgImp, MuestraLoGuardadoYUnaImpresoraQueYaNoEstaSinSeleccion)
{
    // "Vieja HP" is not among the printers offered, and neither Visualizar nor a paper size is
    // given, so the defaults are tested in the same pass.
    escribeIni("[Impresoras]\r\nFacturas=Tickets\r\nListados=Vieja HP\r\n[Impresion]\r\nBorrador=1\r\n");
    Tdlgimp d(impresoras);
    d.show();
    EXPECT_EQ(d.vimp1->count(), 3);
    EXPECT_EQ(d.vimp1->currentText(), "Tickets");
    EXPECT_EQ(d.vimp2->currentIndex(), -1);
    EXPECT_TRUE(d.vista->isChecked()); // no Visualizar: previews stay on
    EXPECT_TRUE(d.mborrador->isChecked());
    EXPECT_EQ(d.papell->currentIndex(), 0);
    EXPECT_FALSE(d.anchol->isEnabled());
    d.close();
    // Closing saves, and the name of the vanished printer does not survive it. value() gives an
    // empty string for a blank key and for a missing one.
    EXPECT_EQ(seccionIni(ini(), "Impresoras").value("Listados"), "");
    EXPECT_EQ(seccionIni(ini(), "Impresion").value("Visualizar"), "1");
    EXPECT_TRUE(ajustesimpresion().visualizar);
    EXPECT_EQ(ajustesimpresion().impresoraDocumentos, "Tickets");
}

TEST_F(DlgImp, CartaGuardaPapel1SinMedidas)
{
    Tdlgimp d(impresoras);
    d.show();
    d.vimp1->setCurrentIndex(0);
    d.vimp2->setCurrentIndex(2);
    d.papell->setCurrentIndex(1);
    // Called by hand with the chosen index, so the test does not rely on setCurrentIndex alone to
    // run the handler that fills in and enables the measures.
    d.papellClick(1);
    // Letter paper measures 215.9 by 279.4 mm, shown here in whole millimetres.
    EXPECT_EQ(d.anchol->text(), "216");
    EXPECT_EQ(d.altol->text(), "279");
    EXPECT_FALSE(d.altol->isEnabled());
    d.vista->setChecked(false);
    // This button saves and closes too; it does not discard the changes.
    d.cancelar()->click();
    EXPECT_FALSE(d.isVisible());
    const QMap<QString, QString> listados = seccionIni(ini(), "Listados");
    EXPECT_EQ(listados.value("Papel"), "1");
    // Index 1 already implies the measures, so they are not written; only the custom size, index
    // 2, stores them.
    EXPECT_FALSE(listados.contains("Ancho"));
    EXPECT_FALSE(listados.contains("Alto"));
    EXPECT_EQ(seccionIni(ini(), "Impresoras"), (QMap<QString, QString>{{"Facturas", "Laser oficina"}, {"Listados", "PDF"}}));
    EXPECT_EQ(seccionIni(ini(), "Impresion").value("Visualizar"), "0");
    EXPECT_EQ(ajustesimpresion().papel, 1);
    EXPECT_FALSE(ajustesimpresion().visualizar);

    // A second dialog has to show what the first one saved, which checks reading as well as
    // writing.
    Tdlgimp otra(impresoras);
    otra.show();
    EXPECT_EQ(otra.vimp1->currentText(), "Laser oficina");
    EXPECT_EQ(otra.vimp2->currentText(), "PDF");
    EXPECT_EQ(otra.papell->currentIndex(), 1);
    EXPECT_FALSE(otra.vista->isChecked());
}

TEST_F(DlgImp, PapelPersonalizadoIdaYVuelta)
{
    Tdlgimp d(impresoras);
    d.show();
    d.papell->setCurrentIndex(2);
    d.papellClick(2);
    EXPECT_TRUE(d.anchol->isEnabled());
    d.anchol->setText("150");
    d.altol->setText("200");
    d.close();
    // Compares the whole section, so an extra key would fail the test as surely as a wrong value.
    EXPECT_EQ(seccionIni(ini(), "Listados"),
              (QMap<QString, QString>{{"Papel", "2"}, {"Ancho", "150"}, {"Alto", "200"}}));
    EXPECT_EQ(ajustesimpresion().ancho, 150);
    EXPECT_EQ(ajustesimpresion().alto, 200);

    Tdlgimp otra(impresoras);
    otra.show();
    EXPECT_EQ(otra.papell->currentIndex(), 2);
    EXPECT_EQ(otra.anchol->text(), "150");
    EXPECT_EQ(otra.altol->text(), "200");
}

TEST_F(DlgImp, UnaMedidaNoValidaLoDejaAbiertoSinGuardar)
{
    Tdlgimp d(impresoras);
    d.show();
    d.papell->setCurrentIndex(2);
    d.papellClick(2);
    // An empty width with custom paper must stop the save. The dialog stays open, and the Listados
    // section is not written at all.
    d.anchol->clear();
    d.cancelar()->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(mensajes.textos(), QStringList{"Ancho o alto de papel no válido"});
    EXPECT_TRUE(seccionIni(ini(), "Listados").isEmpty());
    // Only the width is corrected, yet the dialog then closes, so the height it already held was
    // valid.
    d.anchol->setText("100");
    d.cancelar()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(seccionIni(ini(), "Listados").value("Ancho"), "100");
}

// The page chosen in a printer's set-up is kept for that printer and the next set-up starts from it.
TEST_F(DlgImp, LaPaginaDeLaConfiguracionDeUnaImpresoraSeGuarda)
{
    Tdlgimp d(impresoras);
    d.show();
    d.vimp1->setCurrentIndex(1);
    // Takes the place of the printer's set-up window: it changes the page and returns true as if
    // the user had accepted.
    d.configuraPagina = [](QPrinter& impresora) {
        impresora.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8),
                                            QPageLayout::Millimeter));
        return true;
    };
    d.bimp1->click();
    d.close();
    // The parts are the page size id, the width and height, the orientation and the margins. A5 is
    // stored upright as 148 by 210 even though the page is landscape, which is the 1 after it; the
    // margins run left, top, right, bottom.
    EXPECT_EQ(seccionIni(ini(), "Paginas").value("Tickets"), QStringLiteral("%1;148;210;1;5,6,7,8").arg(int(QPageSize::A5)));

    Tdlgimp otra(impresoras);
    otra.show();
    // Stays empty if the set-up is never called, so the assertion below can tell that apart from a
    // wrong page.
    std::optional<QPageLayout> recibida;
    otra.configuraPagina = [&recibida](QPrinter& impresora) {
        recibida = impresora.pageLayout();
        // Returning false stands for a cancelled set-up, after which the stored page must still be
        // the same text.
        return false;
    };
    otra.bimp1->click();
    ASSERT_TRUE(recibida.has_value());
    EXPECT_EQ(recibida->pageSize().id(), QPageSize::A5);
    EXPECT_EQ(recibida->orientation(), QPageLayout::Landscape);
    EXPECT_EQ(recibida->margins(QPageLayout::Millimeter), QMarginsF(5, 6, 7, 8));
    otra.close();
    EXPECT_EQ(seccionIni(ini(), "Paginas").value("Tickets"), QStringLiteral("%1;148;210;1;5,6,7,8").arg(int(QPageSize::A5)));
}

TEST(PaginaImpresora, UnTextoQueNoEsUnaPaginaNoDaNinguna)
{
    // Refused in turn: no text, a word, three margins where four are needed, a page size id that
    // does not exist, and a width that is not a number.
    for (const char* texto : {"", "basura", "0;210;297;0;1,2,3", "999;210;297;0;1,2,3,4", "0;a;297;0;1,2,3,4"})
        EXPECT_FALSE(paginaImpresora::deTexto(texto).has_value()) << texto;
    // A page of 100 by 150 mm matches no named size, so its measures must survive the round trip
    // through text by themselves.
    const QPageLayout propia(QPageSize(QSizeF(100, 150), QPageSize::Millimeter), QPageLayout::Portrait,
                             QMarginsF(1, 2, 3, 4), QPageLayout::Millimeter);
    const auto leida = paginaImpresora::deTexto(paginaImpresora::texto(propia));
    ASSERT_TRUE(leida.has_value());
    EXPECT_EQ(leida->pageSize().size(QPageSize::Millimeter), QSizeF(100, 150));
}

} // namespace
