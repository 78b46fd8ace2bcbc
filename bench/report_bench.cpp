// Laying out a 1,000-page listing of students, and writing it to PDF.

#include "support/generador.h"
#include "support/raiz_datos.h"

#include "engine/database.h"
#include "engine/table.h"
#include "printing/informe.h"
#include "printing/report_output.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace printing;

// A4 with 10 mm margins, a 10 mm page header, a 6 mm column header and an 8 mm page footer leave
// room for 50 rows of 5 mm: 49,999 rows and the 6 mm total under the last one make 1,000 pages.
// They are the students of codes 000000 to 049998 of the cached course of 100,000
// (support/raiz_datos.h).
constexpr int kRows = 49999;
// A4 is 297 mm high; less 20 of margins and 24 of headers and footer, 253 mm are left, or 50 rows
// with 3 mm over. 49,999 rows fill 999 pages and put 49 on the last: 245 mm plus the 6 mm total
// fit. One row more would need 256 mm and push the total onto page 1,001.
constexpr int kPages = 1000;

// The course, opened once and closed before the application object goes; and a folder for the PDF.
struct Fixture {
    engine::Database db{QString(), bench::raizDatos(100000).parametrosCurso()};
    QTemporaryDir dir;
};

// Held by pointer so that main can destroy it at a chosen moment, not after main has returned.
std::unique_ptr<Fixture> g_fixture;

// Builds the fixture on the first call. Both benchmarks call it before their timing loop, so
// opening the course is not measured.
Fixture& fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// The listing's students: the first 49,999 codes.
void abre(engine::Table& students)
{
    students.open();
    // Both ends belong to the range: codes 0 to 49,998 are kRows students.
    students.setRange({bench::codigoAlumno(0)}, {bench::codigoAlumno(kRows - 1)});
}

// Data fields and expressions carry their content in source; other kinds, among them system data
// with marks such as {pagina}, carry it in text.
Component text(ComponentKind kind, const QString& content, QRectF rect, HAlign align = HAlign::Left)
{
    Component c;
    c.kind = kind;
    c.rect = rect;
    c.style.align = align;
    if (kind == ComponentKind::DataField || kind == ComponentKind::Expression)
        c.source = content;
    else
        c.text = content;
    return c;
}

Band band(BandKind kind, double height, std::vector<Component> components, const QString& dataset = {})
{
    Band b;
    b.kind = kind;
    b.height = height;
    b.components = std::move(components);
    b.dataset = dataset;
    return b;
}

// The band heights here are the ones kRows was worked out from: changing one can change the page
// count and make BM_LayoutListing report an error.
ReportTemplate listing()
{
    // Built apart from the other components because text() takes no number format.
    Component fee = text(ComponentKind::DataField, "alumnos.Cuotaampa", QRectF(160, 0, 30, 5), HAlign::Right);
    fee.format = QStringLiteral("#,0.00");
    ReportTemplate r;
    r.title = QStringLiteral("Listado de alumnos");
    r.bands = {
        band(BandKind::PageHeader, 10,
             {text(ComponentKind::SystemData, "{titulo}", QRectF(0, 0, 120, 6)),
              text(ComponentKind::SystemData, "{fecha}", QRectF(120, 0, 70, 6), HAlign::Right)}),
        band(BandKind::ColumnHeader, 6,
             {text(ComponentKind::Label, "Código", QRectF(0, 0, 20, 5)), text(ComponentKind::Label, "Nombre", QRectF(20, 0, 100, 5)),
              text(ComponentKind::Label, "Población", QRectF(120, 0, 40, 5)),
              text(ComponentKind::Label, "Cuota", QRectF(160, 0, 30, 5), HAlign::Right)}),
        band(BandKind::Detail, 5,
             {text(ComponentKind::DataField, "alumnos.Codigo", QRectF(0, 0, 20, 5)),
              text(ComponentKind::DataField, "alumnos.Nombre", QRectF(20, 0, 100, 5)),
              text(ComponentKind::DataField, "alumnos.POBLACION", QRectF(120, 0, 40, 5)), fee},
             "alumnos"),
        band(BandKind::Summary, 6,
             {text(ComponentKind::Expression, "'Total: ' + FORMATNUMERIC('#,0.00', SUM(alumnos.Cuotaampa))", QRectF(0, 0, 190, 5),
                   HAlign::Right)}),
        band(BandKind::PageFooter, 8,
             {text(ComponentKind::SystemData, "Página {pagina} de {paginas}", QRectF(0, 2, 190, 5), HAlign::Center)}),
    };
    return r;
}

// Each call builds a new template and Informe, so no layout is reused between iterations. The name
// bound here must match the detail band's dataset and the prefix of its field names.
std::shared_ptr<const RenderedDocument> layOut(engine::Table& students)
{
    Informe informe(listing());
    informe.enlazaDatos(QStringLiteral("alumnos"), &students);
    return informe.prepara();
}

void BM_LayoutListing(benchmark::State& state)
{
    engine::Table students(fixture().db, "alumnos.db");
    abre(students);
    for (auto _ : state) {
        const auto document = layOut(students);
        if (!document || document->pageCount() != kPages)
            state.SkipWithError("the listing did not make 1,000 pages");
    }
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_LayoutListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The listing is laid out once before the loop, so the time is that of the export alone; each
// iteration writes to the same path.
void BM_WritePdf(benchmark::State& state)
{
    engine::Table students(fixture().db, "alumnos.db");
    abre(students);
    const auto document = layOut(students);
    const QString file = fixture().dir.filePath(QStringLiteral("listado.pdf"));
    for (auto _ : state)
        if (!exportPdf(*document, file))
            state.SkipWithError("the PDF could not be written");
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being constructed, so this has to come
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The application object is local to main and still alive here; left to static destruction,
    // the database would be closed after it had gone.
    g_fixture.reset();
    return 0;
}
