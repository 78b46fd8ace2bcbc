#include "engine/sqlite_backend.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

namespace engine {

std::unique_ptr<Backend> makeBackend(const QString& driverName)
{
    if (driverName.isEmpty() || driverName.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0 ||
        driverName.compare(QLatin1String("STANDARD"), Qt::CaseInsensitive) == 0 ||
        driverName.compare(QLatin1String("PARADOX"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SqliteBackend>();
    return nullptr;
}

QString quoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString aliasParam(const QStringList& params, const QString& key)
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : params)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

void SqliteBackend::open(QSqlDatabase& db, const QStringList& aliasParams) const
{
    const QString folder = aliasParam(aliasParams, QStringLiteral("PATH"));
    if (folder.isEmpty())
        throw DbError(ErrorCode::UnknownAlias, QStringLiteral("El alias no tiene carpeta (PATH)"));
    if (!QDir().mkpath(folder))
        throw DbError(ErrorCode::General, QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    db.setDatabaseName(QDir(folder).filePath(databaseFileName()));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw DbError(translate(db.lastError(), {}));

    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    if (!registerSqliteCollations(handle))
        throw DbError(ErrorCode::General, QStringLiteral("No se puede registrar el orden alfabético español"));

    QSqlQuery q(db);
    // Temporary storage in memory: above all the journal of each savepoint (nested transactions),
    // which would otherwise be written to a temporary file for every savepoint of a long run.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=OFF",
                               "PRAGMA cache_size=-20000", "PRAGMA temp_store=MEMORY"}) {
        if (!q.exec(QString::fromLatin1(pragma)))
            throw DbError(translate(q.lastError(), QString::fromLatin1(pragma)));
    }
}

QString SqliteBackend::columnType(const FieldDef& field) const
{
    switch (field.kind) {
    case FieldKind::Alpha:
        return QStringLiteral("VARCHAR(%1)").arg(field.size) + collate(Collation::Exact);
    case FieldKind::Memo:
        return QStringLiteral("TEXT") + collate(Collation::Exact);
    case FieldKind::Number:
    case FieldKind::Money:
        return QStringLiteral("DOUBLE");
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return QStringLiteral("INTEGER");
    case FieldKind::Logical:
        return QStringLiteral("BOOLEAN");
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp:
        return QStringLiteral("TEXT");
    case FieldKind::Blob:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QString SqliteBackend::collate(Collation collation) const
{
    return QStringLiteral(" COLLATE ") + QLatin1String(collationSqlName(collation));
}

Error SqliteBackend::translate(const QSqlError& error, const QString& sql) const
{
    Error e;
    e.sql = sql;
    const int native = error.nativeErrorCode().toInt();
    const int primary = native & 0xFF;
    if (native == SQLITE_CONSTRAINT_PRIMARYKEY || native == SQLITE_CONSTRAINT_UNIQUE ||
        (primary == SQLITE_CONSTRAINT && error.databaseText().contains(QLatin1String("UNIQUE")))) {
        e.codes = {static_cast<int>(ErrorCode::KeyViolation), native};
        e.message = QStringLiteral("Infracción de clave: la clave ya existe");
        return e;
    }
    e.codes = {static_cast<int>(ErrorCode::General), native};
    e.message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return e;
}

} // namespace engine
