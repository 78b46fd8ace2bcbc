#pragma once

#include "engine/cursor.h"
#include "engine/schema.h"

#include <QSqlQuery>

namespace engine {

class Database;

// A statement that the engine runs over and over (reading rows by id, writing one row), prepared
// once and then run with each value bound as its field's kind and each column read as one: no
// statement text is built or looked up per row. Where the backend can (SQLite), values go between
// the database and the record without passing through a driver's own QVariants.
class RowStatement {
public:
    virtual ~RowStatement() = default;

    // Positions count from 0. A value is in its in-memory form (values.h); an empty text is null.
    virtual void bind(int position, FieldKind kind, const QVariant& value) = 0;
    virtual void bindId(int position, RowId id) = 0;
    // Runs the statement; DbError when the database refuses. A reading statement is then read
    // with next() and the columns, and released with finish() (Reading does both).
    virtual void exec() = 0;
    virtual bool next() = 0;
    virtual RowId idAt(int column) = 0;
    // The column as the value of a field of that kind (values.h fromStorage).
    virtual QVariant valueAt(int column, FieldKind kind) = 0;
    // The same, into `into`: a row read straight into its record.
    virtual void readValue(int column, FieldKind kind, QVariant& into) { into = valueAt(column, kind); }
    virtual void finish() = 0;
    // After an INSERT whose text ends with the backend's returningRowId(): the new row's id.
    virtual RowId insertedId() = 0;
    // After an UPDATE or a DELETE: how many rows it changed.
    virtual int rowsAffected() = 0;

    // Releases a reading statement however its reading ends.
    class Reading {
    public:
        explicit Reading(RowStatement& statement) : m_statement(statement) { m_statement.exec(); }
        ~Reading() { m_statement.finish(); }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        RowStatement& m_statement;
    };
};

// Through Qt's driver: the form every backend can run.
class DriverRowStatement : public RowStatement {
public:
    DriverRowStatement(Database& db, const QString& sql);

    void bind(int position, FieldKind kind, const QVariant& value) override;
    void bindId(int position, RowId id) override;
    void exec() override;
    bool next() override { return m_query.next(); }
    RowId idAt(int column) override { return m_query.value(column).toLongLong(); }
    QVariant valueAt(int column, FieldKind kind) override;
    void finish() override { m_query.finish(); }
    RowId insertedId() override;
    int rowsAffected() override { return m_query.numRowsAffected(); }

private:
    Database& m_db;
    QString m_sql;
    QSqlQuery m_query;
    bool m_returnsId;
};

} // namespace engine
