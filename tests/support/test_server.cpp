/*
 * Reads the test run's PostgreSQL settings from environment variables and uses them to describe
 * schemas as alias parameters and to drop them. The drops go through a short-lived Qt SQL
 * connection of their own. A global GoogleTest environment, registered during static
 * initialization, skips the tests when PostgreSQL was asked for and no host is given.
 */
#include "test_server.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace testserver {

namespace {
// A variable that is set but empty counts as missing and gives the fallback.
QString env(const char* name, const QString& fallback = {})
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

bool postgresRequested()
{
    return env("PUMBREL_TEST_BACKEND").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0;
}

bool serverNamed() { return !env("PUMBREL_TEST_PG_HOST").isEmpty(); }

bool postgresAvailable() { return postgresRequested() && !env("PUMBREL_TEST_PG_HOST").isEmpty(); }

QString newSchema()
{
    static QAtomicInteger<int> counter;
    // The process id separates programs running at once and the counter separates calls: process
    // 4321 gets prueba_4321_0, then prueba_4321_1.
    return QStringLiteral("prueba_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

QStringList postgresAliasParams(const QString& folder, const QString& schema)
{
    return {QStringLiteral("PATH=") + folder,
            QStringLiteral("DRIVER=POSTGRES"),
            QStringLiteral("HOST=") + env("PUMBREL_TEST_PG_HOST"),
            QStringLiteral("PORT=") + env("PUMBREL_TEST_PG_PORT", QStringLiteral("5432")),
            QStringLiteral("DATABASE=") + env("PUMBREL_TEST_PG_DATABASE", QStringLiteral("postgres")),
            QStringLiteral("USER=") + env("PUMBREL_TEST_PG_USER", QStringLiteral("postgres")),
            QStringLiteral("SCHEMA=") + schema};
}

namespace {
// Runs `sql` on the test server through a connection of its own.
void runOnServer(const QString& connection, const QString& sql)
{
    // The handles below live in an inner block because removeDatabase needs every QSqlDatabase and
    // QSqlQuery of the connection to be gone.
    const QString name = QStringLiteral("limpieza-") + connection;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(env("PUMBREL_TEST_PG_HOST"));
        db.setPort(env("PUMBREL_TEST_PG_PORT", QStringLiteral("5432")).toInt());
        db.setDatabaseName(env("PUMBREL_TEST_PG_DATABASE", QStringLiteral("postgres")));
        db.setUserName(env("PUMBREL_TEST_PG_USER", QStringLiteral("postgres")));
        if (db.open()) {
            QSqlQuery q(db);
            // Hides the notices DROP SCHEMA gives for a missing schema or for the objects it
            // cascades to.
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            q.exec(sql);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

void dropSchema(const QString& schema)
{
    runOnServer(schema, QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(schema));
}

void dropSchemasStartingWith(const QString& prefix)
{
    runOnServer(prefix,
                QStringLiteral("DO $$ DECLARE s TEXT; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                               "WHERE starts_with(nspname, '%1') LOOP "
                               "EXECUTE format('DROP SCHEMA %I CASCADE', s); END LOOP; END $$")
                    .arg(prefix));
}

namespace {
// A program asked to run on PostgreSQL without a server skips every test.
class ServerRequired : public testing::Environment {
public:
    void SetUp() override
    {
        if (postgresRequested() && !serverNamed())
            GTEST_SKIP() << "No hay servidor PostgreSQL de pruebas (PUMBREL_TEST_PG_HOST)";
    }
};
// GoogleTest owns the environment and deletes it; the variable exists so that its initializer does
// the registration.
[[maybe_unused]] testing::Environment* const serverRequired = testing::AddGlobalTestEnvironment(new ServerRequired);
} // namespace

} // namespace testserver
