// Benchmarks of the database engine on a table of 100,000 students, each engine operation side by
// side with the same work done through the bare Qt driver, on SQLite and on PostgreSQL (see
// backends.h). Run with scripts/bench; after the Google Benchmark table, a summary prints the
// engine/raw ratios and the aims, one column group per backend.

#include "backends.h"

#include "engine/database.h"
#include "engine/table.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFixtureRows = 100000;
constexpr int kAppendRows = 10000;
constexpr int kPageRows = 50;
const QString kTable = QStringLiteral("alumnos.db");
const QString kNameIndex = QStringLiteral("INOMBRE");

// ---------------------------------------------------------------------------------------------
// Deterministic data.

// A small fixed generator (splitmix64): the same rows on every machine and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[below(static_cast<int>(N))]; }

private:
    std::uint64_t m_state;
};

const char* const kSurnames[] = {
    "García",    "Fernández", "González", "Rodríguez", "López",   "Martínez", "Sánchez",  "Pérez",
    "Gómez",     "Martín",    "Jiménez",  "Ruiz",      "Hernández", "Díaz",   "Moreno",   "Muñoz",
    "Álvarez",   "Romero",    "Alonso",   "Gutiérrez", "Navarro", "Torres",   "Domínguez", "Vázquez",
    "Ramos",     "Gil",       "Ramírez",  "Serrano",   "Blanco",  "Molina",   "Morales",  "Suárez",
    "Ortega",    "Delgado",   "Castro",   "Ortiz",     "Rubio",   "Marín",    "Sanz",     "Núñez",
    "Iglesias",  "Medina",    "Garrido",  "Cortés",    "Castillo", "Santos",  "Lozano",   "Guerrero",
    "Cano",      "Prieto",    "Méndez",   "Cruz",      "Calvo",   "Gallego",  "Vidal",    "León",
    "Márquez",   "Herrera",   "Peña",     "Flores",    "Cabrera", "Campos",   "Vega",     "Fuentes",
    "Carrasco",  "Díez",      "Caballero", "Reyes",    "Nieto",   "Aguilar",  "Pascual",  "Santana",
    "Herrero",   "Lorenzo",   "Montero",  "Hidalgo",   "Giménez", "Ibáñez",   "Ferrer",   "Durán",
    "Santiago",  "Benítez",   "Mora",     "Vicente",   "Vargas",  "Arias",    "Carmona",  "Crespo",
    "Román",     "Pastor",    "Soto",     "Sáez",      "Velasco", "Moya",     "Soler",    "Parra",
    "Esteban",   "Bravo",     "Gallardo", "Rojas",     "Acuña",   "Ordóñez",  "Yáñez",    "Saldaña",
    "Cañete",    "Montaño",   "Zúñiga",   "Espíndola", "Ñúñez",   "Quiñones", "Echeverría", "Úbeda",
};

const char* const kGivenNames[] = {
    "María",   "José",     "Antonio", "Carmen",   "Manuel",   "Ana",       "Francisco", "Lucía",
    "David",   "Laura",    "Javier",  "Marta",    "Jesús",    "Sofía",     "Daniel",    "Paula",
    "Alejandro", "Elena",  "Miguel",  "Cristina", "Rafael",   "Isabel",    "Pablo",     "Begoña",
    "Ángel",   "Íñigo",    "Raúl",    "Inés",     "Óscar",    "Mónica",    "Adrián",    "Verónica",
    "Sergio",  "Nuria",    "Fernando", "Beatriz", "Jorge",    "Rocío",     "Álvaro",    "Noelia",
    "Iván",    "Silvia",   "Rubén",   "Patricia", "Andrés",   "Susana",    "Joaquín",   "Ainhoa",
    "Nicolás", "Míriam",   "Tomás",   "Judit",    "Héctor",   "Ángela",    "Víctor",    "Maite",
    "Martín",  "Leticia",  "Julián",  "Aránzazu", "Benjamín", "Montserrat", "Ramón",    "Irene",
};

const char* const kStreets[] = {
    "Mayor", "Real", "de la Peña", "del Sol", "San Andrés", "Nueva", "de España", "Cervantes",
    "Alcalá", "Gran Vía", "de la Constitución", "Santa María", "del Carmen", "Núñez de Balboa",
    "Avda. de Andalucía", "Plaza de Castilla", "Camino Viejo", "Ronda de Toledo", "Triana", "Begoña",
};

