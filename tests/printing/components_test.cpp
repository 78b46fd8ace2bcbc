// What components draw: pictures from each source, shapes, hidden components, stretching text.

#include "printing_fixture.h"
#include "support/qt_printers.h"
#include "template_builders.h"

#include <QBuffer>

namespace {

using namespace printing;

// A flat colour makes the sampling independent of scaling: wherever inside the drawn picture the
// test looks, it must find this colour. The format is named because a buffer has no file suffix to
// tell it from.
QByteArray png(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stretching makes the 8x8 picture fill its whole rectangle, so its centre is certain to be
// covered.
Component picture(const QString& name, QRectF rect)
{
    Component c = build::text(ComponentKind::Image, rect, name);
    c.fit = ImageFit::Stretch;
    return c;
}

class Components : public PrintingFixture {};

// One point of the printed page and the colour it must show; each lies well inside its component,
// away from blurred edges.
struct Spot {
    const char* what;
    QPointF mm; // on the page
    QColor colour;
};

// Each picture takes its image from a different source and has its own colour, so one drawn in
// another's place is noticed.
TEST_F(Components, PicturesShapesAndHiddenComponentsDraw)
{
    add(dm1()->dataset("alumnos"), {{"Codigo", "1"}, {"Nombre", "ANA"}, {"Foto", png(Qt::blue)}});
    // Leaves the dataset on the row whose Foto is to be drawn.
    dm1()->dataset("alumnos").first();
    const QString redFile = root.writeFile("rojo.png", png(Qt::red));

    // It has no image of its own yet: ponImagen gives it the file further down, finding it by the
    // name "foto".
    Component fromFile = picture("foto", QRectF(0, 0, 40, 40));
    Component stored = picture("logo", QRectF(50, 0, 40, 40));
    stored.imageData = png(Qt::green);
    Component fromField = picture("retrato", QRectF(100, 0, 40, 40));
    fromField.source = QStringLiteral("alumnos.Foto");
    Component box = build::text(ComponentKind::Shape, QRectF(150, 0, 30, 30), "caja");
    box.fillColor = Qt::yellow;
    // Black on white paper: if hiding failed, the spot at (30, 70) would be dark.
    Component hidden = build::text(ComponentKind::Shape, QRectF(0, 50, 40, 20), "oculto");
    hidden.fillColor = Qt::black;
    // A rectangle without height is a horizontal line; its middle, (100, 60) in the band, is the
    // spot (110, 70) of the page.
    Component line = build::text(ComponentKind::Line, QRectF(50, 60, 100, 0));
    line.penWidth = 2;
    line.penColor = Qt::magenta;

    Informe informe(build::report(QStringLiteral("Componentes"),
                                  {build::band(BandKind::Title, "titulo", 80, {fromFile, stored, fromField, box, hidden, line})}));
    ASSERT_TRUE(informe.ponImagen(QStringLiteral("foto"), redFile));
    ASSERT_TRUE(informe.ponVisible(QStringLiteral("oculto"), false));
    const QString pdf = root.filePath("componentes.pdf");
    ASSERT_TRUE(informe.exportaPdf(pdf)) << informe.error().toStdString();
    // Low on purpose, as only flat areas are sampled: the spot at 30 mm falls on pixel 43 (30 /
    // 25.4 * 36 = 42.5).
    const int dpi = 36;
    const QImage page = renderPdfPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());

    // Page margins are 10 mm: a component at (x, y) in the band is at (x + 10, y + 10) on the page.
    const Spot spots[] = {
        {"picture file set after loading", {30, 30}, Qt::red},
        {"picture stored in the template", {80, 30}, Qt::green},
        {"picture from a field", {130, 30}, Qt::blue},
        {"filled rectangle", {175, 25}, Qt::yellow},
        {"hidden rectangle", {30, 70}, Qt::white},
        {"thick line", {110, 70}, Qt::magenta},
    };
    for (const Spot& spot : spots) {
        const QColor seen = page.pixelColor(qRound(spot.mm.x() / 25.4 * dpi), qRound(spot.mm.y() / 25.4 * dpi));
        // The three channel differences are added up. Any two of the colours expected here are at
        // least 255 apart, so 90 forgives rendering differences without taking one colour for
        // another.
        EXPECT_LT(qAbs(seen.red() - spot.colour.red()) + qAbs(seen.green() - spot.colour.green()) +
                      qAbs(seen.blue() - spot.colour.blue()),
                  90)
            << spot.what << ": " << seen.name().toStdString() << " en lugar de " << spot.colour.name().toStdString();
    }
}

struct StretchCase {
    const char* what;
    bool stretch;
    bool lastWordShown;
};

// Both cases print the same memo and differ only in autoStretch.
class StretchingText : public PrintingFixture, public testing::WithParamInterface<StretchCase> {};

TEST_P(StretchingText, GrowsTheBandOrKeepsTheLinesThatFit)
{
    QString notes;
    for (int i = 1; i <= 40; ++i)
        notes += QStringLiteral("palabra%1 ").arg(i);
    // The last word tells whether the whole text was printed, since a memo that is cut loses its
    // end first.
    notes += QStringLiteral("FINAL");
    // Ten millimetres high in a band of 12, far too little for forty words in a width of 60.
    Component memo = build::text(ComponentKind::Memo, QRectF(0, 0, 60, 10), "notas");
    memo.text = notes;
    memo.autoStretch = GetParam().stretch;

    Informe informe(build::report(
        QStringLiteral("Notas"),
        {build::band(BandKind::Title, "titulo", 12, {memo}),
         build::band(BandKind::Summary, "resumen", 8, {build::label("Siguiente banda", QRectF(0, 0, 60, 6))})}));
    const QString text = printed(informe).all();

    // The space after the number keeps palabra10 to palabra19 from matching.
    EXPECT_TRUE(text.contains(QStringLiteral("palabra1 ")));
    EXPECT_EQ(text.contains(QStringLiteral("FINAL")), GetParam().lastWordShown) << text.toStdString();
    if (GetParam().lastWordShown) {
        // The summary must come after the whole memo, so the title band has to have grown before
        // the next one was placed.
        EXPECT_LT(text.indexOf(QStringLiteral("FINAL")), text.indexOf(QStringLiteral("Siguiente banda")));
    }
}

// The case's text becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StretchingText,
                         testing::Values(StretchCase{"stretches", true, true}, StretchCase{"cut", false, false}),
                         [](const testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.what); });

} // namespace
