/*
 * Chooses the database backend from a driver name and holds the behaviour that backends share
 * unless they override it. The quoting helpers build identifiers and literals for SQL text by
 * doubling the quote character inside them.
 */
#include "engine/backend.h"

#include "engine/database.h"

#include "engine/postgres_backend.h"
#include "engine/row_statement.h"
#include "engine/sqlite_backend.h"

namespace engine {

std::unique_ptr<Backend> makeBackend(const QString& driverName)
{
    // No name at all means SQLite, as do the names STANDARD and PARADOX. A name that matches
    // nothing gives a null pointer, which the caller has to check.
    if (driverName.isEmpty() || driverName.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0 ||
        driverName.compare(QLatin1String("STANDARD"), Qt::CaseInsensitive) == 0 ||
        driverName.compare(QLatin1String("PARADOX"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SqliteBackend>();
    if (driverName.compare(PostgresBackend::kDriverName, Qt::CaseInsensitive) == 0)
        return std::make_unique<PostgresBackend>();
    return nullptr;
}

QString quoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quoteText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString aliasParam(const QStringList& params, const QString& key)
{
    // The "=" is part of the prefix, so the key "USER" does not match a line "USERNAME=x". The
    // first matching line wins.
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : params)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

QString Backend::columnName(const QString& field) const { return quoteName(field); }

void Backend::beginTransaction(Database& db) const
{
    if (!db.connection().transaction())
        throw DbError(translate(db.connection().lastError(), QStringLiteral("BEGIN")));
}

QString Backend::numberAsText(const QString& column) const
{
    // The 1e15 bound keeps the integer cast to whole numbers that a double holds exactly. A null
    // fails the test and stays null through the ELSE branch.
    return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) AND ABS(%1) < 1e15 THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
                          "ELSE CAST(%1 AS TEXT) END")
        .arg(column);
}

std::unique_ptr<RowStatement> Backend::prepareRowStatement(Database& db, const QString& sql) const
{
    return std::make_unique<DriverRowStatement>(db, sql);
}

} // namespace engine
