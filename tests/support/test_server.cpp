#include "test_server.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace testserver {

namespace {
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

void dropSchema(const QString& schema)
{
    const QString name = QStringLiteral("limpieza-") + schema;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(env("PUMBREL_TEST_PG_HOST"));
        db.setPort(env("PUMBREL_TEST_PG_PORT", QStringLiteral("5432")).toInt());
        db.setDatabaseName(env("PUMBREL_TEST_PG_DATABASE", QStringLiteral("postgres")));
        db.setUserName(env("PUMBREL_TEST_PG_USER", QStringLiteral("postgres")));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            q.exec(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(schema));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace testserver
