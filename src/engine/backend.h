#pragma once

#include "engine/collation.h"
#include "engine/errors.h"
#include "engine/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <memory>

namespace engine {

// What differs between database servers. The cursor, SQL and schema code above it are shared.
class Backend {
public:
    virtual ~Backend() = default;

    // The driver name kept in the alias parameters ("SQLITE").
    virtual QString driverName() const = 0;
    // Opens `db` (already added with the backend's Qt driver) at the location the parameters name.
    virtual void open(QSqlDatabase& db, const QStringList& aliasParams) const = 0;
    virtual QString qtDriver() const = 0;

    // Column type of a field in CREATE TABLE / ALTER TABLE.
    virtual QString columnType(const FieldDef& field) const = 0;
    // " COLLATE ..." for a text column or key part, or "" where the backend has none.
    virtual QString collate(Collation collation) const = 0;
    // The hidden whole-number column that identifies a row.
    virtual QString rowIdColumn() const = 0;

    // Turns a failed statement into the engine's error (key violations get 9729).
    virtual Error translate(const QSqlError& error, const QString& sql) const = 0;

    // Physical database objects of our own names live under a prefix that no table file has.
    static QString systemPrefix() { return QStringLiteral("_"); }
};

std::unique_ptr<Backend> makeBackend(const QString& driverName);

// Quotes an identifier for SQL.
QString quoteName(const QString& name);

// The value of "KEY=" in an alias parameter list (case-insensitive key), or "".
QString aliasParam(const QStringList& params, const QString& key);

} // namespace engine
