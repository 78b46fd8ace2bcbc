// Rebuilding a table of 100,000 rows (Database::rebuildTable, as "Reconstruir" does: the rows to a
// backup table, the table made again with its key and indexes, the rows put back with their ids,
// the key violations looked for, REINDEX and the check of the table) against the same work in
// plain SQL: CREATE TABLE ... AS SELECT, DROP TABLE, CREATE TABLE, INSERT ... SELECT and CREATE
// INDEX in one transaction, through SQLite's C API and through Qt's bare driver. Each side works on
// a database file of its own. Names: "Regenera/<side>/100000/SQLite" (support/casos.h).

#include "support/casos.h"
#include "support/conexiones.h"

#include "engine/database.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFilas = 100000;

engine::TableDef definicion()
{
    using engine::FieldKind;
    engine::TableDef def;
    def.name = QStringLiteral("regenera");
    def.fields = {{QStringLiteral("Codigo"), FieldKind::LongInt, 0},  {QStringLiteral("Nombre"), FieldKind::Alpha, 40},
                  {QStringLiteral("Importe"), FieldKind::Money, 0},   {QStringLiteral("Fecha"), FieldKind::Date, 0},
                  {QStringLiteral("Notas"), FieldKind::Alpha, 60}};
    def.primaryKey = {QStringLiteral("Codigo")};
    def.indexes = {{QStringLiteral("nombre"), {QStringLiteral("Nombre")}},
                   {QStringLiteral("fecha"), {QStringLiteral("Fecha"), QStringLiteral("Codigo")}, false, false, false}};
    return def;
}

// A folder with the table and its rows, made by the engine.
std::unique_ptr<engine::Database> baseConFilas(const QString& carpeta)
{
    auto db = engine::Database::openFolder(carpeta);
    db->createTable(definicion());
    db->run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO regenera (Codigo, Nombre, Importe, Fecha, Notas) SELECT i, 'Alumno ' || (i * 7919 % 100000), "
        "i % 500 * 1.25, date('2024-01-01', '+' || (i % 365) || ' days'), 'Nota ' || i FROM n")
                .arg(kFilas));
    return db;
}

// The plain SQL of a rebuild, from the table's own statements in the file.
QStringList sentenciasSql(engine::Database& db)
{
    QStringList crea;
    QSqlQuery q = db.run(QStringLiteral("SELECT sql FROM sqlite_schema WHERE tbl_name = 'regenera' AND type IN "
                                        "('table', 'index') AND sql IS NOT NULL ORDER BY type = 'index'"));
    while (q.next())
        crea << q.value(0).toString();
    q.finish();
    const QString columnas = QStringLiteral("\"Codigo\", \"Nombre\", \"Importe\", \"Fecha\", \"Notas\"");
    QStringList sql{QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("DROP TABLE IF EXISTS copia"),
                    QStringLiteral("CREATE TABLE copia AS SELECT rowid AS fila, %1 FROM regenera").arg(columnas),
                    QStringLiteral("DROP TABLE regenera")};
    sql << crea.front();
    sql << QStringLiteral("INSERT INTO regenera (rowid, %1) SELECT fila, %1 FROM copia ORDER BY fila").arg(columnas);
    sql << crea.mid(1);
    sql << QStringLiteral("COMMIT");
    return sql;
}

void motor(benchmark::State& state)
{
    QTemporaryDir carpeta;
    auto db = baseConFilas(carpeta.path());
    const engine::RebuildTables trabajo{QStringLiteral("Backup_regenera"), QStringLiteral("KEYVIOL_regenera"),
                                        QStringLiteral("PROBLEM_regenera")};
    for (auto _ : state) {
        const engine::RebuildCounts hecho = db->rebuildTable(definicion(), trabajo);
        if (hecho.rows != kFilas)
            state.SkipWithError("the rebuild lost rows");
    }
}

// A bare side: the table made by the engine in a folder of its own, then the plain SQL run over
// its file through the connection `abre` makes (SQLite's C API or Qt's bare driver).
template <typename Abre>
void ladoSql(benchmark::State& state, const Abre& abre)
{
    QTemporaryDir carpeta;
    QStringList sql;
    QString fichero;
    {
        auto db = baseConFilas(carpeta.path());
        sql = sentenciasSql(*db);
        fichero = bench::ficheroDe(*db);
    }
    auto conexion = abre(fichero);
    for (auto _ : state)
        for (const QString& s : sql)
            conexion->exec(s);
}

void capi(benchmark::State& state)
{
    ladoSql(state, [](const QString& fichero) { return std::make_unique<bench::SqliteC>(fichero); });
}

void qt(benchmark::State& state)
{
    ladoSql(state, [](const QString& fichero) {
        return std::make_unique<bench::ConexionQt>(bench::ConexionQt::sqlite(fichero));
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (benchmark::internal::Benchmark* b : bench::registraLados("Regenera", kFilas, bench::Backend::Sqlite, motor, capi, qt))
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
