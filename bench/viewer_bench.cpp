// The table viewer opening a dBase file of 100,000 rows: read and loaded into its private shadow
// database (ViewerDatabase::open on the folder, then openTable), against the least that can be done
// for the same result: the file read with DbfFile plus one prepared INSERT per row through SQLite's
// C API, in one transaction, into the same table the engine makes (its triggers in place).
//
// The file is made once per run (untimed); every iteration starts from a fresh shadow or a fresh
// database file.

#include "support/conexiones.h"

#include "core/code_page.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/dbf_file.h"
#include "engine/session.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kRows = 100000;

// The folder holding clientes.dbf (CODIGO N 8, NOMBRE C 30, IMPORTE N 12.2, ALTA D), made once.
const QTemporaryDir& dbaseFolder()
{
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath("clientes.dbf");
        engine::createDbaseFile(path, {{"CODIGO", 'N', 8, 0}, {"NOMBRE", 'C', 30, 0}, {"IMPORTE", 'N', 12, 2}, {"ALTA", 'D', 8, 0}},
                                quint8(engine::DbfCodePage::Windows1251));
        engine::DbfFile(path).appendAll(kRows, [](qsizetype i, engine::Record& values) {
            values[0] = qlonglong(i + 1);
            values[1] = QStringLiteral("Клиент номер %1").arg(i + 1);
            values[2] = double(i % 1000) + 0.25;
            values[3] = QDate(2020, 1, 1).addDays(i % 1500);
        });
        return dir;
    }();
    return *folder;
}

void BM_Viewer_DbaseIntoShadow(benchmark::State& state)
{
    const QTemporaryDir& folder = dbaseFolder();
    QTemporaryDir config;
    engine::Session session(config.filePath("motor.ini"));
    for (auto _ : state) {
        auto db = viewer::ViewerDatabase::open(session, folder.path());
        auto table = db->openTable("clientes.dbf");
        benchmark::DoNotOptimize(table->recordCount());
        state.PauseTiming();
        table.reset();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_Viewer_DbaseReadPlusRawInserts(benchmark::State& state)
{
    const QTemporaryDir& folder = dbaseFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        engine::TableDef def = engine::DbfFile(folder.filePath("clientes.dbf")).definition();
        QString file;
        QString insertSql;
        {
            auto made = engine::Database::openFolder(target.path());
            made->createTable(def);
            file = bench::ficheroDe(*made);
            QStringList columns;
            for (const engine::FieldDef& field : def.fields)
                columns << made->backend().columnName(field.name);
            insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?)")
                            .arg(engine::quoteName(engine::tableKey(def.name)), columns.join(", "));
        }
        auto bare = std::make_unique<bench::SqliteC>(file);
        state.ResumeTiming();

        const std::vector<engine::DbfRecord> records = engine::DbfFile(folder.filePath("clientes.dbf")).readAll();
        bench::SentenciaC insert(bare->handle(), insertSql);
        bare->exec("BEGIN");
        for (const engine::DbfRecord& record : records) {
            for (int k = 0; k < def.fields.size(); ++k)
                insert.bindCampo(k, def.fields[k].kind, record.values[k]);
            insert.run();
        }
        bare->exec("COMMIT");

        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// A table's text cells one by one, as the Paradox and dBase readers and writers convert them.
void BM_Viewer_CodePageCells(benchmark::State& state)
{
    const QString text = QStringLiteral("Клиент номер 12345");
    const QByteArray bytes = *encodeCodePage(text, 866);
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            benchmark::DoNotOptimize(decodeCodePage(bytes, 866));
            benchmark::DoNotOptimize(encodeCodePage(text, 866));
        }
    }
    state.counters["cells"] = kRows;
}

BENCHMARK(BM_Viewer_CodePageCells)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Viewer_DbaseIntoShadow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Viewer_DbaseReadPlusRawInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
