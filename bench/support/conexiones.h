#pragma once

// The bare sides a benchmark sets beside the engine: SQLite's C API, PostgreSQL's libpq, and Qt's
// SQL drivers (QSQLITE, QPSQL), each on a connection of its own with prepared statements, and
// tuned as the engine tunes its own connection (the same pragmas; the Spanish collations where a
// statement names them). Values go in as the engine stores them (engine::toStorage). Every
// failure throws std::runtime_error with the library's message.

#include "engine/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace engine {
class Database;
}

namespace bench {

// Where the engine's database lies, for a bare connection to it: its SQLite file; its schema on
// the server.
QString ficheroDe(const engine::Database& db);
QString esquemaDe(const engine::Database& db);

// A statement of SQLite's C API, prepared once.
class SentenciaC {
public:
    SentenciaC(sqlite3* db, const QString& sql);
    ~SentenciaC();
    SentenciaC(const SentenciaC&) = delete;
    SentenciaC& operator=(const SentenciaC&) = delete;

    // Binds a stored value (null, text, double, whole number, bytes) at 0-based position i.
    void bind(int i, const QVariant& stored);
    void bindText(int i, const QByteArray& utf8);
    void bindInt(int i, qint64 value);
    // Binds a field value of that kind as the engine stores it, without a QVariant in between.
    void bindCampo(int i, engine::FieldKind kind, const QVariant& value);
    // A row is there (true) or the statement is done (false).
    bool step();
    // Runs a statement that returns no rows, then resets it for the next binding.
    void run();
    void reset();
    sqlite3_stmt* handle() const { return m_stmt; }
    int columns() const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// A connection of SQLite's C API to a database file.
class SqliteC {
public:
    explicit SqliteC(const QString& file);
    ~SqliteC();
    SqliteC(const SqliteC&) = delete;
    SqliteC& operator=(const SqliteC&) = delete;

    void exec(const QString& sql);
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A statement of libpq, prepared once on the server; values go as text.
class PostgresC {
public:
    // A connection to the server the test settings name (see backends.h), working in `schema`.
    explicit PostgresC(const QString& schema);
    ~PostgresC();
    PostgresC(const PostgresC&) = delete;
    PostgresC& operator=(const PostgresC&) = delete;

    void exec(const QString& sql);
    // Prepares `sql` ("$1, $2 ..." placeholders) under `name`.
    void prepare(const std::string& name, const QString& sql, int parameters);
    // Runs the prepared statement with these stored values.
    void run(const std::string& name, const QVariantList& stored);
    // Or binds a field value of that kind as the engine stores it, one by one, then runs.
    void bindCampo(int i, engine::FieldKind kind, const QVariant& value);
    void runBound(const std::string& name, int parameters);
    // Runs the prepared statement with the values bound and keeps its rows until the next query:
    // how many there are.
    int consulta(const std::string& name, int parameters);
    // Reads every column of that row of the last query as the program needs it (text, number,
    // date from libpq's text), as leeFila does on SQLite.
    void leeFila(int fila, const QVector<engine::FieldKind>& tipos) const;

private:
    pg_result* ejecuta(const std::string& name, int parameters);

    pg_conn* m_conn = nullptr;
    pg_result* m_resultado = nullptr;
    std::vector<QByteArray> m_texts;
    std::vector<const char*> m_values;
};

// A connection of Qt's bare SQL driver ("QSQLITE" to a file, "QPSQL" to the test server in a
// schema), removed when this goes.
class ConexionQt {
public:
    static ConexionQt sqlite(const QString& file);
    static ConexionQt postgres(const QString& schema);
    // To the database the engine's `db` is: its SQLite file, or its schema on the server.
    static ConexionQt de(const engine::Database& db);
    ~ConexionQt();
    ConexionQt(ConexionQt&& other) noexcept;
    ConexionQt(const ConexionQt&) = delete;
    ConexionQt& operator=(const ConexionQt&) = delete;

    QSqlDatabase& db() { return m_db; }
    void exec(const QString& sql);
    // One iteration of a bare side: `escribe` in a transaction, then the commit. When it gives back
    // an error text (a statement failed) the transaction is rolled back, the benchmark fails with
    // that text, and false says its loop must stop.
    bool enTransaccion(benchmark::State& state, const std::function<QString()>& escribe);

private:
    explicit ConexionQt(const QString& driver);
    QString m_name;
    QSqlDatabase m_db;
};

// Reads every column of the statement's current row as the program needs it (text, number, date),
// the way a bare reader does: typed accessors, dates straight from their ISO text, no QVariant.
void leeFila(const SentenciaC& q, const QVector<engine::FieldKind>& tipos);
// The same through Qt's driver: a QVariant per column, converted to its kind.
void leeFilaQt(const QSqlQuery& q, const QVector<engine::FieldKind>& tipos);

// The kinds of the fields of a table, in its field order or in the order of `campos`.
QVector<engine::FieldKind> tiposDe(const engine::TableDef& def, const QStringList& campos = {});

// The text a field value of that kind is stored as (UTF-8; dates as ISO text), or none for null and
// for an empty text, which the engine stores as null.
std::optional<QByteArray> textoGuardado(engine::FieldKind kind, const QVariant& value);

// "$1, $2, ..." or "?, ?, ..." for n values.
QString marcas(int n, bool postgres);

} // namespace bench
