// The routine every print button calls: which names print, preview or print, hooks and printer.

#include "printing/imprime_plantilla.h"
#include "printing/report_output.h"
#include "printing/template_file.h"
#include "printing/template_title.h"
#include "printing_fixture.h"
#include "support/qt_printers.h"
#include "template_builders.h"

#include "core/ini_file.h"

#include <QPrinterInfo>

namespace {

using namespace printing;

ReportTemplate simpleListing()
{
    return build::report(QStringLiteral("Grupos"),
                         {build::band(BandKind::Title, "titulo", 10, {build::label("Grupos del curso", QRectF(0, 0, 80, 6), "cabecera")}),
                          build::band(BandKind::Detail, "detalle", 6, {build::field("grupos.Nombre", QRectF(0, 0, 80, 6))}, "grupos")});
}

class PrintThroughTemplate : public PrintingFixture {
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        add(dm1()->dataset("grupos"), {{"Codigo", 1}, {"Nombre", QStringLiteral("INGLÉS B1")}});
        saveTemplate(simpleListing(), QDir(rutas().dirinformes).filePath("listado.qr2"));
    }
};

struct RefusedName {
    const char* what;
    const char* name;
};

class TemplateThatPrintsNothing : public PrintThroughTemplate, public testing::WithParamInterface<RefusedName> {};

TEST_P(TemplateThatPrintsNothing, ShowsNothingAndSaysNothing)
{
    // Templates that exist, but not as a bare name inside "REPORT", or that cannot be loaded.
    saveTemplate(simpleListing(), root.filePath("fuera.qr2"));
    QDir(rutas().dirinformes).mkpath("sub");
    saveTemplate(simpleListing(), QDir(rutas().dirinformes).filePath("sub/dentro.qr2"));
    root.writeFile("REPORT/original.qr2", QByteArray("TPF0\x09TQuickRep\x09QuickRep1\x00\x00", 26));
    root.writeFile("REPORT/roto.qr2", titleHeader(QStringLiteral("Roto")) + "<informe formato=\"pumbrel-informe\"");
    root.writeFile("REPORT/otro_dato.qr2",
                   titleHeader(QStringLiteral("Otro")) +
                       QByteArray("<informe formato=\"pumbrel-informe\" version=\"1\"><banda tipo=\"detalle\" alto=\"5\" "
                                  "datos=\"no_existe\"/></informe>"));
    bool loaded = false;
    ImpresionPlantilla peticion;
    peticion.plantilla = QString::fromUtf8(GetParam().name);
    peticion.salida = SalidaInforme::VistaPrevia;
    peticion.alCargar = [&](Informe&) { loaded = true; };

    EXPECT_FALSE(imprimePlantilla(peticion));
    EXPECT_FALSE(exportaPlantillaPdf(peticion, root.filePath("salida.pdf")));
    EXPECT_TRUE(openPreviews().empty());
    EXPECT_FALSE(QFile::exists(root.filePath("salida.pdf")));
    EXPECT_TRUE(user.service.messages().isEmpty());
    EXPECT_EQ(loaded, QByteArray(GetParam().what) == "unknown_dataset");
}

INSTANTIATE_TEST_SUITE_P(Names, TemplateThatPrintsNothing,
                         testing::Values(RefusedName{"parent_folder", "../fuera.qr2"},
                                         RefusedName{"dot_dot_inside", "sub/../listado.qr2"},
                                         RefusedName{"subfolder", "sub/dentro.qr2"},
                                         RefusedName{"windows_folder", "sub\\dentro.qr2"},
                                         RefusedName{"empty_parameter", ""},
                                         RefusedName{"missing", "no_existe.qr2"},
                                         RefusedName{"original_designer", "original.qr2"},
                                         RefusedName{"damaged", "roto.qr2"},
                                         RefusedName{"unknown_dataset", "otro_dato.qr2"}),
                         [](const testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.what); });