const char* const kTowns[] = {
    "A Coruña", "Logroño",  "Cádiz",    "Ávila",     "León",   "Málaga",  "Córdoba",   "Jaén",
    "Almería",  "Cáceres",  "Alcalá de Henares", "Peñíscola", "Segovia", "Toledo", "Valladolid",
    "Castellón", "Cuenca",  "Móstoles", "Ourense",   "Mérida", "Zaragoza", "Bilbao",   "Murcia",
};

QString u(const char* text) { return QString::fromUtf8(text); }

struct Student {
    QString codigo, nombre, domicilio, poblacion;
    double cuota;
    QDate alta;
};

// "SURNAME SURNAME, Given" in capitals for most rows (as typed at the office), mixed case for
// the rest, so that the name order has to ignore case and accents.
Student makeStudent(Rng& rng, const QString& codigo)
{
    Student s;
    s.codigo = codigo;
    QString name = u(rng.pick(kSurnames)) + QLatin1Char(' ') + u(rng.pick(kSurnames)) + QStringLiteral(", ") +
                   u(rng.pick(kGivenNames));
    if (rng.below(4) == 0)
        name += QLatin1Char(' ') + u(rng.pick(kGivenNames));
    if (rng.below(10) < 7)
        name = name.toUpper();
    s.nombre = name.left(40);
    s.domicilio = (QStringLiteral("C/ ") + u(rng.pick(kStreets)) + QStringLiteral(", ") +
                   QString::number(1 + rng.below(180)))
                      .left(35);
    s.poblacion = u(rng.pick(kTowns)).left(25);
    s.cuota = (1500 + rng.below(30000)) / 100.0;
    s.alta = QDate(2015, 9, 1).addDays(rng.below(3650));
    return s;
}

// ---------------------------------------------------------------------------------------------
// The fixture: one folder (SQLite) or schema (PostgreSQL), one table of 100,000 students with the
// name index, built once per backend.

using bench::Backend;

struct Fixture {
    Backend backend = Backend::Sqlite;
    QTemporaryDir folder;
    QString schema;
    std::unique_ptr<engine::Database> db;
    QString rowId;                    // the backend's hidden row number column
    QString names;                    // " COLLATE ..." of the Spanish name order
    QString byName;                   // ORDER BY part of the name order, as the name index is made
    std::vector<qint64> nameOrder;    // rowids in name-index order
    qint64 lastRowId = 0;             // rows after it were added by a benchmark
    std::vector<Student> newStudents; // rows the append benchmarks add
    std::vector<QString> prefixes;    // what a user types in a search box
};

// Unquoted column names: SQLite ignores their case and PostgreSQL folds them to the lower case its
// columns are made in.
const QString kInsertSql = QStringLiteral(
    "INSERT INTO alumnos (Codigo, Nombre, Domicilio, Poblacion, Cuota, Alta) VALUES (?, ?, ?, ?, ?, ?)");

[[noreturn]] void fail(const QSqlQuery& q, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
}

void bindStudent(QSqlQuery& q, const Student& s)
{
    q.bindValue(0, s.codigo);
    q.bindValue(1, s.nombre);
    q.bindValue(2, s.domicilio);
    q.bindValue(3, s.poblacion);
    q.bindValue(4, s.cuota);
    q.bindValue(5, s.alta.toString(QStringLiteral("yyyy-MM-dd")));
}

void exec(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        fail(q, "exec");
}

std::vector<qint64> rawNameOrder(Fixture& f)
{
    QSqlQuery q(f.db->connection());
    q.setForwardOnly(true);
    exec(q, QStringLiteral("SELECT %1 FROM alumnos ORDER BY %2, %1").arg(f.rowId, f.byName));
    std::vector<qint64> ids;
    ids.reserve(kFixtureRows);
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    return ids;
}

std::map<Backend, std::unique_ptr<Fixture>> g_fixtures;

