// What lookup and calculated fields cost per row when a grid reads every row of a dataset: the
// 2,000 receipts of the cached course of 100,000 students (support/raiz_datos.h), with stored
// fields only, and with the student's name looked up by code and a calculated amount collected.

#include "support/raiz_datos.h"

#include "engine/database.h"
#include "engine/table.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using engine::FieldKind;

constexpr int kRows = bench::kRecibosCurso;

std::unique_ptr<engine::Database> g_course;

engine::Database& course()
{
    if (!g_course)
        g_course = std::make_unique<engine::Database>(QString(), bench::raizDatos(100000).parametrosCurso());
    return *g_course;
}

// Reads one column of every row, as a grid painting the whole dataset does; the rows and lookup
// answers kept are dropped before each pass, so that every row is fetched and its fields computed
// again.
void readAll(benchmark::State& state, bool withComputedFields)
{
    engine::Table students(course(), "alumnos.db");
    students.open();
    engine::Table receipts(course(), "recibos.db");
    if (withComputedFields) {
        receipts.addLookupField("nomalumno", FieldKind::Alpha, 50, "Cliente", &students, "Codigo", "Nombre");
        receipts.addCalculatedField("cobrado", FieldKind::Money);
        receipts.events.onCalcFields = [](engine::CalcRow& row) {
            row.setValue("cobrado", row.asFloat("Total") - row.asFloat("Pendiente"));
        };
    }
    receipts.open();
    if (receipts.recordCount() != kRows)
        state.SkipWithError("the cached course does not hold the receipts it should");
    const int column = receipts.fieldCount() - 1;
    for (auto _ : state) {
        engine::Database::noteWrite(); // forget cached rows and lookups
        for (int row = 0; row < kRows; ++row)
            benchmark::DoNotOptimize(receipts.valueAt(row, column));
    }
    state.counters["por_fila"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Grid_StoredFieldsOnly(benchmark::State& state) { readAll(state, false); }
void BM_Grid_WithLookupAndCalculated(benchmark::State& state) { readAll(state, true); }

BENCHMARK(BM_Grid_StoredFieldsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid_WithLookupAndCalculated)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_course.reset();
    return 0;
}
