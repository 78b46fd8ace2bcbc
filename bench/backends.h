#pragma once

// The two backends a benchmark runs on. SQLite is always there; PostgreSQL is the server named by
// PUMBREL_TEST_PG_HOST, _PORT, _USER and _DATABASE (scripts/bench starts a throw-away one on
// loopback, as scripts/test does; the password comes from PGPASSFILE or ~/.pgpass). Each program
// registers its cases once per backend, named ".../SQLite" and ".../PostgreSQL", and leaves the
// PostgreSQL ones out, saying so, when no server is named.

#include "data/data_module.h"
#include "data/database_setup.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class Backend { Sqlite, Postgres };

inline const char* backendName(Backend backend) { return backend == Backend::Sqlite ? "SQLite" : "PostgreSQL"; }

inline QString serverSetting(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

inline bool serverConfigured() { return !qEnvironmentVariable("PUMBREL_TEST_PG_HOST").isEmpty(); }

// The backends this run measures; says once why PostgreSQL is left out.
inline std::vector<Backend> backendsToRun()
{
    if (serverConfigured())
        return {Backend::Sqlite, Backend::Postgres};
    std::printf("PostgreSQL cases skipped: no server configured (PUMBREL_TEST_PG_HOST is not set). "
                "scripts/bench starts a throw-away server and measures both backends.\n");
    return {Backend::Sqlite};
}

// A schema of this process on the server, so that runs never meet each other's tables.
inline QString benchSchema(const char* purpose)
{
    return QStringLiteral("bench_%1_%2").arg(QString::fromLatin1(purpose)).arg(QCoreApplication::applicationPid());
}

// The alias parameters of a database on `backend`: the folder alone for SQLite; the server and
// `schema` (the folder still holding the files that are not tables) for PostgreSQL.
inline QStringList aliasParams(Backend backend, const QString& folder, const QString& schema)
{
    QStringList params{QStringLiteral("PATH=") + folder};
    if (backend == Backend::Postgres)
        params << QStringLiteral("DRIVER=POSTGRES")
               << QStringLiteral("HOST=") + serverSetting("PUMBREL_TEST_PG_HOST", "")
               << QStringLiteral("PORT=") + serverSetting("PUMBREL_TEST_PG_PORT", "5432")
               << QStringLiteral("DATABASE=") + serverSetting("PUMBREL_TEST_PG_DATABASE", "postgres")
               << QStringLiteral("USER=") + serverSetting("PUMBREL_TEST_PG_USER", "postgres")
               << QStringLiteral("SCHEMA=") + schema;
    return params;
}

// Drops the benchmark's schemas (after their databases are closed): a server that is not
// throw-away keeps nothing of the run.
inline void dropSchemas(const QStringList& schemas)
{
    if (!serverConfigured() || schemas.isEmpty())
        return;
    const QString name = QStringLiteral("bench-cleanup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(serverSetting("PUMBREL_TEST_PG_HOST", ""));
        db.setPort(serverSetting("PUMBREL_TEST_PG_PORT", "5432").toInt());
        db.setDatabaseName(serverSetting("PUMBREL_TEST_PG_DATABASE", "postgres"));
        db.setUserName(serverSetting("PUMBREL_TEST_PG_USER", "postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            for (const QString& schema : schemas)
                q.exec(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(schema));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A data root of its own on `backend` below `root`: the shared, course and work databases, created
// from the catalogue, with their aliases in `session`, which becomes the current one. The server
// schemas it uses, to drop at the end.
inline QStringList createDataRoot(engine::Session& session, const QString& root, Backend backend)
{
    QStringList schemas;
    for (const auto& [alias, folder] : {std::pair{kAliasComun, "db"}, {kAliasCurso, "curso"}, {kAliasTrabajo, "tmp"}}) {
        QDir(root).mkpath(QString::fromLatin1(folder));
        schemas << benchSchema(folder);
        session.setAlias(alias, aliasParams(backend, QDir(root).filePath(QString::fromLatin1(folder)), schemas.last()),
                         false);
    }
    engine::Session::setCurrent(&session);
    createSharedDatabase(session.database(kAliasComun));
    createCourseDatabase(session.database(kAliasCurso));
    createWorkDatabase(session.database(kAliasTrabajo));
    return schemas;
}

// A data root of a program's own on one backend (see createDataRoot), in a temporary folder.
struct DataRoot {
    Backend backend;
    QTemporaryDir dir;
    engine::Session session{dir.filePath("motor.ini")};
    QStringList schemas; // on the server, to drop at the end

    explicit DataRoot(Backend b) : backend(b), schemas(createDataRoot(session, dir.path(), b)) {}
    engine::Database& db() { return session.database(kAliasCurso); }
};

// The course a program keeps for a backend, made on first use; its session becomes the current one.
template <typename Course>
Course& courseOn(std::map<Backend, std::unique_ptr<Course>>& courses, Backend backend)
{
    std::unique_ptr<Course>& course = courses[backend];
    if (!course)
        course = std::make_unique<Course>(backend);
    engine::Session::setCurrent(&course->session);
    return *course;
}

// Appends one row through a cursor and posts it.
inline void appendRow(engine::Table& table, const std::vector<std::pair<QString, QVariant>>& values)
{
    table.append();
    for (const auto& [field, value] : values)
        table.field(field).setValue(value);
    table.post();
}

// "INSERT INTO table (fields) VALUES (?, ...)" with the columns named as the engine names them: the
// bare statement a benchmark sets beside the engine's writes.
inline QString insertStatement(const engine::Database& db, const QString& table, const QStringList& fields)
{
    QStringList columns, marks;
    for (const QString& field : fields) {
        columns << db.backend().columnName(field);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(engine::quoteName(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Registers `function(state, backend)` as "name/SQLite" and "name/PostgreSQL" (when measured).
template <typename Function>
std::vector<benchmark::internal::Benchmark*> registerOnBackends(const std::string& name, Function function,
                                                               const std::vector<Backend>& backends)
{
    std::vector<benchmark::internal::Benchmark*> registered;
    for (Backend backend : backends)
        registered.push_back(benchmark::RegisterBenchmark((name + "/" + backendName(backend)).c_str(),
                                                          [function, backend](benchmark::State& state) {
                                                              function(state, backend);
                                                          }));
    return registered;
}

// Registers each case on the backends for every size (its argument): wall time in milliseconds,
// 3 iterations each.
using Case = void (*)(benchmark::State&, Backend);
inline void registerSizes(const std::vector<std::pair<const char*, Case>>& cases,
                          const std::vector<Backend>& backends, const std::vector<int64_t>& sizes)
{
    for (const auto& [name, function] : cases)
        for (benchmark::internal::Benchmark* b : registerOnBackends(name, function, backends)) {
            for (int64_t size : sizes)
                b->Arg(size);
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        }
}

// Frees the courses a program made, one per backend (each with the server `schemas` it uses), and
// gives those schemas to drop.
template <typename Course>
QStringList freeCourses(std::map<Backend, std::unique_ptr<Course>>& courses)
{
    QStringList schemas;
    for (auto& [backend, course] : courses)
        if (backend == Backend::Postgres)
            schemas << course->schemas;
    engine::Session::setCurrent(nullptr);
    courses.clear();
    return schemas;
}

// The main of a benchmark program: `registerCases` registers its cases for the backends measured;
// after the run, `freeAll` frees what they built and gives the server schemas to drop.
inline int runOnBackends(int argc, char** argv, const std::function<void(const std::vector<Backend>&)>& registerCases,
                         const std::function<QStringList()>& freeAll)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerCases(backendsToRun());
    benchmark::RunSpecifiedBenchmarks();
    dropSchemas(freeAll());
    benchmark::Shutdown();
    return 0;
}

// The main of a program whose cases (see registerSizes) each run on the course `courses` keeps
// for their backend.
template <typename Course>
int runSizes(int argc, char** argv, const std::vector<std::pair<const char*, Case>>& cases,
             const std::vector<int64_t>& sizes, std::map<Backend, std::unique_ptr<Course>>& courses)
{
    return runOnBackends(
        argc, argv, [&](const std::vector<Backend>& backends) { registerSizes(cases, backends, sizes); },
        [&] { return freeCourses(courses); });
}

} // namespace bench
