#pragma once

#include "engine/cursor.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

class QSqlQuery;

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
    // Result columns named as fields of this table (names compared without case) take those
    // fields' definitions: their kind (dates are dates, not the texts they are stored as), size
    // and spelling. Other columns keep the kind the database reports.
    void takeFieldsFrom(const QString& table)
    {
        if (!m_fieldSources.contains(table, Qt::CaseInsensitive))
            m_fieldSources << table;
    }

    // Declared before open: fields that are not read from the database, filled for each row by
    // onCalcFields once its stored columns are read (as a table's calculated fields).
    void addCalculatedField(const QString& name, FieldKind kind, int size = 0);
    CalcFieldsEvent onCalcFields;

    // Runs a SELECT and opens its result.
    void open();
    // Runs any other statement; the number of rows it changed.
    int execSql();
    // Runs any one statement as the user typed it: when it has result columns (SELECT, WITH,
    // VALUES, ... RETURNING) its result opens, and true is returned; a statement that may have
    // written lets every other cursor of the database read again. `readOnly`: whether it writes
    // nothing, as compiled (inspectStatement); unknown, only a SELECT or WITH is taken to read.
    bool run(std::optional<bool> readOnly = std::nullopt);
    void close() override;

protected:
    std::vector<RowId> loadView() override;
    void loadRows(const std::vector<RowId>& ids, QHash<RowId, Record>& out) override;
    void completeRecord(Record& record) override;

private:
    Database& database();
    QString preparedSql() const;
    // The definitions of the tables it takes fields from.
    std::vector<TableDef> fieldSources();
    QVariantMap boundParams(const QString& sql) const;
    // Reads the rows of a statement that ran and opens them as the result.
    void takeResult(Database& db, QSqlQuery& q);

    Database* m_database = nullptr;
    QString m_alias;
    QString m_sql;
    QVariantMap m_params;
    QStringList m_fieldSources;
    QVector<FieldDef> m_calculated;
    std::vector<Record> m_rows;
};

// "SELECT * FROM alumnos.db" -> SELECT * FROM "alumnos": table file names become table names,
// outside quoted texts.
QString rewriteTableNames(const QString& sql);

} // namespace engine
