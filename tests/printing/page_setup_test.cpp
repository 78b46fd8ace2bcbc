// The paper of the PDF is the template's: size, orientation, margins.

#include "printing/report_output.h"
#include "printing_fixture.h"
#include "support/qt_printers.h"
#include "template_builders.h"

namespace {

using namespace printing;

// The size expected is that of the paper as turned: custom paper of 100 x 150 in landscape must
// measure 150 x 100. The text in what becomes part of the test's name, so it is limited to
// letters, digits and underscores.
struct PaperCase {
    const char* what;
    PageSetup page;
    QSize millimetres;
};

class Paper : public PrintingFixture, public testing::WithParamInterface<PaperCase> {};

TEST_P(Paper, OfThePdfIsTheTemplates)
{
    // A black box in the top-left corner of the printable area, 20 mm square.
    Component box = build::text(ComponentKind::Shape, QRectF(0, 0, 20, 20));
    // The fill gives the pixel checks a solid area to hit; an outline alone would leave the middle
    // of the box white.
    box.fillColor = Qt::black;
    ReportTemplate report = build::report(QStringLiteral("Papel"), {build::band(BandKind::Title, "titulo", 25, {box})});
    report.page = GetParam().page;
    Informe informe(std::move(report));
    const QString pdf = root.filePath("papel.pdf");
    ASSERT_TRUE(informe.exportaPdf(pdf));

    // At 25.4 dots per inch a dot is a millimetre.
    const QImage page = renderPdfPage(pdf, 1, 254);
    ASSERT_FALSE(page.isNull());
    // At 254 dots per inch a millimetre is ten dots, so a page 2100 pixels wide is 210 mm. The
    // tolerance of 1 mm also covers the rounded letter size, really 215.9 x 279.4.
    EXPECT_NEAR(page.width() / 10.0, GetParam().millimetres.width(), 1);
    EXPECT_NEAR(page.height() / 10.0, GetParam().millimetres.height(), 1);
    const PageSetup& p = GetParam().page;
    // Takes millimetres from the page's corner and gives the grey level, from 0 for black to 255
    // for white.
    auto at = [&](double x, double y) { return qGray(page.pixel(qRound(x * 10), qRound(y * 10))); };
    // The first point is the middle of the box; the others lie 2 mm outside its left and top
    // edges. With margins of 5 they are (15, 15), which must be dark, and (3, 15) and (15, 3),
    // which must be paper. Margins under 2 mm would put the last two outside the picture.
    EXPECT_LT(at(p.marginLeft + 10, p.marginTop + 10), 60);
    EXPECT_GT(at(p.marginLeft - 2, p.marginTop + 10), 200);
    EXPECT_GT(at(p.marginLeft + 10, p.marginTop - 2), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, Paper,
    testing::Values(PaperCase{"a4_portrait", {PaperKind::A4, 0, 0, Orientation::Portrait, 10, 15, 10, 10}, {210, 297}},
                    PaperCase{"a4_landscape", {PaperKind::A4, 0, 0, Orientation::Landscape, 20, 10, 10, 10}, {297, 210}},
                    PaperCase{"letter", {PaperKind::Letter, 0, 0, Orientation::Portrait, 12, 12, 12, 12}, {216, 279}},
                    PaperCase{"custom", {PaperKind::Custom, 100, 150, Orientation::Portrait, 5, 5, 5, 5}, {100, 150}},
                    PaperCase{"custom_landscape", {PaperKind::Custom, 100, 150, Orientation::Landscape, 5, 8, 5, 5}, {150, 100}}),
    [](const testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.what); });

} // namespace