TEST_F(PrintThroughTemplate, PreviewFollowsThePrintSettingsAndNamesIgnoreCase)
{
    ajustesimpresion().visualizar = true;
    ImpresionPlantilla peticion;
    peticion.plantilla = QStringLiteral("LISTADO.QR2   ");
    peticion.alCargar = [](Informe& informe) { informe.ponTexto(QStringLiteral("cabecera"), QStringLiteral("Grupos de 2025")); };

    ASSERT_TRUE(imprimePlantilla(peticion));
    const auto previews = openPreviews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews.front()->isVisible());
    EXPECT_FALSE(previews.front()->isModal());
    EXPECT_TRUE(user.service.messages().isEmpty());

    const QString pdf = root.filePath("vista.pdf");
    ASSERT_TRUE(previews.front()->saveAsPdf(pdf));
    const QString text = readPdfText(pdf).all();
    EXPECT_TRUE(text.contains(QStringLiteral("Grupos de 2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("INGLÉS B1")));
}

TEST_F(PrintThroughTemplate, AFileTheUserChoseInAnyFolderPrints)
{
    QDir(root.path()).mkpath("elegidas");
    saveTemplate(simpleListing(), root.filePath("elegidas/mi listado.qr2"));
    ImpresionPlantilla peticion;
    peticion.plantilla = QStringLiteral("no_existe.qr2");
    peticion.fichero = root.filePath("elegidas/mi listado.qr2");
    const QString pdf = root.filePath("elegida.pdf");
    ASSERT_TRUE(exportaPlantillaPdf(peticion, pdf));
    EXPECT_TRUE(readPdfText(pdf).all().contains(QStringLiteral("INGLÉS B1")));

    peticion.fichero = root.filePath("elegidas/no_existe.qr2");
    EXPECT_FALSE(exportaPlantillaPdf(peticion, root.filePath("ninguna.pdf")));
    EXPECT_TRUE(user.service.messages().isEmpty());
}

TEST_F(PrintThroughTemplate, SettingReadAgainDecidesAndIsKept)
{
    ajustesimpresion().visualizar = false;
    IniFile ini(ficheroIniEscritorio());
    ini.writeBool(QStringLiteral("Impresion"), QStringLiteral("Visualizar"), true);
    ASSERT_TRUE(ini.save());
    ImpresionPlantilla peticion;
    peticion.plantilla = QStringLiteral("listado.qr2");
    peticion.salida = SalidaInforme::SegunIniReleido;

    ASSERT_TRUE(imprimePlantilla(peticion));
    EXPECT_TRUE(ajustesimpresion().visualizar);
    EXPECT_EQ(openPreviews().size(), 1u);
}

struct PrinterCase {
    const char* what;
    ImpresoraInforme printer;
    const char* chosen;
};

class PrinterChoice : public PrintThroughTemplate, public testing::WithParamInterface<PrinterCase> {};

TEST_P(PrinterChoice, ComesFromThePrintSettingsOrTheTemplate)
{
    ReportTemplate report = simpleListing();
    report.printer = QStringLiteral("Impresora de la plantilla");
    saveTemplate(report, QDir(rutas().dirinformes).filePath("listado.qr2"));
    ajustesimpresion().impresoraDocumentos = QStringLiteral("Facturas HP");
    ajustesimpresion().impresoraListados = QStringLiteral("Listados Epson");
    QString chosen;
    ImpresionPlantilla peticion;
    peticion.plantilla = QStringLiteral("listado.qr2");
    peticion.salida = SalidaInforme::VistaPrevia;
    peticion.impresora = GetParam().printer;
    peticion.antesDeImprimir = [&](Informe& informe) { chosen = informe.impresora(); };

    ASSERT_TRUE(imprimePlantilla(peticion));
    EXPECT_EQ(chosen, QString::fromUtf8(GetParam().chosen));
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterChoice,
                         testing::Values(PrinterCase{"documents", ImpresoraInforme::Documentos, "Facturas HP"},
                                         PrinterCase{"listings", ImpresoraInforme::Listados, "Listados Epson"},
                                         PrinterCase{"template", ImpresoraInforme::DeLaPlantilla, "Impresora de la plantilla"}),
                         [](const testing::TestParamInfo<PrinterCase>& info) { return std::string(info.param.what); });

TEST_F(PrintThroughTemplate, UnknownPrinterFallsBackToTheDefault)
{
    EXPECT_EQ(installedPrinterOrDefault(QStringLiteral("No instalada")), QPrinterInfo::defaultPrinterName());
}

} // namespace
