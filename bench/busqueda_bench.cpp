// Searches on the catalogue's student table (alumnos.db, 166 columns) of 10,000, 100,000 and
// 1,000,000 students, beside the same search through SQLite's C API on the engine's own
// connection (so with the same collations and the same page cache):
//  - a lookup by code, Cursor::lookup({"Codigo"}, {code}, "Nombre"), with the dataset in name
//    order (the order a student list stands in), beside "SELECT Nombre ... WHERE Codigo = ?";
//  - findNearest on the name index, beside "... WHERE Nombre >= ? ORDER BY Nombre LIMIT 1".
// The ratio engine / C API should stay the same whatever the number of rows.

#include "data/database_setup.h"
#include "engine/database.h"
#include "engine/table.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A fixed generator, so that every run and machine gets the same students.
struct SplitMix {
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
};

const char* const kSurnames[] = {"GARCÍA", "LÓPEZ", "MARTÍNEZ", "NÚÑEZ",  "PEÑA",   "ORDÓÑEZ", "CHAVES", "SÁNCHEZ",
                                 "GÓMEZ",  "MUÑOZ", "ÁLVAREZ",  "ROMERO", "DÍAZ",   "TORRES",  "IBÁÑEZ", "RUIZ",
                                 "MORENO", "JIMÉNEZ", "HERNÁNDEZ", "CASTAÑO", "ZAPATA", "VIDAL", "LLORENTE", "CUESTA"};
const char* const kGiven[] = {"ANA", "LUIS", "BEGOÑA", "ÍÑIGO", "MARÍA", "JOSÉ", "CARMEN", "PEDRO", "NURIA", "ÁLVARO"};

QString code(int i) { return QString::number(i + 1).rightJustified(6, QLatin1Char('0')); }

QString name(SplitMix& random)
{
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromUtf8(kSurnames[random.below(24)]), QString::fromUtf8(kSurnames[random.below(24)]),
             QString::fromUtf8(kGiven[random.below(10)]));
}

// A course database of `rows` students (code, name, address and bank fields), written once.
struct Course {
    QTemporaryDir dir;
    std::unique_ptr<engine::Database> db;
    int rows;

    explicit Course(int n) : rows(n)
    {
        db = engine::Database::openFolder(dir.path());
        createCourseDatabase(*db);
        SplitMix random{42};
        engine::TransactionGuard guard(*db);
        QSqlQuery insert(db->connection());
        insert.prepare(QStringLiteral("INSERT INTO alumnos (Codigo, Nombre, DOMICILIO, POBLACION, ENTIDAD, OFICINA, "
                                      "DC, CCC, Activo, Eb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'S', 'B')"));
        for (int i = 0; i < n; ++i) {
            insert.bindValue(0, code(i));
            insert.bindValue(1, name(random));
            insert.bindValue(2, QStringLiteral("CALLE MAYOR %1").arg(i % 200));
            insert.bindValue(3, QStringLiteral("MADRID"));
            insert.bindValue(4, QStringLiteral("2100"));
            insert.bindValue(5, QStringLiteral("0800"));
            insert.bindValue(6, QStringLiteral("12"));
            insert.bindValue(7, QString::number(1000000000 + i));
            if (!insert.exec())
                qFatal("insert: %s", qPrintable(insert.lastError().text()));
        }
        guard.commit();
        db->run(QStringLiteral("ANALYZE")).finish();
    }

    sqlite3* handle() { return *static_cast<sqlite3* const*>(db->connection().driver()->handle().constData()); }
};

// Made once per size; closed before the application ends.
std::map<int, std::unique_ptr<Course>> g_made;

Course& course(int rows)
{
    auto& slot = g_made[rows];
    if (!slot)
        slot = std::make_unique<Course>(rows);
    return *slot;
}

// Codes of students spread over the table, in an order the cache cannot guess.
std::vector<QString> codes(int rows)
{
    SplitMix random{7};
    std::vector<QString> out;
    for (int i = 0; i < 1024; ++i)
        out.push_back(code(random.below(rows)));
    return out;
}

// Name prefixes of 1 to 8 characters, in upper or lower case.
std::vector<QString> prefixes()
{
    SplitMix random{11};
    std::vector<QString> out;
    for (int i = 0; i < 1024; ++i) {
        QString n = name(random).left(1 + random.below(8));
        out.push_back(random.below(2) ? n.toLower() : n);
    }
    return out;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void bindText(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
};

void BM_LookupByCode_Engine(benchmark::State& state)
{
    Course& c = course(static_cast<int>(state.range(0)));
    engine::Table alumnos(*c.db, QStringLiteral("alumnos.db"));
    alumnos.setIndexName(QStringLiteral("INOMBRE"));
    alumnos.open();
    const std::vector<QString> keys = codes(c.rows);
    const QStringList byCode{QStringLiteral("Codigo")};
    const QString name = QStringLiteral("Nombre");
    size_t i = 0;
    for (auto _ : state) {
        const QVariant v = alumnos.lookup(byCode, {keys[i++ % keys.size()]}, name);
        if (v.isNull())
            state.SkipWithError("student not found");
        benchmark::DoNotOptimize(v);
    }
}

void BM_LookupByCode_CApi(benchmark::State& state)
{
    Course& c = course(static_cast<int>(state.range(0)));
    Statement q(c.handle(), "SELECT Nombre FROM alumnos WHERE Codigo = ?");
    const std::vector<QString> keys = codes(c.rows);
    size_t i = 0;
    for (auto _ : state) {
        q.bindText(keys[i++ % keys.size()]);
        if (sqlite3_step(q.stmt) != SQLITE_ROW)
            state.SkipWithError("student not found");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        QString value = QString::fromUtf8(text, sqlite3_column_bytes(q.stmt, 0));
        benchmark::DoNotOptimize(value);
    }
}

void BM_FindNearestName_Engine(benchmark::State& state)
{
    Course& c = course(static_cast<int>(state.range(0)));
    engine::Table alumnos(*c.db, QStringLiteral("alumnos.db"));
    alumnos.setIndexName(QStringLiteral("INOMBRE"));
    alumnos.open();
    const std::vector<QString> keys = prefixes();
    size_t i = 0;
    for (auto _ : state) {
        if (!alumnos.findNearest({keys[i++ % keys.size()]}))
            state.SkipWithError("findNearest refused the key");
        benchmark::DoNotOptimize(alumnos.recNo());
    }
}

void BM_FindNearestName_CApi(benchmark::State& state)
{
    Course& c = course(static_cast<int>(state.range(0)));
    Statement q(c.handle(),
                "SELECT rowid FROM alumnos WHERE Nombre COLLATE ES >= ? ORDER BY Nombre COLLATE ES, rowid LIMIT 1");
    const std::vector<QString> keys = prefixes();
    size_t i = 0;
    for (auto _ : state) {
        q.bindText(keys[i++ % keys.size()]);
        const int rc = sqlite3_step(q.stmt);
        benchmark::DoNotOptimize(rc == SQLITE_ROW ? sqlite3_column_int64(q.stmt, 0) : -1);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_LookupByCode_Engine)->Apply(sizes);
BENCHMARK(BM_LookupByCode_CApi)->Apply(sizes);
BENCHMARK(BM_FindNearestName_Engine)->Apply(sizes);
BENCHMARK(BM_FindNearestName_CApi)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_made.clear();
    return 0;
}
