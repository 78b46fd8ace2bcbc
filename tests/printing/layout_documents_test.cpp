// Documents: a header row with its lines under it, the footer that follows the last line, and what
// prints when there are no rows.

#include "printing/report_output.h"
#include "printing_fixture.h"
#include "support/qt_printers.h"
#include "template_builders.h"

namespace {

using namespace printing;

// Note 7 has 60 lines, enough to need a second page, and note 8 has one. Tests pick a note with a
// range on alb alone; the sub-detail must then keep to the lines of that note.
class DocumentLayout : public PrintingFixture {
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        notes = &dm1()->dataset("alb");
        lines = &dm1()->dataset("lalb");
        add(*notes, {{"Serie", "A"}, {"Albaran", 7}, {"Nombre", QStringLiteral("ANA PEÑA")}});
        add(*notes, {{"Serie", "A"}, {"Albaran", 8}, {"Nombre", QStringLiteral("LUIS GIL")}});
        // Quantities 1 to 60 at price 2 add up to 1830 x 2 = 3660, the total the footer test looks
        // for. Two-digit numbers keep the searches exact, since Línea 1 would also be found in
        // Línea 10.
        for (int i = 1; i <= 60; ++i)
            add(*lines, {{"Serie", "A"}, {"Albaran", 7}, {"Numlin", i},
                         {"Concepto", QStringLiteral("Línea %1").arg(i, 2, 10, QLatin1Char('0'))}, {"Cantidad", i},
                         {"Precio", 2}});
        add(*lines, {{"Serie", "A"}, {"Albaran", 8}, {"Numlin", 1}, {"Concepto", QStringLiteral("Otra nota")}});
    }

    // A delivery note: its header, one band per line, and a footer with the note's total.
    static ReportTemplate deliveryNote()
    {
        // The lines band hangs from cabecera by name, so the two must be renamed together. The
        // total sits in a page footer, so a hook is needed to hold it back until the last page.
        return build::report(
            QStringLiteral("Albarán"),
            {build::band(BandKind::Detail, "cabecera", 20,
                         {build::expression("'ALBARÁN ' + alb.Serie + '-' + alb.Albaran", QRectF(0, 0, 100, 6)),
                          build::field("alb.Nombre", QRectF(0, 8, 100, 6))},
                         "alb"),
             build::band(BandKind::SubDetail, "lineas", 6,
                         {build::field("lalb.Concepto", QRectF(0, 0, 60, 6)),
                          build::field("lalb.Cantidad", QRectF(60, 0, 20, 6))},
                         "lalb", "cabecera"),
             build::band(BandKind::PageFooter, "PIEPAGINA", 12,
                         {build::expression("'Total albarán: ' + FORMATNUMERIC('#,0.00', SUM(lalb.Cantidad * lalb.Precio))",
                                            QRectF(0, 2, 120, 6))})});
    }

    engine::Table* notes = nullptr;
    engine::Table* lines = nullptr;
};

TEST_F(DocumentLayout, FooterFollowsTheLastLineOfTheNote)
{
    notes->setRange({"A", 7}, {"A", 7});
    notes->first();
    lines->first();
    // Leaves the cursor on Línea 05, neither first nor last, so the checks at the end can tell
    // whether printing put it back.
    lines->moveBy(4);

    Informe informe(deliveryNote());
    informe.antesDeBanda = [&](Band& band) {
        return band.name.compare(QLatin1String("PIEPAGINA"), Qt::CaseInsensitive) != 0 || lines->eof();
    };
    const PdfText pdf = printed(informe);

    ASSERT_EQ(pdf.pageCount(), 2) << pdf.all().toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("ALBARÁN A-7")));
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("Línea 01")));
    EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("Total albarán")));
    // A missing text gives -1, so lastLine is checked on its own: if it were -1, a total found
    // anywhere would count as coming after it.
    const qsizetype lastLine = pdf.pages[1].indexOf(QStringLiteral("Línea 60"));
    const qsizetype total = pdf.pages[1].indexOf(QStringLiteral("Total albarán: 3.660,00"));
    EXPECT_GE(lastLine, 0) << pdf.pages[1].toStdString();
    EXPECT_GT(total, lastLine) << pdf.pages[1].toStdString();
    EXPECT_FALSE(pdf.all().contains(QStringLiteral("Otra nota")));
    // The cursors are back where the caller left them.
    EXPECT_EQ(notes->field("Albaran").asInteger(), 7);
    EXPECT_EQ(lines->field("Concepto").asString(), QStringLiteral("Línea 05"));
    EXPECT_FALSE(lines->controlsDisabled());
}

