// The table viewer's window over the 100,000 students of the cached course (support/raiz_datos.h):
// opening the table until the grid painted its first screen, beside a bare engine cursor and the
// viewer's own table opened on the same table and reading the same rows; then Last and Page Down
// in the grid.

#include "support/raiz_datos.h"

#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "viewer/ui/main_window.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kScreenRows = 30;

const bench::RaizDatos& root()
{
    return bench::raizDatos(kRows);
}

struct Viewer {
    Viewer() : session(root().carpeta + QStringLiteral("/motor-viewer.ini")), form(session, ViewerSettings{})
    {
        engine::Session::setCurrent(&session);
        form.resize(900, 600);
        form.show();
        form.OpeningBase(root().carpetaCurso());
        QApplication::processEvents();
        grid = form.findChild<DataGrid*>(QStringLiteral("DBGrid1"));
    }
    ~Viewer() { engine::Session::setCurrent(nullptr); }
    void openStudents()
    {
        form.setTableName(QStringLiteral("alumnos.db"));
        form.OpeningTable();
        grid->viewport()->repaint(); // the first screen of rows painted
    }
    engine::Session session;
    TForm1 form;
    DataGrid* grid = nullptr;
};

// The engine alone: a cursor opened on the table and the first screen of rows read.
void BM_Open_Cursor(benchmark::State& state)
{
    auto database = engine::Database::openFolder(root().carpetaCurso());
    for (auto _ : state) {
        engine::Table table(*database, QStringLiteral("alumnos.db"));
        table.open();
        for (int row = 0; row < kScreenRows && !table.eof(); ++row) {
            benchmark::DoNotOptimize(table.currentValues());
            table.next();
        }
        benchmark::DoNotOptimize(table.recordCount());
    }
}
BENCHMARK(BM_Open_Cursor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The data layer alone: the viewer's table opened as the window opens it, without the window.
void BM_ViewerTable_Open(benchmark::State& state)
{
    engine::Session session(root().carpeta + QStringLiteral("/motor-viewer.ini"));
    auto database = viewer::ViewerDatabase::open(session, root().carpetaCurso());
    for (auto _ : state) {
        auto table = database->openTable(QStringLiteral("alumnos.db"));
        for (int row = 0; row < kScreenRows && !table->eof(); ++row) {
            benchmark::DoNotOptimize(table->currentValues());
            table->next();
        }
        benchmark::DoNotOptimize(table->recordCount());
    }
}
BENCHMARK(BM_ViewerTable_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpeningTable_FirstPaint(benchmark::State& state)
{
    Viewer viewer;
    for (auto _ : state) {
        viewer.openStudents();
        state.PauseTiming();
        viewer.form.findChild<QAction*>(QStringLiteral("NCloseTable"))->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpeningTable_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grid_Last(benchmark::State& state)
{
    Viewer viewer;
    viewer.openStudents();
    for (auto _ : state) {
        QTest::keyClick(viewer.grid, Qt::Key_End, Qt::ControlModifier);
        viewer.grid->viewport()->repaint();
        QTest::keyClick(viewer.grid, Qt::Key_Home, Qt::ControlModifier);
        viewer.grid->viewport()->repaint();
    }
    state.counters["moves"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariant);
}
BENCHMARK(BM_Grid_Last)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grid_PageDown(benchmark::State& state)
{
    Viewer viewer;
    viewer.openStudents();
    int pages = 0;
    for (auto _ : state) {
        if (++pages % 1000 == 0)
            QTest::keyClick(viewer.grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(viewer.grid, Qt::Key_PageDown);
        viewer.grid->viewport()->repaint();
    }
}
BENCHMARK(BM_Grid_PageDown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