Fixture& fixture(Backend backend)
{
    if (auto found = g_fixtures.find(backend); found != g_fixtures.end())
        return *found->second;
    auto f = std::make_unique<Fixture>();
    if (!f->folder.isValid())
        throw std::runtime_error("no temporary folder");
    QElapsedTimer clock;
    clock.start();
    f->backend = backend;
    f->schema = bench::benchSchema("motor");
    f->db = std::make_unique<engine::Database>(QString(), bench::aliasParams(backend, f->folder.path(), f->schema));
    f->rowId = f->db->backend().rowIdColumn();
    f->names = f->db->backend().collate(engine::Collation::Names);
    // Nulls placed as in the index (first, on PostgreSQL): else the server sorts the whole table.
    f->byName = QStringLiteral("Nombre") + f->names + f->db->backend().nullsOrder(false);
    using engine::FieldKind;
    f->db->createTable(engine::TableDef{
        kTable,
        {{QStringLiteral("Codigo"), FieldKind::Alpha, 10},
         {QStringLiteral("Nombre"), FieldKind::Alpha, 40},
         {QStringLiteral("Domicilio"), FieldKind::Alpha, 35},
         {QStringLiteral("Poblacion"), FieldKind::Alpha, 25},
         {QStringLiteral("Cuota"), FieldKind::Money, 0},
         {QStringLiteral("Alta"), FieldKind::Date, 0}},
        {QStringLiteral("Codigo")},
        {engine::IndexDef{kNameIndex, {QStringLiteral("Nombre")}}}});

    QSqlDatabase& c = f->db->connection();
    Rng rng(20240901);
    if (!c.transaction())
        throw std::runtime_error("BEGIN failed");
    {
        QSqlQuery q(c);
        if (!q.prepare(kInsertSql))
            fail(q, "prepare");
        for (int i = 1; i <= kFixtureRows; ++i) {
            bindStudent(q, makeStudent(rng, QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))));
            if (!q.exec())
                fail(q, "insert");
        }
    }
    if (!c.commit())
        throw std::runtime_error("COMMIT failed");
    {
        QSqlQuery q(c);
        if (backend == Backend::Sqlite) {
            exec(q, QStringLiteral("ANALYZE"));
            exec(q, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } else {
            exec(q, QStringLiteral("VACUUM ANALYZE alumnos"));
        }
        exec(q, QStringLiteral("SELECT max(%1) FROM alumnos").arg(f->rowId));
        q.next();
        f->lastRowId = q.value(0).toLongLong();
    }
    f->nameOrder = rawNameOrder(*f);

    for (int i = 1; i <= kAppendRows; ++i)
        f->newStudents.push_back(makeStudent(rng, QStringLiteral("N%1").arg(i, 7, 10, QLatin1Char('0'))));

    // Prefixes of 1 to 6 characters of real names, typed in lower, upper or as stored.
    {
        QSqlQuery q(c);
        q.setForwardOnly(true);
        exec(q, QStringLiteral("SELECT Nombre FROM alumnos WHERE %1 % 97 = 0").arg(f->rowId));
        std::vector<QString> names;
        while (q.next())
            names.push_back(q.value(0).toString());
        for (int i = 0; i < 1024; ++i) {
            QString p = names[static_cast<size_t>(rng.below(static_cast<int>(names.size())))].left(1 + rng.below(6));
            switch (rng.below(3)) {
            case 0: p = p.toLower(); break;
            case 1: p = p.toUpper(); break;
            default: break;
            }
            f->prefixes.push_back(p);
        }
    }
    std::fprintf(stderr, "%s: 100,000-row fixture built in %.1f s (not timed)\n", bench::backendName(backend),
                 static_cast<double>(clock.elapsed()) / 1000);
    Fixture& made = *f;
    g_fixtures.emplace(backend, std::move(f));
    return made;
}

// Removes the rows an append benchmark added, so that every benchmark sees 100,000 rows, and
// empties the write-ahead log (SQLite) or reclaims the deleted rows (PostgreSQL), so that every
// timed append starts from the same state.
void removeAppended(Fixture& f)
{
    QSqlQuery q(f.db->connection());
    if (!q.prepare(QStringLiteral("DELETE FROM alumnos WHERE %1 > ?").arg(f.rowId)))
        fail(q, "prepare");
    q.bindValue(0, f.lastRowId);
    if (!q.exec())
        fail(q, "delete");
    exec(q, f.backend == Backend::Sqlite ? QStringLiteral("PRAGMA wal_checkpoint(RESTART)")
                                         : QStringLiteral("VACUUM alumnos"));
}

// Positions far apart: each page read lands outside the rows the cursor has cached.
class FarPositions {
public:
    int next(int count)
    {
        m_pos = (m_pos + 37019) % (count - kPageRows);
        return m_pos;
    }

private:
    int m_pos = 0;
};

// ---------------------------------------------------------------------------------------------
// 1. Opening a cursor on the name index.

