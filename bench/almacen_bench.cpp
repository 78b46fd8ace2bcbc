// The engine's storage on the catalogue's student table (166 fields, 100,000 rows): a cold page of
// 50 rows in name order read whole, and appends that set the fields of a new student, each beside
// the same work through SQLite's C API and through Qt's driver. PostgreSQL cases (engine and Qt
// driver) run when a server is named (see backends.h).

#include "backends.h"

#include "data/catalogue.h"
#include "engine/database.h"
#include "engine/table.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::Backend;

// Also the number of prepared new students, so it is the upper limit for the row count an append
// case may ask for.
constexpr int kRows = 100000;
constexpr int kPageRows = 50;
const QString kTable = QStringLiteral("alumnos.db");
const QString kNameIndex = QStringLiteral("INOMBRE");

// A SplitMix64 generator: a given seed produces the same sequence on each run, which keeps the
// test data repeatable and equal between backends.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        // The state advances by a fixed odd step and wraps modulo 2^64, which is well defined for
        // unsigned integers. The mixing below works on a copy, so the state itself stays a plain
        // counter.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns 0 to n - 1, so below(20) gives 0 to 19. n must be positive: zero would divide by
    // zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state;
};

// The accented letters and Ñ make the name order depend on the collation, not on plain byte order.
const char* const kSurnames[] = {"GARCÍA", "FERNÁNDEZ", "GONZÁLEZ", "RODRÍGUEZ", "LÓPEZ", "MARTÍNEZ", "SÁNCHEZ",
                                 "PÉREZ", "GÓMEZ", "MARTÍN", "JIMÉNEZ", "RUIZ", "HERNÁNDEZ", "DÍAZ", "MORENO",
                                 "MUÑOZ", "ÁLVAREZ", "ROMERO", "ALONSO", "NÚÑEZ", "IBÁÑEZ", "YÁÑEZ", "ORDÓÑEZ"};
const char* const kGiven[] = {"MARÍA", "JOSÉ", "ANTONIO", "CARMEN", "MANUEL", "ANA", "LUCÍA", "ÁNGEL", "ÍÑIGO",
                              "INÉS", "ÓSCAR", "RAÚL", "BEGOÑA", "SOFÍA", "PABLO", "ELENA"};
const char* const kTowns[] = {"A Coruña", "Logroño", "Cádiz", "Ávila", "León", "Málaga", "Córdoba", "Jaén"};

QString u(const char* text) { return QString::fromUtf8(text); }

// The fields a student is typed with at the office, in this order, and one student's values.
const QStringList kStudentFields = {
    "Codigo", "Nombre", "CIF", "Nombrepadres", "DOMICILIO", "CPOSTAL", "POBLACION", "PROVINCIA", "TELEFONO",
    "TELEFONO1", "EMAIL", "Fecnac", "Falta", "Activo", "Colegio", "Curso", "Prof", "Curso1", "ENTIDAD", "OFICINA",
    "DC", "CCC", "NB", "Titularcta", "IBAN", "Diario", "Pc", "Eb", "Ene", "Feb", "Mar", "Abr", "May", "Jun",
    "Acti1", "Acti2", "Dto1", "Cuotaampa", "Sc", "Nom01", "Cant01", "Pr01"};

