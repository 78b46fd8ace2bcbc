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
#include "engine/schema.h"
#include "engine/session.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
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

// "INSERT INTO table (fields) VALUES (?, ...)" with the columns named as the engine names them: the
// bare statement a benchmark sets beside the engine's writes. `numbered` marks the values "$1, $2
// ..." as libpq wants them. The table may be given by its file name ("recibos.db").
inline QString insertStatement(const engine::Database& db, const QString& table, const QStringList& fields,
                               bool numbered = false)
{
    QStringList columns, marks;
    for (const QString& field : fields) {
        columns << db.backend().columnName(field);
        marks << (numbered ? QStringLiteral("$%1").arg(marks.size() + 1) : QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(engine::quoteName(engine::tableKey(table)), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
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

} // namespace bench
