/*
 * Checks that a template survives being saved and loaded, that default values stay out of its XML,
 * and that damaged files are refused with a reason. The round trip rests on everyFeature(), whose
 * unusual values make a property that is lost on the way visible as a difference. The damaged
 * files are made from the XML of a small valid template, so each one fails for a single known
 * cause.
 */
#include "printing/template_file.h"
#include "printing/template_title.h"
#include "printing/template_xml.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "template_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace printing;

// A template that sets every property away from its default.
ReportTemplate everyFeature()
{
    // Ampersand, quotes and angle brackets have a meaning in XML and must be escaped on writing to
    // come back as they were.
    Component title = build::label(QStringLiteral("Factura & \"albarán\" <A>"), QRectF(0, 0, 180, 8.5), "titulo");
    title.style = {QStringLiteral("Courier"), 14.5, true, true, true, QColor(0x12, 0x34, 0x56), QColor(Qt::yellow),
                   HAlign::Center, true};
    title.frame = {true, true, false, true, 0.5, QColor(Qt::red)};
    Component memo = build::text(ComponentKind::Memo, QRectF(0, 10, 90, 20), "texto");
    // Line breaks, leading blanks and an empty line are what a reader that tidies up white space
    // would lose.
    memo.text = QStringLiteral("Primera línea\n  sangrada\n\núltima");
    memo.autoStretch = true;
    Component total = build::expression(QStringLiteral("SUM(lineas.Cantidad * lineas.Precio)"), QRectF(100, 0, 40, 5), "total");
    total.format = QStringLiteral("#,0.00");
    // Names the band whose rows are added up, which is not the footer band that the expression is
    // printed in.
    total.aggregateBand = QStringLiteral("lineas");
    total.visible = false;
    Component stored = build::text(ComponentKind::Image, QRectF(0, 0, 30, 30), "logo");
    // The length is given explicitly and has to follow any change to the bytes. They are not valid
    // text, so the file must store them in some encoded form.
    stored.imageData = QByteArray("\x89PNG\r\n\x1a\n-datos", 14);
    stored.fit = ImageFit::Stretch;
    Component photo = build::text(ComponentKind::Image, QRectF(40, 0, 30, 30), "foto");
    photo.source = QStringLiteral("alumnos.Foto");
    photo.imageFile = QStringLiteral("fotos/a.png");
    photo.fit = ImageFit::Center;
    // The rectangle has no height, which QRectF regards as empty, but its position and width must
    // still be kept.
    Component line = build::text(ComponentKind::Line, QRectF(0, 5, 180, 0));
    line.penWidth = 0.8;
    line.penColor = Qt::blue;
    Component shape = build::text(ComponentKind::Shape, QRectF(0, 0, 50, 20), "marco");
    shape.shape = ShapeKind::Ellipse;
    shape.fillColor = Qt::green;

    Band titleBand = build::band(BandKind::Title, "cabecera", 35, {title, memo, stored, photo});
    titleBand.visible = false;
    // Its format "000" and the grouping expression are separate properties, so both are filled to
    // show that neither is taken for the other.
    Band group = build::band(BandKind::GroupHeader, "grupo", 6, {build::field("albaranes.Cliente", QRectF(0, 0, 20, 5), "000")});
    group.expression = QStringLiteral("albaranes.Cliente");
    group.newPage = true;
    Band lines = build::band(BandKind::SubDetail, "lineas", 5, {line, shape}, "lineas", "detalle");
    lines.printIfEmpty = true;

    // The header cl names lineas as its owner before that band appears in the list, so loading
    // cannot depend on owners coming first. Several bands have no components, which must load back
    // as empty lists.
    ReportTemplate report = build::report(
        QStringLiteral("Albaranes"),
        {titleBand, build::band(BandKind::PageHeader, "cp", 5, {build::systemData("Página {pagina} de {paginas}", QRectF(0, 0, 50, 5))}),
         build::band(BandKind::ColumnHeader, "cc", 5, {}), group,
         build::band(BandKind::Detail, "detalle", 5, {}, "albaranes"),
         build::band(BandKind::SubDetailHeader, "cl", 5, {}, {}, "lineas"), lines,
         build::band(BandKind::SubDetailFooter, "pl", 5, {total}, {}, "lineas"),
         build::band(BandKind::GroupFooter, "pg", 5, {}, {}, "grupo"), build::band(BandKind::Summary, "resumen", 5, {}),
         build::band(BandKind::PageFooter, "PIEPAGINA", 5, {}), build::band(BandKind::Child, "hija", 5, {}, {}, "resumen")});
    // The 8.5 shows that margins keep their fraction.
    report.page = {PaperKind::Custom, 100, 150, Orientation::Landscape, 5, 6, 7, 8.5};
    report.printer = QStringLiteral("Oficina");
    report.printIfEmpty = false;
    report.queries.push_back({QStringLiteral("albaranes"), QStringLiteral("SELECT * FROM CABALB.DB WHERE Serie = :serie"),
                              {{QStringLiteral("serie"), QStringLiteral("'A'"), {}}}});
    return report;
}

