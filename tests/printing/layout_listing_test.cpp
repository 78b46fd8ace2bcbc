// Listings: page breaks with numbered pages, and groups with totals over a query of the course.

#include "printing_fixture.h"
#include "support/qt_printers.h"
#include "template_builders.h"

namespace {

using namespace printing;

// Puts rows into the alumnos table of the course that PrintingFixture sets up. The two layout
// tests and the refused statements further down share it, so each starts from an empty course and
// adds just the students it needs.
class ListingLayout : public PrintingFixture {
protected:
    // Stores the code as text padded to three digits, so 37 becomes "037"; a code above 999 is
    // kept whole, since rightJustified() pads but does not cut here. Arguments left out are stored
    // as empty strings and a zero fee.
    void addStudent(int code, const QString& name, const QString& town = {}, const QString& province = {}, double fee = 0)
    {
        add(dm1()->dataset("alumnos"), {{"Codigo", QString::number(code).rightJustified(3, QLatin1Char('0'))},
                                        {"Nombre", name},
                                        {"POBLACION", town},
                                        {"PROVINCIA", province},
                                        {"Anti", fee}});
    }
};

// A4 with 10 mm margins: 277 mm, less 10 of page header, 6 of column header and 8 of page footer,
// leaves room for 50 rows of 5 mm; 120 rows make three pages.
TEST_F(ListingLayout, LongListingBreaksAndNumbersItsPages)
{
    // The number is padded so that no name is the beginning of another: "ALUMNO 5" would also be
    // found in "ALUMNO 50" and spoil the text searches below.
    for (int i = 1; i <= 120; ++i)
        addStudent(i, QStringLiteral("ALUMNO %1").arg(i, 3, 10, QLatin1Char('0')));
    engine::Table& students = dm1()->dataset("alumnos");
    students.first();
    // From row 1, moving by 36 lands on row 37. A place away from both ends shows whether printing
    // gives the table its position back, because a cursor left at the start or the end would read
    // differently.
    students.moveBy(36);

    Informe informe(build::report(
        QStringLiteral("Listado de alumnos"),
        {build::band(BandKind::PageHeader, "cabecera", 10, {build::systemData("{titulo}", QRectF(0, 0, 100, 6))}),
         build::band(BandKind::ColumnHeader, "columnas", 6,
                     {build::label("Código", QRectF(0, 0, 20, 5)), build::label("Nombre", QRectF(20, 0, 100, 5))}),
         build::band(BandKind::Detail, "detalle", 5,
                     {build::field("alumnos.Codigo", QRectF(0, 0, 20, 5)), build::field("alumnos.Nombre", QRectF(20, 0, 100, 5))},
                     "alumnos"),
         build::band(BandKind::PageFooter, "pie", 8, {build::systemData("Página {pagina} de {paginas}", QRectF(0, 2, 190, 5))})}));
    const PdfText pdf = printed(informe);

    // The loop indexes pages 0 to 2, so a wrong count has to end the test here.
    ASSERT_EQ(pdf.pageCount(), 3);
    // With 50 rows to a page the pages hold rows 1 to 50, 51 to 100 and 101 to 120.
    const QStringList firstRows = {"ALUMNO 001", "ALUMNO 051", "ALUMNO 101"};
    const QStringList lastRows = {"ALUMNO 050", "ALUMNO 100", "ALUMNO 120"};
    for (int page = 0; page < 3; ++page) {
        const QString& text = pdf.pages[page];
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 3").arg(page + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Listado de alumnos")));
        // Headings must come before the first row. A missing row gives indexOf() -1, which no
        // position is less than, so this also proves that the row is on the page.
        EXPECT_LT(text.indexOf(QStringLiteral("Nombre")), text.indexOf(firstRows[page])) << text.toStdString();
        EXPECT_TRUE(text.contains(lastRows[page])) << text.toStdString();
    }
    // Finding row 51 on the second page does not rule out that it was printed on the first one
    // too.
    EXPECT_FALSE(pdf.pages[0].contains(QStringLiteral("ALUMNO 051")));
    // The detail band ran over this same table, yet its cursor must be back on row 37 afterwards.
    EXPECT_EQ(students.field("Codigo").asString(), QStringLiteral("037"));
}

