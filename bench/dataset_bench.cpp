// What lookup and calculated fields cost per row when a grid reads every row of a dataset.

#include "engine/database.h"
#include "engine/table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using engine::FieldKind;

constexpr int kRows = 1000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<engine::Database> db = engine::Database::openFolder(dir.path());
    Fixture()
    {
        db->createTable({"fpago", {{"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 30}}, {"Codigo"}, {}});
        db->createTable({"recibos",
                         {{"Factura", FieldKind::LongInt, 0}, {"Fpago", FieldKind::LongInt, 0},
                          {"P01", FieldKind::Money, 0}, {"D01", FieldKind::Number, 0}},
                         {"Factura"},
                         {}});
        engine::TransactionGuard guard(*db);
        engine::Table payments(*db, "fpago");
        payments.open();
        for (int i = 1; i <= 20; ++i) {
            payments.append();
            payments.field("Codigo").setValue(i);
            payments.field("Nombre").setValue(QStringLiteral("FORMA %1").arg(i));
            payments.post();
        }
        engine::Table receipts(*db, "recibos");
        receipts.open();
        for (int i = 1; i <= kRows; ++i) {
            receipts.append();
            receipts.field("Factura").setValue(i);
            receipts.field("Fpago").setValue(1 + i % 20);
            receipts.field("P01").setValue(12.5);
            receipts.field("D01").setValue(i % 7);
            receipts.post();
        }
        guard.commit();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reads one column of every row, as a grid painting the whole dataset does; the row cache is
// dropped before each pass so that every row is fetched and its fields computed again.
void readAll(benchmark::State& state, bool withComputedFields)
{
    engine::Table payments(*fixture().db, "fpago");
    payments.open();
    engine::Table receipts(*fixture().db, "recibos");
    if (withComputedFields) {
        receipts.addLookupField("nomfpago", FieldKind::Alpha, 30, "Fpago", &payments, "Codigo", "Nombre");
        receipts.addCalculatedField("atotal01", FieldKind::Money);
        receipts.events.onCalcFields = [](engine::CalcRow& row) {
            row.setValue("atotal01", row.asFloat("P01") * row.asFloat("D01"));
        };
    }
    receipts.open();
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

BENCHMARK_MAIN();