void BM_Open_Cursor(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    for (auto _ : state) {
        engine::Table t(*f.db, kTable);
        t.open();
        t.setIndexName(kNameIndex);
        benchmark::DoNotOptimize(t.recordCount());
    }
    state.counters["filas"] = kFixtureRows;
}

// The index chosen before open(): the order the forms use when they open a table on an index.
void BM_Open_CursorIndexFirst(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    for (auto _ : state) {
        engine::Table t(*f.db, kTable);
        t.setIndexName(kNameIndex);
        t.open();
        benchmark::DoNotOptimize(t.recordCount());
    }
    state.counters["filas"] = kFixtureRows;
}

void BM_Open_Raw(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    for (auto _ : state) {
        std::vector<qint64> ids = rawNameOrder(f);
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["filas"] = kFixtureRows;
}

// ---------------------------------------------------------------------------------------------
// 2. findNearest on the name index.

void BM_FindNearest_Cursor(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    engine::Table t(*f.db, kTable);
    t.open();
    t.setIndexName(kNameIndex);
    size_t i = 0;
    for (auto _ : state) {
        const QString& prefix = f.prefixes[i++ % f.prefixes.size()];
        if (!t.findNearest({prefix}))
            state.SkipWithError("findNearest refused a prefix");
    }
}

void BM_FindNearest_Raw(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    QSqlQuery q(f.db->connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM alumnos WHERE Nombre%2 >= ? ORDER BY %3, %1 LIMIT 1")
                       .arg(f.rowId, f.names, f.byName)))
        fail(q, "prepare");
    size_t i = 0;
    for (auto _ : state) {
        q.bindValue(0, f.prefixes[i++ % f.prefixes.size()]);
        if (!q.exec())
            fail(q, "findNearest");
        if (q.next())
            benchmark::DoNotOptimize(q.value(0).toLongLong());
        q.finish();
    }
}

// The statement shape the engine generates for a one-field key, ">=" spelled as "> OR =", on the
// bare driver: it tells the cost of the SQL from the cost of the cursor around it.
void BM_FindNearest_RawOrForm(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    QSqlQuery q(f.db->connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM alumnos WHERE (Nombre%2 > ? OR Nombre%2 = ?) "
                                  "ORDER BY %3, %1 LIMIT 1")
                       .arg(f.rowId, f.names, f.byName)))
        fail(q, "prepare");
    size_t i = 0;
    for (auto _ : state) {
        const QString& prefix = f.prefixes[i++ % f.prefixes.size()];
        q.bindValue(0, prefix);
        q.bindValue(1, prefix);
        if (!q.exec())
            fail(q, "findNearest");
        if (q.next())
            benchmark::DoNotOptimize(q.value(0).toLongLong());
        q.finish();
    }
}

// ---------------------------------------------------------------------------------------------
// 3. Reading a page of 50 rows (every field) at a far position.

void BM_ReadPage_Cursor(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    engine::Table t(*f.db, kTable);
    t.open();
    t.setIndexName(kNameIndex);
    const int count = t.recordCount();
    const int fields = t.fieldCount();
    FarPositions positions;
    for (auto _ : state) {
        const int from = positions.next(count);
        for (int p = from; p < from + kPageRows; ++p)
            for (int k = 0; k < fields; ++k)
                benchmark::DoNotOptimize(t.valueAt(p, k));
    }
    state.counters["filas/s"] = benchmark::Counter(kPageRows, benchmark::Counter::kIsIterationInvariantRate);
}