// Builds the 42 values in the exact order of kStudentFields. They are matched by position alone
// when bound or set, so a field added, removed or moved there needs the same change here. Each
// draw advances the shared generator, so adding one also changes every student made afterwards.
QVariantList makeStudent(Rng& rng, const QString& codigo)
{
    const QString surname = u(kSurnames[rng.below(std::size(kSurnames))]);
    const QString name = surname + QLatin1Char(' ') + u(kSurnames[rng.below(std::size(kSurnames))]) +
                         QStringLiteral(", ") + u(kGiven[rng.below(std::size(kGiven))]);
    const QString town = u(kTowns[rng.below(std::size(kTowns))]);
    // Gives nine digits, from 600000000 to 699999998.
    const QString phone = QString::number(600000000 + rng.below(99999999));
    QVariantList v = {codigo, name, QString::number(10000000 + rng.below(89999999)) + QLatin1Char('K'),
                      QStringLiteral("PADRES DE ") + name.left(30),
                      QStringLiteral("C/ Mayor, %1").arg(1 + rng.below(180)),
                      QString::number(10000 + rng.below(40000)), town, town, phone, phone,
                      QStringLiteral("alumno%1@correo.es").arg(codigo), QDate(2005, 1, 1).addDays(rng.below(5000)),
                      QDate(2015, 9, 1).addDays(rng.below(3650)), QStringLiteral("S"),
                      QStringLiteral("COLEGIO SAN JOSÉ"), QStringLiteral("3ºB"), double(1 + rng.below(20)),
                      QStringLiteral("2024-25"), QStringLiteral("2100"), QStringLiteral("0418"),
                      QStringLiteral("45"), QString::number(1000000000LL + rng.below(999999999)),
                      QStringLiteral("CAIXABANK"), name.left(35), QStringLiteral("ES7621000418450200051332"),
                      QStringLiteral("M"), 1.0, rng.below(2) ? QStringLiteral("B") : QStringLiteral("E")};
    // Fills the six month fields, Ene to Jun, which follow Eb in the field list.
    for (int month = 0; month < 6; ++month)
        v << QStringLiteral("S");
    v << QStringLiteral("ING") << QStringLiteral("MUS") << 10.0 << 12.5 << QStringLiteral("S")
      << QStringLiteral("COMEDOR") << double(rng.below(22)) << 5.25;
    return v;
}

// What a value is bound as: dates as the ISO text the engine stores.
QVariant bound(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate)) : v;
}

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// The driver's handle is a QVariant holding a sqlite3 pointer, so constData points at that pointer
// and is dereferenced once to get it. Meaningful on a SQLite connection only. The connection keeps
// ownership: callers must not close the handle.
sqlite3* handleOf(engine::Database& db)
{
    return *static_cast<sqlite3* const*>(db.connection().driver()->handle().constData());
}

void exec(engine::Database& db, const QString& sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql))
        fail(sql + QStringLiteral(": ") + q.lastError().text());
}

// The parameters follow kStudentFields, so parameter k takes value k of makeStudent. The initial
// load and both bare append cases share this statement.
QString insertSql(const engine::Database& db)
{
    return bench::insertStatement(db, QStringLiteral("alumnos"), kStudentFields);
}

// One backend's loaded database and what the cases need to address it. The database is declared
// after the temporary folder, so it is destroyed first and its files are closed before the folder
// is removed.
struct Fixture {
    Backend backend = Backend::Sqlite;
    QTemporaryDir folder;
    QString schema;
    std::unique_ptr<engine::Database> db;
    QString rowId;
    QStringList columns;          // every stored field, as the engine names its columns
    std::vector<qint64> byName;   // row ids in name order
    qint64 lastRowId = 0;         // rows after it were added by a benchmark
    std::vector<QVariantList> newStudents;
};

// Built on first use and shared by the cases of a backend, so the 100,000 rows are loaded once.
// Each case must therefore leave the table as it found it.
std::map<Backend, std::unique_ptr<Fixture>> g_fixtures;