// Students of one province (a query parameter with a quote in it, so it must be bound), grouped
// by town with a total per town and a grand total.
TEST_F(ListingLayout, GroupsPrintHeadersFootersAndTotals)
{
    const QString province = QStringLiteral("L'ALACANTÍ");
    // The towns are entered mixed, so groups come out whole only if the query sorts them. ALICANTE
    // adds up to 10 + 20 + 30 = 60 and ELCHE to 5 + 7.5 = 12.5, together 72.5; the 99 of the other
    // province would show up in the grand total if the filter failed.
    addStudent(1, QStringLiteral("ANA"), QStringLiteral("ALICANTE"), province, 10);
    addStudent(2, QStringLiteral("BEA"), QStringLiteral("ELCHE"), province, 5);
    addStudent(3, QStringLiteral("CRUZ"), QStringLiteral("ALICANTE"), province, 20);
    addStudent(4, QStringLiteral("DANI"), QStringLiteral("ALICANTE"), province, 30);
    addStudent(5, QStringLiteral("EVA"), QStringLiteral("ELCHE"), province, 7.5);
    addStudent(6, QStringLiteral("FÉLIX"), QStringLiteral("MADRID"), QStringLiteral("MADRID"), 99);

    // The same SUM(lista.Anti) stands in the group footer and in the summary. The band it is
    // printed in decides its reach: one town's rows in the footer, the five rows in the summary.
    ReportTemplate report = build::report(
        QStringLiteral("Cuotas por población"),
        {build::band(BandKind::GroupHeader, "poblacion", 8, {build::expression("'Población: ' + lista.POBLACION", QRectF(0, 0, 100, 6))}),
         build::band(BandKind::Detail, "detalle", 6,
                     {build::field("lista.Nombre", QRectF(10, 0, 60, 6)), build::field("lista.Anti", QRectF(70, 0, 30, 6), "#,0.00")},
                     "lista"),
         build::band(BandKind::GroupFooter, "totalpoblacion", 8,
                     {build::expression("'Total ' + lista.POBLACION + ': ' + FORMATNUMERIC('#,0.00', SUM(lista.Anti))",
                                        QRectF(0, 0, 120, 6))},
                     {}, "poblacion"),
         build::band(BandKind::Summary, "resumen", 8,
                     {build::expression("'Total general: ' + FORMATNUMERIC('#,0.00', SUM(lista.Anti)) + ' (' + COUNT() + ' alumnos)'",
                                        QRectF(0, 0, 150, 6))})});
    // build::band() takes no expression, so the grouping value is set afterwards on bands[0], the
    // group header. The query orders by the same column, which keeps equal values together.
    report.bands[0].expression = QStringLiteral("lista.POBLACION");
    // The query's name is what the detail band and the expressions refer to as lista. Its
    // parameter starts with the quoted expression 'MADRID', which would select just FÉLIX if the
    // value set below did not replace it.
    report.queries.push_back({QStringLiteral("lista"),
                              QStringLiteral("SELECT POBLACION, Nombre, Anti FROM alumnos.db WHERE PROVINCIA = :provincia "
                                             "ORDER BY POBLACION, Nombre"),
                              {{QStringLiteral("provincia"), QStringLiteral("'MADRID'"), {}}}});
    Informe informe(std::move(report));
    // Has to come before printing, when the query runs. The value is passed as plain text, without
    // the quotes that the default expression carries.
    ASSERT_TRUE(informe.ponParametro(QStringLiteral("lista"), QStringLiteral("provincia"), province));
    const PdfText pdf = printed(informe);

    // The format is written with a point for decimals, '#,0.00', but the printed amounts have a
    // decimal comma: 12.5 appears as "12,50".
    const QStringList expectedOrder = {"Población: ALICANTE", "ANA",  "CRUZ",  "DANI", "Total ALICANTE: 60,00",
                                       "Población: ELCHE",    "BEA",  "EVA",   "Total ELCHE: 12,50",
                                       "Total general: 72,50 (5 alumnos)"};
    const QString text = pdf.all();
    // Each search starts after the previous match, so the order is checked as well as the
    // presence. A text that is missing, or that appears only earlier, gives -1 and fails the
    // comparison with from.
    qsizetype from = 0;
    for (const QString& expected : expectedOrder) {
        const qsizetype at = text.indexOf(expected, from);
        ASSERT_GE(at, from) << expected.toStdString() << " no aparece a continuación en:\n" << text.toStdString();
        from = at + expected.size();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("FÉLIX")));
}

// A template's query that would write is refused before it runs.
class WritingQuery : public ListingLayout, public testing::WithParamInterface<const char*> {};

TEST_P(WritingQuery, IsRefusedAndChangesNothing)
{
    // One row gives the statements something to damage: a DELETE would leave no rows and the
    // UPDATE would change the name to X.
    addStudent(1, QStringLiteral("ANA"));
    ReportTemplate report = build::report(
        QStringLiteral("Malintencionado"),
        {build::band(BandKind::Detail, "detalle", 5, {build::field("q.Nombre", QRectF(0, 0, 50, 5))}, "q")});
    report.queries.push_back({QStringLiteral("q"), QString::fromUtf8(GetParam()), {}});
    Informe informe(std::move(report));

    EXPECT_FALSE(informe.prepara());
    EXPECT_FALSE(informe.error().isEmpty());
    engine::Table& students = dm1()->dataset("alumnos");
    // Refreshed first, so that the checks do not rest on what the table object held before
    // prepara().
    students.refresh();
    ASSERT_EQ(students.recordCount(), 1);
    EXPECT_EQ(students.field("Nombre").asString(), QStringLiteral("ANA"));
}

// Looking at the first word is not enough to refuse these: one DELETE follows a WITH clause, and
// the last text begins with blanks and a lower-case select but carries a second statement after
// the semicolon. Cases are named by index, caso0 to caso3, because test names cannot hold the
// blanks and signs of SQL.
INSTANTIATE_TEST_SUITE_P(Statements, WritingQuery,
                         testing::Values("DELETE FROM alumnos.db", "UPDATE alumnos.db SET Nombre = 'X'",
                                         "WITH x AS (SELECT 1) DELETE FROM alumnos.db",
                                         "  select Nombre from alumnos.db; DROP TABLE alumnos"),
                         [](const testing::TestParamInfo<const char*>& info) { return "caso" + std::to_string(info.index); });

} // namespace