// The same 50 rows through one prepared statement by rowid, values converted as the engine does.
void BM_ReadPage_Raw(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    QString marks;
    for (int i = 0; i < kPageRows; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    QSqlQuery q(f.db->connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1, Codigo, Nombre, Domicilio, Poblacion, Cuota, Alta FROM alumnos "
                                  "WHERE %1 IN (%2)")
                       .arg(f.rowId, marks)))
        fail(q, "prepare");
    const int count = static_cast<int>(f.nameOrder.size());
    FarPositions positions;
    for (auto _ : state) {
        const int from = positions.next(count);
        for (int i = 0; i < kPageRows; ++i)
            q.bindValue(i, f.nameOrder[static_cast<size_t>(from + i)]);
        if (!q.exec())
            fail(q, "page");
        while (q.next()) {
            for (int k = 0; k < 5; ++k)
                benchmark::DoNotOptimize(q.value(k).toString());
            benchmark::DoNotOptimize(q.value(5).toDouble());
            benchmark::DoNotOptimize(QDate::fromString(q.value(6).toString(), Qt::ISODate));
        }
        q.finish();
    }
    state.counters["filas/s"] = benchmark::Counter(kPageRows, benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------------------------------------
// 4. Appending 10,000 rows in one transaction to the indexed 100,000-row table.

void BM_Append_Cursor(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    engine::Table t(*f.db, kTable);
    t.open();
    engine::Field& codigo = t[QStringLiteral("Codigo")];
    engine::Field& nombre = t[QStringLiteral("Nombre")];
    engine::Field& domicilio = t[QStringLiteral("Domicilio")];
    engine::Field& poblacion = t[QStringLiteral("Poblacion")];
    engine::Field& cuota = t[QStringLiteral("Cuota")];
    engine::Field& alta = t[QStringLiteral("Alta")];
    for (auto _ : state) {
        {
            engine::TransactionGuard transaction(*f.db);
            for (const Student& s : f.newStudents) {
                t.append();
                codigo.setValue(s.codigo);
                nombre.setValue(s.nombre);
                domicilio.setValue(s.domicilio);
                poblacion.setValue(s.poblacion);
                cuota.setValue(s.cuota);
                alta.setValue(s.alta);
                t.post();
            }
            transaction.commit();
        }
        state.PauseTiming();
        removeAppended(f);
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(kAppendRows, benchmark::Counter::kIsIterationInvariantRate);
}

// The same, looking each field up by name for every row, as form code usually does.
void BM_Append_CursorByName(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    engine::Table t(*f.db, kTable);
    t.open();
    for (auto _ : state) {
        {
            engine::TransactionGuard transaction(*f.db);
            for (const Student& s : f.newStudents) {
                t.append();
                t[QStringLiteral("Codigo")].setValue(s.codigo);
                t[QStringLiteral("Nombre")].setValue(s.nombre);
                t[QStringLiteral("Domicilio")].setValue(s.domicilio);
                t[QStringLiteral("Poblacion")].setValue(s.poblacion);
                t[QStringLiteral("Cuota")].setValue(s.cuota);
                t[QStringLiteral("Alta")].setValue(s.alta);
                t.post();
            }
            transaction.commit();
        }
        state.PauseTiming();
        removeAppended(f);
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(kAppendRows, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Append_Raw(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    QSqlDatabase& c = f.db->connection();
    for (auto _ : state) {
        if (!c.transaction())
            throw std::runtime_error("BEGIN failed");
        {
            QSqlQuery q(c);
            if (!q.prepare(kInsertSql))
                fail(q, "prepare");
            for (const Student& s : f.newStudents) {
                bindStudent(q, s);
                if (!q.exec())
                    fail(q, "insert");
            }
        }
        if (!c.commit())
            throw std::runtime_error("COMMIT failed");
        state.PauseTiming();
        removeAppended(f);
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(kAppendRows, benchmark::Counter::kIsIterationInvariantRate);
}

void registerBenchmarks(const std::vector<Backend>& backends)
{
    using Function = void (*)(benchmark::State&, Backend);
    const auto timed = [&](const char* name, Function function, benchmark::TimeUnit unit) {
        for (benchmark::internal::Benchmark* b : bench::registerOnBackends(name, function, backends))
            b->Unit(unit)->UseRealTime()->MinTime(2.0);
    };
    timed("BM_Open_Cursor", BM_Open_Cursor, benchmark::kMillisecond);
    timed("BM_Open_CursorIndexFirst", BM_Open_CursorIndexFirst, benchmark::kMillisecond);
    timed("BM_Open_Raw", BM_Open_Raw, benchmark::kMillisecond);
    timed("BM_FindNearest_Cursor", BM_FindNearest_Cursor, benchmark::kMicrosecond);
    timed("BM_FindNearest_Raw", BM_FindNearest_Raw, benchmark::kMicrosecond);
    timed("BM_FindNearest_RawOrForm", BM_FindNearest_RawOrForm, benchmark::kMicrosecond);
    timed("BM_ReadPage_Cursor", BM_ReadPage_Cursor, benchmark::kMicrosecond);
    timed("BM_ReadPage_Raw", BM_ReadPage_Raw, benchmark::kMicrosecond);
    const auto appends = [&](const char* name, Function function) {
        for (benchmark::internal::Benchmark* b : bench::registerOnBackends(name, function, backends))
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
    };
    appends("BM_Append_Cursor", BM_Append_Cursor);
    appends("BM_Append_CursorByName", BM_Append_CursorByName);
    appends("BM_Append_Raw", BM_Append_Raw);
}

// ---------------------------------------------------------------------------------------------
// Summary: the console table as usual, then the ratios and the aims.

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                m_seconds.emplace(run.run_name.function_name, seconds); // the first repetition
            else if (run.aggregate_name == "median")
                m_seconds[run.run_name.function_name] = seconds; // with --benchmark_repetitions
        }
    }

    // One row per operation, the backends side by side: engine, raw and their ratio, and whether
    // the aim is met on each.
    void printSummary(const std::vector<Backend>& backends) const
    {
        std::printf("\nSummary (wall time per operation; the aim's verdict per backend)\n%-34s", "");
        for (Backend backend : backends)
            std::printf(" | %-37s", bench::backendName(backend));
        std::printf(" | aim\n%-34s", "operation");
        for (size_t i = 0; i < backends.size(); ++i)
            std::printf(" | %10s %10s %8s %6s", "engine", "raw Qt SQL", "eng/raw", "");
        std::printf(" |\n");
        const auto row = [&](const char* label, const char* engineName, const char* rawName, const char* aim,
                             double maxSeconds = 0, double maxRatio = 0) {
            std::string cells;
            bool measured = false;
            for (Backend backend : backends) {
                const std::string suffix = std::string("/") + bench::backendName(backend);
                const auto e = m_seconds.find(engineName + suffix), r = m_seconds.find(rawName + suffix);
                char cell[64];
                if (e == m_seconds.end() || r == m_seconds.end()) {
                    std::snprintf(cell, sizeof cell, " | %-37s", "(not run)");
                } else {
                    measured = true;
                    const double x = e->second / r->second;
                    const char* verdict = "";
                    if (maxSeconds > 0)
                        verdict = e->second < maxSeconds ? "met" : "MISSED";
                    else if (maxRatio > 0)
                        verdict = x <= maxRatio ? "met" : "MISSED";
                    std::snprintf(cell, sizeof cell, " | %10s %10s %7.2fx %6s", format(e->second).c_str(),
                                  format(r->second).c_str(), x, verdict);
                }
                cells += cell;
            }
            if (measured) // else filtered out
                std::printf("%-34s%s | %s\n", label, cells.c_str(), aim);
        };
        row("1. open cursor on INOMBRE", "BM_Open_Cursor", "BM_Open_Raw", "-");
        row("1b. same, index set before open", "BM_Open_CursorIndexFirst", "BM_Open_Raw", "-");
        row("2. findNearest (prefix)", "BM_FindNearest_Cursor", "BM_FindNearest_Raw", "engine < 1 ms", 1e-3);
        row("2b. raw, the engine's SQL shape", "BM_FindNearest_RawOrForm", "BM_FindNearest_Raw", "-");
        row("3. page of 50 rows, all fields", "BM_ReadPage_Cursor", "BM_ReadPage_Raw", "engine < 1 ms", 1e-3);
        row("4. append 10,000 rows", "BM_Append_Cursor", "BM_Append_Raw", "engine <= 3x raw", 0, 3.0);
        row("4b. same, fields by name", "BM_Append_CursorByName", "BM_Append_Raw", "engine <= 3x raw", 0, 3.0);
    }

private:
    static std::string format(double seconds)
    {
        char buf[32];
        if (seconds >= 1.0)
            std::snprintf(buf, sizeof buf, "%.2f s", seconds);
        else if (seconds >= 1e-3)
            std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1e3);
        else
            std::snprintf(buf, sizeof buf, "%.1f us", seconds * 1e6);
        return buf;
    }

    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    // The colour flag only reaches the library's own reporter: colour on a terminal unless told off.
    bool color = isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_color=", 0) == 0)
            color = arg != "--benchmark_color=false" && arg != "--benchmark_color=no";
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    const std::vector<Backend> backends = bench::backendsToRun();
    registerBenchmarks(backends);
    SummaryReporter reporter(color);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary(backends);
    QStringList schemas;
    for (const auto& [backend, f] : g_fixtures)
        if (backend == Backend::Postgres)
            schemas << f->schema;
    g_fixtures.clear();
    bench::dropSchemas(schemas);
    benchmark::Shutdown();
    return 0;
}
