#pragma once

#include "engine/row_statement.h"

#include <QSqlDatabase>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Backend;

// A row statement through SQLite's C API on the handle of the connection Qt's driver opened (the
// same library, so it runs inside the connection's transactions): each value is bound as its
// kind, each column read as its field's kind straight into the record's value.
class SqliteRowStatement : public RowStatement {
public:
    SqliteRowStatement(sqlite3* handle, const Backend& backend, const QString& sql);
    ~SqliteRowStatement() override;
    SqliteRowStatement(const SqliteRowStatement&) = delete;
    SqliteRowStatement& operator=(const SqliteRowStatement&) = delete;

    void bind(int position, FieldKind kind, const QVariant& value) override;
    void bindId(int position, RowId id) override;
    void exec() override;
    bool next() override;
    RowId idAt(int column) override;
    QVariant valueAt(int column, FieldKind kind) override;
    void readValue(int column, FieldKind kind, QVariant& into) override;
    void finish() override;
    RowId insertedId() override;
    int rowsAffected() override;

    // The connection's SQLite handle, from Qt's driver.
    static sqlite3* handleOf(QSqlDatabase& connection);

private:
    enum class Step { Idle, RowPending, Reading };
    // Steps once: true on a row, false when done; DbError on a failure (the statement is reset).
    bool step();
    void check(int result);
    [[noreturn]] void fail(int result);
    void bindText(int position, const QString& text);
    // The column as Qt's driver would have handed it, for the values the typed reads leave.
    QVariant driverValue(int column, int type);

    sqlite3* m_handle;
    const Backend& m_backend;
    QString m_sql;
    sqlite3_stmt* m_statement = nullptr;
    Step m_step = Step::Idle;
    QVector<QString> m_texts; // the bound texts, alive until they are bound again
};

} // namespace engine
