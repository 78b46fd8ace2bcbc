// Opening a browse window over the 100,000 students of the cached course (the catalogue's student
// table, support/raiz_datos.h), and typing a search in it.

#include "support/raiz_datos.h"

#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/browse_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;

// The cached course of 100,000 students (support/raiz_datos.h), opened once and closed before the
// application object goes.
std::unique_ptr<engine::Database> g_course;

engine::Database& course()
{
    if (!g_course)
        g_course = std::make_unique<engine::Database>(QString(), bench::raizDatos(kRows).parametrosCurso());
    return *g_course;
}

class StudentsBrowse : public Twndbrowers {
public:
    StudentsBrowse() : Twndbrowers(OpcionesVentana{}), table(course(), "alumnos.db"), source("dsalumnos", &table)
    {
        table.setIndexName("INOMBRE");
        table.open();
        configura(&source,
                  {{"Codigo", "Código", 60, true, {}}, {"Nombre", "Nombre", 260, true, {}},
                   {"POBLACION", "Población", 140, true, {}}, {"Cuotaampa", "Cuota", 80, true, {}}},
                  {{"Código", "", false, "Codigo"}, {"Nombre", "INOMBRE", false, "Nombre"}});
        preparaApertura();
    }
    engine::Table table;
    engine::DataSource source;
};

void BM_OpenBrowseWindow(benchmark::State& state)
{
    course();
    for (auto _ : state) {
        StudentsBrowse window;
        window.show();
        QApplication::processEvents(); // the grid paints its first screen of rows
        benchmark::DoNotOptimize(window.table.recordCount());
    }
}
BENCHMARK(BM_OpenBrowseWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TypeSearch(benchmark::State& state)
{
    StudentsBrowse window;
    window.show();
    QApplication::processEvents();
    window.seleccionaIndice(1);
    static const char* const prefixes[] = {"MU", "GARCÍA L", "PE", "ORDÓ", "CHA", "DÍAZ T", "SAN", "ROM"};
    int i = 0;
    for (auto _ : state) {
        window.clave->clear();
        QTest::keyClicks(window.clave, QString::fromUtf8(prefixes[i++ % 8]));
        QApplication::processEvents(); // the grid scrolls to the row found and repaints
    }
}
BENCHMARK(BM_TypeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_course.reset();
    return 0;
}
