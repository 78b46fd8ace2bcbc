#pragma once

#include "engine/cursor.h"

#include <QVariantMap>

namespace engine {

class Database;

// Local SQL over a database's tables. Parameters are named (":name") and always bound; table
// names may carry their file extension ("alumnos.db"). A SELECT's result is a read-only cursor.
class Query : public Cursor {
public:
    explicit Query(Database& database);
    explicit Query(const QString& alias);
    ~Query() override;

    void setSql(const QString& sql) { m_sql = sql; }
    const QString& sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }
    void clearParams() { m_params.clear(); }

    // Runs a SELECT and opens its result.
    void open();
    // Runs any other statement; the number of rows it changed.
    int execSql();
    void close() override;

protected:
    std::vector<RowId> loadView() override;
    void loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out) override;

private:
    Database& database();
    QString preparedSql() const;
    QVariantMap boundParams(const QString& sql) const;

    Database* m_database = nullptr;
    QString m_alias;
    QString m_sql;
    QVariantMap m_params;
    std::vector<Record> m_rows;
};

// "SELECT * FROM alumnos.db" -> SELECT * FROM "alumnos": table file names become table names,
// outside quoted texts.
QString rewriteTableNames(const QString& sql);

} // namespace engine
