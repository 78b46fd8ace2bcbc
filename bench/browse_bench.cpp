// Opening a browse window over 100,000 students and typing a search in it.

#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/browse_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using engine::FieldKind;

constexpr int kRows = 100000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<engine::Database> db = engine::Database::openFolder(dir.path());
    Fixture()
    {
        db->createTable({"alumnos",
                         {{"Codigo", FieldKind::Alpha, 6}, {"Nombre", FieldKind::Alpha, 50},
                          {"Poblacion", FieldKind::Alpha, 25}, {"Cuota", FieldKind::Money, 0}},
                         {"Codigo"},
                         {engine::IndexDef{"INOMBRE", {"Nombre"}}}});
        static const char* const surnames[] = {"GARCÍA", "LÓPEZ", "MARTÍNEZ", "NÚÑEZ", "PEÑA", "ORDÓÑEZ", "CHAVES",
                                               "SÁNCHEZ", "GÓMEZ", "MUÑOZ", "ÁLVAREZ", "ROMERO", "DÍAZ", "TORRES"};
        static const char* const names[] = {"ANA", "LUIS", "BEGOÑA", "ÍÑIGO", "MARÍA", "JOSÉ", "CARMEN", "PEDRO"};
        engine::TransactionGuard guard(*db);
        engine::Table t(*db, "alumnos");
        t.open();
        for (int i = 0; i < kRows; ++i) {
            t.append();
            t.field("Codigo").setValue(QString::number(i).rightJustified(6, QLatin1Char('0')));
            t.field("Nombre").setValue(QStringLiteral("%1 %2, %3")
                                           .arg(QString::fromUtf8(surnames[i % 14]), QString::fromUtf8(surnames[(i / 14) % 14]),
                                                QString::fromUtf8(names[(i / 196) % 8])));
            t.field("Poblacion").setValue(QStringLiteral("MADRID"));
            t.field("Cuota").setValue(40.0 + i % 7);
            t.post();
        }
        guard.commit();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

class StudentsBrowse : public Twndbrowers {
public:
    StudentsBrowse() : Twndbrowers(OpcionesVentana{}), table(*fixture().db, "alumnos"), source("dsalumnos", &table)
    {
        table.setIndexName("INOMBRE");
        table.open();
        configura(&source,
                  {{"Codigo", "Código", 60, true, {}}, {"Nombre", "Nombre", 260, true, {}},
                   {"Poblacion", "Población", 140, true, {}}, {"Cuota", "Cuota", 80, true, {}}},
                  {{"Código", "", false, "Codigo"}, {"Nombre", "INOMBRE", false, "Nombre"}});
        preparaApertura();
    }
    engine::Table table;
    engine::DataSource source;
};

void BM_OpenBrowseWindow(benchmark::State& state)
{
    fixture();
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
    return 0;
}