TEST_F(DocumentLayout, PagesStayAsLaidOutWhenTheRangeIsCancelled)
{
    notes->setRange({"A", 8}, {"A", 8});
    Informe informe(deliveryNote());
    const std::shared_ptr<const RenderedDocument> document = informe.prepara();
    // Cancelled between layout and export on purpose: note 7 is within reach again, so an export
    // that went back to the tables could print it.
    notes->cancelRange();
    ASSERT_TRUE(document);

    const QString pdf = root.filePath("nota8.pdf");
    ASSERT_TRUE(exportPdf(*document, pdf));
    const PdfText text = readPdfText(pdf);
    EXPECT_TRUE(text.all().contains(QStringLiteral("ALBARÁN A-8")));
    EXPECT_FALSE(text.all().contains(QStringLiteral("ALBARÁN A-7")));
}

// The whole report when the detail has no rows, and a sub-detail's header and footer when it has
// none: printed or not as the template says.
struct EmptyCase {
    const char* what;
    bool reportPrintsIfEmpty;
    bool linesPrintIfEmpty;
    int note;
    QStringList shown;
    QStringList hidden;
};

class EmptyData : public DocumentLayout, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyData, PrintsWhatTheTemplateAsks)
{
    const EmptyCase& c = GetParam();
    add(*notes, {{"Serie", "A"}, {"Albaran", 9}, {"Nombre", QStringLiteral("SIN LÍNEAS")}});
    // Note 9 exists but has no lines, while 99 matches no row, which leaves the whole report
    // without data.
    notes->setRange({"A", c.note}, {"A", c.note});
    ReportTemplate report = deliveryNote();
    report.printIfEmpty = c.reportPrintsIfEmpty;
    report.bands.push_back(build::band(BandKind::Title, "titulo", 10, {build::label("Notas de entrega", QRectF(0, 0, 80, 6))}));
    report.bands.push_back(build::band(BandKind::Summary, "resumen", 10, {build::label("Fin del informe", QRectF(0, 0, 80, 6))}));
    report.bands.push_back(build::band(BandKind::SubDetailHeader, "cablineas", 6, {build::label("Concepto", QRectF(0, 0, 60, 6))},
                                       {}, "lineas"));
    report.bands.push_back(build::band(BandKind::SubDetailFooter, "pielineas", 6,
                                       {build::expression("'Líneas: ' + COUNT()", QRectF(0, 0, 60, 6))}, {}, "lineas"));
    // COUNT() has no argument that points to a dataset, so the band to count is named here: it
    // gives 0 for note 9 and 1 for note 8.
    report.findBand("pielineas")->components[0].aggregateBand = QStringLiteral("lineas");
    report.findBand("lineas")->printIfEmpty = c.linesPrintIfEmpty;

    Informe informe(std::move(report));
    const PdfText pdf = printed(informe);

    // An empty shown list means that no page may come out, not even a blank one.
    EXPECT_EQ(pdf.pageCount() > 0, !c.shown.isEmpty());
    for (const QString& text : c.shown)
        EXPECT_TRUE(pdf.all().contains(text)) << text.toStdString() << " no está en:\n" << pdf.all().toStdString();
    for (const QString& text : c.hidden)
        EXPECT_FALSE(pdf.all().contains(text)) << text.toStdString() << " está en:\n" << pdf.all().toStdString();
}

// The search is case-sensitive, so with note 99 ALBARÁN can be absent while Total albarán is
// present: the note's header is gone but the page footer prints. With note 9 the setting of lineas
// governs only its own header and footer, and Fin del informe still appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyData,
    testing::Values(
        EmptyCase{"no_rows_report_prints", true, false, 99, {"Notas de entrega", "Fin del informe", "Total albarán"}, {"ALBARÁN"}},
        EmptyCase{"no_rows_report_does_not_print", false, false, 99, {}, {"Notas de entrega", "Fin del informe"}},
        EmptyCase{"no_lines_header_and_footer_print", true, true, 9, {"ALBARÁN A-9", "Concepto", "Líneas: 0"}, {}},
        EmptyCase{"no_lines_header_and_footer_left_out", true, false, 9, {"ALBARÁN A-9", "Fin del informe"}, {"Concepto", "Líneas:"}},
        EmptyCase{"lines_counted", true, false, 8, {"ALBARÁN A-8", "Otra nota", "Líneas: 1"}, {"ALBARÁN A-7"}}),
    [](const testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.what); });

} // namespace