// Returns the backend's fixture, creating it when missing: make the table, load the rows in one
// transaction, refresh the statistics, record the row ids in name order, and prepare the students
// for the append cases. Cases call it before their timed loop, so this work is not measured.
Fixture& fixture(Backend backend)
{
    if (auto found = g_fixtures.find(backend); found != g_fixtures.end())
        return *found->second;
    auto f = std::make_unique<Fixture>();
    f->backend = backend;
    f->schema = bench::benchSchema("almacen");
    f->db = std::make_unique<engine::Database>(QString(), bench::aliasParams(backend, f->folder.path(), f->schema));
    engine::Database& db = *f->db;
    const engine::TableDef& def = catalogueEntry(kTable)->def;
    db.createTable(def);
    f->rowId = db.backend().rowIdColumn();
    for (const engine::FieldDef& field : def.fields)
        f->columns << db.backend().columnName(field.name);
    // Keeps the table's own triggers from running for each loaded row. They are enabled again
    // after the load, so the append cases run with them in place.
    if (backend == Backend::Postgres)
        exec(db, QStringLiteral("ALTER TABLE alumnos DISABLE TRIGGER USER"));
    // A fixed seed gives every backend the same students. The same generator goes on to make the
    // new students below, so they depend on how many draws the load used.
    Rng rng(20240901);
    {
        // One transaction for the whole load; otherwise each insert would commit by itself.
        engine::TransactionGuard transaction(db);
        QSqlQuery q(db.connection());
        if (!q.prepare(insertSql(db)))
            fail(q.lastError().text());
        for (int i = 1; i <= kRows; ++i) {
            // Codes are padded to six digits, from 000001 to 100000, so kRows just fits the width.
            const QVariantList v = makeStudent(rng, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            for (int k = 0; k < v.size(); ++k)
                q.bindValue(k, bound(v[k]));
            if (!q.exec())
                fail(q.lastError().text());
        }
        transaction.commit();
    }
    if (backend == Backend::Postgres) {
        exec(db, QStringLiteral("ALTER TABLE alumnos ENABLE TRIGGER USER"));
        // PostgreSQL refuses VACUUM inside a transaction block, so this has to follow the commit.
        // ANALYZE gives the planner statistics for the freshly filled table.
        exec(db, QStringLiteral("VACUUM ANALYZE alumnos"));
    } else {
        exec(db, QStringLiteral("ANALYZE"));
        // Moves the pages of the write-ahead log into the database file and empties the log, so
        // the page cases do not start by reading through the log of the load.
        exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    {
        engine::Table t(db, kTable);
        t.setIndexName(kNameIndex);
        t.open();
        QSqlQuery q(db.connection());
        q.exec(QStringLiteral("SELECT max(%1) FROM alumnos").arg(f->rowId));
        q.next();
        // The highest row id of the initial load. removeAppended deletes whatever lies above it.
        f->lastRowId = q.value(0).toLongLong();
        q.finish();
        // Forward-only mode has to be set before the query runs; it spares Qt from caching rows
        // that are read once.
        q.setForwardOnly(true);
        // Uses the engine's name collation and null placement, with the row id settling equal
        // names, so that a position in byName can stand for the same position in the engine's name
        // order.
        q.exec(QStringLiteral("SELECT %1 FROM alumnos ORDER BY Nombre%2%3, %1")
                   .arg(f->rowId, db.backend().collate(engine::Collation::Names), db.backend().nullsOrder(false)));
        while (q.next())
            f->byName.push_back(q.value(0).toLongLong());
    }
    // Codes run from M00000 to M99999. The letter keeps them apart from the all-digit codes
    // already loaded.
    for (int i = 0; i < kRows; ++i)
        f->newStudents.push_back(makeStudent(rng, QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'))));
    // Moving the unique_ptr into the map does not move the Fixture it owns, so this reference
    // stays valid after the next line.
    Fixture& made = *f;
    g_fixtures.emplace(backend, std::move(f));
    return made;
}

// Returns the table to its loaded rows after an append iteration. Without it the next iteration
// would add the same codes again to a larger table. It must run outside a transaction, as
// PostgreSQL's VACUUM requires, and the cases call it with the timer paused.
void removeAppended(Fixture& f)
{
    QSqlQuery q(f.db->connection());
    q.prepare(QStringLiteral("DELETE FROM alumnos WHERE %1 > ?").arg(f.rowId));
    q.bindValue(0, f.lastRowId);
    if (!q.exec())
        fail(q.lastError().text());
    // On SQLite the checkpoint lets the next writer start the log from its beginning; on
    // PostgreSQL VACUUM makes the space of the deleted rows reusable. Either way, leftovers do not
    // pile up from one iteration to the next.
    exec(*f.db, f.backend == Backend::Sqlite ? QStringLiteral("PRAGMA wal_checkpoint(RESTART)")
                                             : QStringLiteral("VACUUM alumnos"));
}

// Produces page starts far from one another. With 100,000 rows the modulus is 99,950 and the
// starts go 37019, 74038, 11107, 48126. Step and modulus share no factor, so every start is used
// before one repeats. Each case makes its own object, so the sides walk the same sequence.
class FarPositions {
public:
    int next(int count)
    {
        // The result stays below count - kPageRows, so a full page always fits after it. count
        // must be greater than kPageRows, or the modulus is zero or negative.
        m_pos = (m_pos + 37019) % (count - kPageRows);
        return m_pos;
    }

private:
    int m_pos = 0;
};

// ---------------------------------------------------------------------------------------------
// A cold page: 50 rows in name order at a far position, every stored field read, nothing cached.

void BM_Pagina_Motor(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    engine::Table t(*f.db, kTable);
    t.setIndexName(kNameIndex);
    t.open();
    const int count = t.recordCount();
    const int fields = t.fieldCount();
    FarPositions positions;
    for (auto _ : state) {
        engine::Database::noteWrite(); // the cursor drops the rows it holds
        const int from = positions.next(count);
        for (int p = from; p < from + kPageRows; ++p)
            for (int k = 0; k < fields; ++k)
                benchmark::DoNotOptimize(t.valueAt(p, k));
    }
    // The library multiplies the value by the iterations and divides by the elapsed time: 1,000
    // iterations in 2 seconds show as 25,000 rows per second.
    state.counters["filas/s"] = benchmark::Counter(kPageRows, benchmark::Counter::kIsIterationInvariantRate);
}

// Selects the row id first and then each stored field, so field k is result column k + 1. There is
// one placeholder per page row. With no ORDER BY, the rows may arrive in another order than the
// ids were bound in.
QString pageSql(const Fixture& f)
{
    QString marks;
    for (int i = 0; i < kPageRows; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return QStringLiteral("SELECT %1, %2 FROM alumnos WHERE %1 IN (%3)")
        .arg(f.rowId, f.columns.join(QStringLiteral(", ")), marks);
}

// The same rows by row id through one prepared statement, each column read as its type and turned
// into the value the engine hands out (text, number, day).
void BM_Pagina_CApi(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    sqlite3* handle = handleOf(*f.db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, pageSql(f).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Its fields must be in the order of the fixture's columns, because the loop below uses one
    // index for the field's kind and for the result column.
    const engine::TableDef& def = f.db->tableDef(kTable);
    FarPositions positions;
    for (auto _ : state) {
        const int from = positions.next(static_cast<int>(f.byName.size()));
        // SQLite numbers its parameters from 1, while result columns start at 0.
        for (int i = 0; i < kPageRows; ++i)
            sqlite3_bind_int64(st, i + 1, f.byName[static_cast<size_t>(from + i)]);
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            for (int k = 0; k < def.fields.size(); ++k) {
                const int column = k + 1;
                // Nulls are skipped before any conversion: for a null, sqlite3_column_text returns
                // a null pointer, which the date case would dereference.
                if (sqlite3_column_type(st, column) == SQLITE_NULL)
                    continue;
                switch (def.fields[k].kind) {
                case engine::FieldKind::Number:
                case engine::FieldKind::Money:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, column));
                    break;
                case engine::FieldKind::Short:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, column));
                    break;
                // Reads the ISO text by position, without a general date parser. For 2024-10-01,
                // digits(0, 4) gives 2024, digits(5, 2) gives 10 and digits(8, 2) gives 1; the
                // hyphens at 4 and 7 are passed over. The text must have at least ten characters
                // in that form.
                case engine::FieldKind::Date: {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
                    const auto digits = [t](int at, int n) {
                        int v = 0;
                        for (int i = 0; i < n; ++i)
                            v = v * 10 + (t[at + i] - '0');
                        return v;
                    };
                    benchmark::DoNotOptimize(QDate(digits(0, 4), digits(5, 2), digits(8, 2)));
                    break;
                }
                case engine::FieldKind::Blob:
                    // Copies the bytes, since SQLite's pointer is valid only until the statement
                    // moves on. The explicit length keeps zero bytes inside the value.
                    benchmark::DoNotOptimize(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, column)),
                                                        sqlite3_column_bytes(st, column)));
                    break;
                default:
                    benchmark::DoNotOptimize(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                          sqlite3_column_bytes(st, column)));
                }
            }
        }
        // A statement has to be reset before new values can be bound. The old bindings survive the
        // reset, but the next iteration overwrites all 50.
        sqlite3_reset(st);
    }
    // The connection outlives this case, so the statement must be released here, before the
    // fixture later closes the database.
    sqlite3_finalize(st);
    state.counters["filas/s"] = benchmark::Counter(kPageRows, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Pagina_QtDriver(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    QSqlQuery q(f.db->connection());
    // Set before the query runs, so that Qt does not keep the rows it has already passed.
    q.setForwardOnly(true);
    if (!q.prepare(pageSql(f)))
        fail(q.lastError().text());
    // The extra column is the row id that pageSql puts first.
    const int columns = static_cast<int>(f.columns.size()) + 1;
    FarPositions positions;
    for (auto _ : state) {
        const int from = positions.next(static_cast<int>(f.byName.size()));
        for (int i = 0; i < kPageRows; ++i)
            q.bindValue(i, f.byName[static_cast<size_t>(from + i)]);
        if (!q.exec())
            fail(q.lastError().text());
        while (q.next())
            for (int k = 0; k < columns; ++k)
                benchmark::DoNotOptimize(q.value(k));
        // Releases the result set but keeps the prepared statement for the next page.
        q.finish();
    }
    state.counters["filas/s"] = benchmark::Counter(kPageRows, benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------------------------------------
// Appends: the rows of new students, the fields an office types, in one transaction.

int appendCount(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_Altas_Motor(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    engine::Table t(*f.db, kTable);
    t.open();
    // Fields are looked up by name once, outside the timed loop, so the measurement covers setting
    // values and not finding fields. The order is that of kStudentFields, which pairs fields[k]
    // with value k.
    std::vector<engine::Field*> fields;
    for (const QString& name : kStudentFields)
        fields.push_back(&t.field(name));
    const int n = appendCount(state);
    for (auto _ : state) {
        {
            // The guard's block closes before the clean-up below, so the timed part ends with the
            // commit and the deletion runs in no open transaction.
            engine::TransactionGuard transaction(*f.db);
            for (int i = 0; i < n; ++i) {
                // Each iteration takes the first n prepared students again, so n may not exceed
                // kRows.
                const QVariantList& v = f.newStudents[static_cast<size_t>(i)];
                t.append();
                for (size_t k = 0; k < fields.size(); ++k)
                    fields[k]->setValue(v[static_cast<int>(k)]);
                t.post();
            }
            transaction.commit();
        }
        state.PauseTiming();
        removeAppended(f);
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Altas_CApi(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    sqlite3* handle = handleOf(*f.db);
    const int n = appendCount(state);
    for (auto _ : state) {
        {
            engine::TransactionGuard transaction(*f.db);
            sqlite3_stmt* st = nullptr;
            // Preparing the statement is part of the timed work here, once per iteration, as it is
            // in the Qt driver case.
            if (sqlite3_prepare_v2(handle, insertSql(*f.db).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                fail(QString::fromUtf8(sqlite3_errmsg(handle)));
            for (int i = 0; i < n; ++i) {
                const QVariantList& v = f.newStudents[static_cast<size_t>(i)];
                for (int k = 0; k < v.size(); ++k) {
                    // Doubles are bound as numbers, dates as ISO text and the rest as UTF-8 text,
                    // the same stored forms that bound gives the Qt driver case.
                    switch (v[k].typeId()) {
                    case QMetaType::Double:
                        sqlite3_bind_double(st, k + 1, v[k].toDouble());
                        break;
                    case QMetaType::QDate: {
                        const QByteArray text = v[k].toDate().toString(Qt::ISODate).toUtf8();
                        // SQLITE_TRANSIENT makes SQLite copy the text at once. The byte array dies
                        // at the end of this case, before the statement is stepped.
                        sqlite3_bind_text(st, k + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                        break;
                    }
                    default: {
                        const QByteArray text = v[k].toString().toUtf8();
                        sqlite3_bind_text(st, k + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    }
                    }
                }
                // An insert returns no rows, so SQLITE_DONE is the one result that means it
                // succeeded.
                if (sqlite3_step(st) != SQLITE_DONE)
                    fail(QString::fromUtf8(sqlite3_errmsg(handle)));
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            transaction.commit();
        }
        state.PauseTiming();
        removeAppended(f);
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Altas_QtDriver(benchmark::State& state, Backend backend)
{
    Fixture& f = fixture(backend);
    const int n = appendCount(state);
    for (auto _ : state) {
        {
            engine::TransactionGuard transaction(*f.db);
            QSqlQuery q(f.db->connection());
            // Prepared once per iteration and run n times with new values bound by position.
            if (!q.prepare(insertSql(*f.db)))
                fail(q.lastError().text());
            for (int i = 0; i < n; ++i) {
                const QVariantList& v = f.newStudents[static_cast<size_t>(i)];
                for (int k = 0; k < v.size(); ++k)
                    q.bindValue(k, bound(v[k]));
                if (!q.exec())
                    fail(q.lastError().text());
            }
            transaction.commit();
        }
        state.PauseTiming();
        removeAppended(f);
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

// Registers the page cases, then the append cases. The C API functions speak to SQLite alone, so
// they are registered for it whatever backends are passed in. Real time is measured because a
// PostgreSQL server works in another process, whose effort would not show in this program's CPU
// time.
void registerCases(const std::vector<Backend>& backends)
{
    using Function = void (*)(benchmark::State&, Backend);
    const std::vector<Backend> sqliteOnly = {Backend::Sqlite};
    for (const auto& [name, function, cApi] :
         {std::tuple<const char*, Function, bool>{"BM_Pagina_Motor", BM_Pagina_Motor, false},
          {"BM_Pagina_CApi", BM_Pagina_CApi, true},
          {"BM_Pagina_QtDriver", BM_Pagina_QtDriver, false}})
        for (benchmark::internal::Benchmark* b : bench::registerOnBackends(name, function, cApi ? sqliteOnly : backends))
            b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
    // Appends run a fixed three iterations at 10,000 and at kRows rows, instead of repeating for a
    // minimum time as the page cases do, since each one is long and needs an untimed clean-up.
    for (const auto& [name, function, cApi] :
         {std::tuple<const char*, Function, bool>{"BM_Altas_Motor", BM_Altas_Motor, false},
          {"BM_Altas_CApi", BM_Altas_CApi, true},
          {"BM_Altas_QtDriver", BM_Altas_QtDriver, false}})
        for (benchmark::internal::Benchmark* b : bench::registerOnBackends(name, function, cApi ? sqliteOnly : backends))
            b->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

} // namespace

int main(int argc, char** argv)
{
    // The closing function copies the PostgreSQL schema names before clearing the fixtures,
    // because the names live inside them. Clearing closes the connections and removes the
    // temporary folders before the names are handed back.
    return bench::runOnBackends(argc, argv, registerCases, [] {
        QStringList schemas;
        for (const auto& [backend, f] : g_fixtures)
            if (backend == Backend::Postgres)
                schemas << f->schema;
        g_fixtures.clear();
        return schemas;
    });
}
