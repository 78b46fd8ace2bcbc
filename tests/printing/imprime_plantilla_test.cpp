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

// The title label is named cabecera so that the load hooks in the tests can change its text with
// ponTexto. The detail band reads grupos, where SetUp adds the row INGLÉS B1.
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
        // The tests of this fixture start with this valid template on disk as listado.qr2;
        // PrinterChoice writes its own over it.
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
    // The size is given because the literal holds zero bytes, where a constructor without it would
    // stop: 4 + 1 + 9 + 1 + 9 + 2 = 26. It has to change along with the text.
    root.writeFile("REPORT/original.qr2", QByteArray("TPF0\x09TQuickRep\x09QuickRep1\x00\x00", 26));
    root.writeFile("REPORT/roto.qr2", titleHeader(QStringLiteral("Roto")) + "<informe formato=\"pumbrel-informe\"");
    // Well formed, but its band asks for a dataset that does not exist, so the failure comes only
    // after loading.
    root.writeFile("REPORT/otro_dato.qr2",
                   titleHeader(QStringLiteral("Otro")) +
                       QByteArray("<informe formato=\"pumbrel-informe\" version=\"1\"><banda tipo=\"detalle\" alto=\"5\" "
                                  "datos=\"no_existe\"/></informe>"));
    bool loaded = false;
    ImpresionPlantilla peticion;
    peticion.plantilla = QString::fromUtf8(GetParam().name);
    // With a preview asked for, a name let through by mistake would show up in openPreviews()
    // instead of going to a printer.
    peticion.salida = SalidaInforme::VistaPrevia;
    peticion.alCargar = [&](Informe&) { loaded = true; };

    EXPECT_FALSE(imprimePlantilla(peticion));
    EXPECT_FALSE(exportaPlantillaPdf(peticion, root.filePath("salida.pdf")));
    EXPECT_TRUE(openPreviews().empty());
    EXPECT_FALSE(QFile::exists(root.filePath("salida.pdf")));
    EXPECT_TRUE(user.service.messages().isEmpty());
    // Only the template with the unknown dataset gets as far as alCargar; the other names are
    // refused before there is a loaded report to hand to the hook.
    EXPECT_EQ(loaded, QByteArray(GetParam().what) == "unknown_dataset");
}