TEST(TemplateFile, SavedAndLoadedBackUnchanged)
{
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("todo.qr2"));
    const ReportTemplate original = everyFeature();
    ASSERT_TRUE(saveTemplate(original, path));

    QString error;
    const std::optional<ReportTemplate> loaded = loadTemplate(path, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    // Comparing the XML first makes a failure readable, since it prints both texts. It cannot
    // notice a property that the writer leaves out, because both texts would lack it; the
    // comparison of the objects below does.
    EXPECT_EQ(templateToXml(*loaded), templateToXml(original));
    EXPECT_TRUE(*loaded == original);
}

TEST(TemplateFile, DefaultsAreLeftOutOfTheText)
{
    const QByteArray xml = templateToXml(build::report(
        QStringLiteral("Lista"), {build::band(BandKind::Detail, "d", 5, {build::label("Hola", QRectF(1, 2, 30, 5))})}));
    // The tag closes right after the caption, so this one search proves that no further attribute
    // was written, and that whole numbers carry no decimals.
    EXPECT_TRUE(xml.contains("<etiqueta x=\"1\" y=\"2\" ancho=\"30\" alto=\"5\" texto=\"Hola\"/>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("negrita")) << xml.toStdString();
}

struct BadFile {
    const char* what;
    QByteArray bytes;
};

class UnloadableTemplate : public testing::TestWithParam<BadFile> {};

TEST_P(UnloadableTemplate, FailsWithAReason)
{
    TempFolder folder;
    const QString path = folder.writeFile(QStringLiteral("malo.qr2"), GetParam().bytes);
    QString error;
    // The result is an empty optional, which counts as false; the reason comes through the second
    // argument.
    EXPECT_FALSE(loadTemplate(path, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Puts a proper title header before the damaged body, so that loading fails because of the body
// and not for want of a header.
QByteArray withHeader(const QByteArray& body) { return titleHeader(QStringLiteral("Malo")) + body; }

// A valid template without bands, from which the cases below make altered copies; replace() works
// in place, so the constant is copied first. If the text searched for no longer appeared in the
// XML, the body would stay valid and the case would fail by loading.
const QByteArray kValidBody = templateToXml(build::report(QStringLiteral("Malo"), {}));

// The explicit lengths keep zero bytes inside the data: without them QByteArray would stop at the
// first one, so 26 counts the two at the end. Cutting the XML in half leaves its elements
// unclosed, and the header alone has no body to load.
INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableTemplate,
    testing::Values(
        BadFile{"designer_stream", QByteArray("TPF0\x09TQuickRep\x09QuickRep1\x00\x00", 26)},
        BadFile{"designer_contents_after_header", withHeader(QByteArray("TPF0\x09TQuickRep", 14))},
        BadFile{"newer_version", withHeader(QByteArray(kValidBody).replace("version=\"1\"", "version=\"2\""))},
        BadFile{"unknown_component",
                withHeader(QByteArray(kValidBody).replace("</informe>", "<banda tipo=\"detalle\" alto=\"5\"><boton/></banda></informe>"))},
        BadFile{"unknown_band_kind",
                withHeader(QByteArray(kValidBody).replace("</informe>", "<banda tipo=\"lateral\" alto=\"5\"/></informe>"))},
        BadFile{"cut_short", withHeader(kValidBody.left(kValidBody.size() / 2))},
        BadFile{"header_only", titleHeader(QStringLiteral("Vacío"))},
        BadFile{"not_a_template", QByteArray("hola, esto no es una plantilla")}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });

} // namespace