// The path sub/../listado.qr2 leads to a good template and sub/dentro.qr2 exists, yet both are
// refused: the shape of the name counts, not whether a file can be reached through it.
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
    // The request leaves salida at its default, so this setting decides between preview and
    // printer.
    ajustesimpresion().visualizar = true;
    ImpresionPlantilla peticion;
    // Upper case and trailing spaces must still find listado.qr2.
    peticion.plantilla = QStringLiteral("LISTADO.QR2   ");
    peticion.alCargar = [](Informe& informe) { informe.ponTexto(QStringLiteral("cabecera"), QStringLiteral("Grupos de 2025")); };

    ASSERT_TRUE(imprimePlantilla(peticion));
    const auto previews = openPreviews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews.front()->isVisible());
    EXPECT_FALSE(previews.front()->isModal());
    EXPECT_TRUE(user.service.messages().isEmpty());

    const QString pdf = root.filePath("vista.pdf");
    // Exporting the preview lets its text be read back, which shows that the hook's change reached
    // the pages and that the row of grupos was printed.
    ASSERT_TRUE(previews.front()->saveAsPdf(pdf));
    const QString text = readPdfText(pdf).all();
    EXPECT_TRUE(text.contains(QStringLiteral("Grupos de 2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("INGLÉS B1")));
}

TEST_F(PrintThroughTemplate, SettingReadAgainDecidesAndIsKept)
{
    // Memory says print and the file says preview, so a preview can only come from reading the
    // file again. The value read then replaces the one in memory.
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
    // The template and the two settings each name a different printer, so taking the name from the
    // wrong source makes a case fail.
    report.printer = QStringLiteral("Impresora de la plantilla");
    saveTemplate(report, QDir(rutas().dirinformes).filePath("listado.qr2"));
    ajustesimpresion().impresoraDocumentos = QStringLiteral("Facturas HP");
    ajustesimpresion().impresoraListados = QStringLiteral("Listados Epson");
    QString chosen;
    ImpresionPlantilla peticion;
    peticion.plantilla = QStringLiteral("listado.qr2");
    peticion.salida = SalidaInforme::VistaPrevia;
    peticion.impresora = GetParam().printer;
    // Reads the name the report holds just before output. The hook runs for a preview too, and the
    // made-up names arrive as they were set, with no fallback to an installed printer by then.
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
    // The expected name is asked of Qt when the test runs, so no particular printer has to be
    // installed.
    EXPECT_EQ(installedPrinterOrDefault(QStringLiteral("No instalada")), QPrinterInfo::defaultPrinterName());
}

} // namespace

namespace {

using namespace printing;

struct ListingPaperCase {
    const char* what;
    const char* settings; // [Listados] lines of the settings file
    PaperKind paper;
    QSizeF millimetres;
};

class ListingPaper : public PrintThroughTemplate, public testing::WithParamInterface<ListingPaperCase> {};

TEST_P(ListingPaper, IsReadFromTheSettingsFileAtEachPrint)
{
    root.writeFile("config/pumbrel.ini", QByteArray("[Listados]\r\n") + GetParam().settings);
    ajustesimpresion().papel = 1; // what was loaded at start does not count
    // Orientation and margin are set here to show that papelListados replaces the paper and its
    // size but hands back the rest of the page as it came.
    PageSetup page;
    page.orientation = Orientation::Landscape;
    page.marginLeft = 7;
    const PageSetup chosen = papelListados(page);
    EXPECT_EQ(chosen.paper, GetParam().paper);
    // The size is compared upright whatever the orientation, so A4 stays 210 x 297 on this
    // landscape page.
    EXPECT_EQ(chosen.portraitSize(), GetParam().millimetres);
    EXPECT_EQ(chosen.orientation, Orientation::Landscape);
    EXPECT_EQ(chosen.marginLeft, 7);
}

// Papel=0 ignores Ancho and Alto, so 100 x 100 still gives A4. Papel=2 stays Custom even without
// usable sizes: missing, zero or negative ones become 210 x 297, as Ancho=0 with Alto=-5 shows.
INSTANTIATE_TEST_SUITE_P(
    Papers, ListingPaper,
    testing::Values(ListingPaperCase{"nothing_said", "", PaperKind::A4, {210, 297}},
                    ListingPaperCase{"a4", "Papel=0\r\nAncho=100\r\nAlto=100\r\n", PaperKind::A4, {210, 297}},
                    ListingPaperCase{"letter", "Papel=1\r\n", PaperKind::Letter, {215.9, 279.4}},
                    ListingPaperCase{"custom_without_sizes", "Papel=2\r\n", PaperKind::Custom, {210, 297}},
                    ListingPaperCase{"custom", "Papel=2\r\nAncho=100\r\nAlto=150\r\n", PaperKind::Custom, {100, 150}},
                    ListingPaperCase{"custom_of_nothing", "Papel=2\r\nAncho=0\r\nAlto=-5\r\n", PaperKind::Custom, {210, 297}}),
    [](const testing::TestParamInfo<ListingPaperCase>& info) { return std::string(info.param.what); });

TEST_F(PrintThroughTemplate, ATemplateOfTheProgramPrintsAsOneOfReportDoes)
{
    // The file asks for a preview on 150 x 200 paper while memory says not to preview, so both
    // checks on the preview depend on the file being read at print time.
    root.writeFile("config/pumbrel.ini", "[Listados]\r\nPapel=2\r\nAncho=150\r\nAlto=200\r\n[Impresion]\r\nVisualizar=1\r\n");
    ajustesimpresion().visualizar = false;
    ImpresionPlantilla peticion;
    // No such file exists. The report passed to imprimeInforme is already loaded, so this name
    // must not be opened.
    peticion.plantilla = QStringLiteral("no se lee.qr2");
    peticion.salida = SalidaInforme::SegunIniReleido;
    peticion.papel = PapelInforme::Listados;
    peticion.alCargar = [](Informe& informe) { informe.ponTexto(QStringLiteral("cabecera"), QStringLiteral("Grupos de hoy")); };

    Informe informe(simpleListing());
    ASSERT_TRUE(imprimeInforme(informe, peticion));
    const auto previews = openPreviews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.front()->document().page.portraitSize(), QSizeF(150, 200));

    // A fresh report makes sure that the text found in the PDF comes from the export's own call to
    // alCargar, not from the change made while printing the first one.
    Informe otro(simpleListing());
    const QString pdf = root.filePath("programa.pdf");
    ASSERT_TRUE(exportaInformePdf(otro, peticion, pdf));
    const QString text = readPdfText(pdf).all();
    EXPECT_TRUE(text.contains(QStringLiteral("Grupos de hoy"))) << text.toStdString();

    // A report with no template is refused even though the same request worked above.
    Informe vacio;
    EXPECT_FALSE(imprimeInforme(vacio, peticion));
}

} // namespace

namespace {

TEST_F(PrintThroughTemplate, AProgramsTemplateIsLoadedFromItsResources)
{
    printing::Informe informe;
    // The :/ prefix is Qt's resource path: the template is built into the program and needs no
    // file in the report folder.
    EXPECT_TRUE(informe.cargaRecurso(QStringLiteral(":/plantillas/remesa.xml"))) << informe.error().toStdString();
    EXPECT_EQ(informe.plantilla().title, "Remesa Emitida");

    printing::Informe ausente;
    EXPECT_FALSE(ausente.cargaRecurso(QStringLiteral(":/plantillas/no_existe.xml")));
    // A failed load must leave the report marked as not loaded and give its reason through
    // error().
    EXPECT_FALSE(ausente.cargado());
    EXPECT_FALSE(ausente.error().isEmpty());
}

} // namespace
