/*
 * Opens bare connections to the databases the engine uses, through SQLite's C API, libpq and Qt's
 * SQL driver, and runs prepared statements on them for the benchmarks to time. Values go in either
 * as already stored, typed by their QVariant, or as field values converted by field kind; both C
 * sides share textoGuardado for the kinds kept as text. Rows come back through one reader per
 * library, which builds a value from each non-null column and hands it to DoNotOptimize so that
 * the work is not removed. Parameters and columns count from 0 here, and a database error is
 * thrown as std::runtime_error, except inside enTransaccion's callback, which returns it as text.
 */
#include "support/conexiones.h"

#include "backends.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/sqlite_backend.h"
#include "engine/collation.h"
#include "engine/values.h"

#include <QAtomicInt>
#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

[[noreturn]] void falla(const QString& what, const QString& why)
{
    throw std::runtime_error((what + QStringLiteral(": ") + why).toStdString());
}

// The message belongs to the latest failed call on the connection, so this must run before another
// call on it.
[[noreturn]] void fallaSqlite(sqlite3* db, const QString& what) { falla(what, QString::fromUtf8(sqlite3_errmsg(db))); }

// The engine's own connection settings (engine/sqlite_backend.cpp), so that both sides pay the same
// journal and sync costs.
const char* const kPragmas[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=OFF",
                                "PRAGMA cache_size=-20000", "PRAGMA temp_store=MEMORY"};

// Qt keeps connections in a register for the whole process, and adding a name twice replaces the
// first. One counter serves both kinds: bench-sqlite-0 may be followed by bench-pg-1.
QString nombreConexion(const char* kind)
{
    static QAtomicInt serie;
    return QStringLiteral("bench-%1-%2").arg(QString::fromLatin1(kind)).arg(serie.fetchAndAddRelaxed(1));
}

} // namespace

QString ficheroDe(const engine::Database& db) { return engine::SqliteBackend::databaseFile(db.params()); }

QString esquemaDe(const engine::Database& db) { return engine::aliasParam(db.params(), QStringLiteral("SCHEMA")); }

// ---------------------------------------------------------------------------------------------

SentenciaC::SentenciaC(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    // PERSISTENT tells SQLite that the statement will be kept and run many times. With no tail
    // pointer, whatever follows the first statement in the text is ignored.
    if (sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                           nullptr) != SQLITE_OK)
        fallaSqlite(db, sql);
}

SentenciaC::~SentenciaC() { sqlite3_finalize(m_stmt); }

// Binds a value in the form the database holds it, choosing the SQLite type from the QVariant's
// own type. SQLite numbers parameters from 1, hence i + 1: bind(0, v) fills the first mark.
void SentenciaC::bind(int i, const QVariant& stored)
{
    int rc = SQLITE_OK;
    if (stored.isNull()) {
        rc = sqlite3_bind_null(m_stmt, i + 1);
    } else {
        switch (stored.typeId()) {
        case QMetaType::QString:
            bindText(i, stored.toString().toUtf8());
            return;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, i + 1, stored.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, i + 1, stored.toLongLong());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = stored.toByteArray();
            // TRANSIENT makes SQLite copy the bytes during the call; the local array is gone
            // before the statement runs.
            rc = sqlite3_bind_blob(m_stmt, i + 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // Types that are not a stored form stop the run instead of being converted silently: a
            // QDate ends here, since dates are stored as text.
            falla(QStringLiteral("bind"), QStringLiteral("tipo de valor sin traducción: %1").arg(stored.typeName()));
        }
    }
    if (rc != SQLITE_OK)
        fallaSqlite(m_db, QStringLiteral("bind"));
}

// Binds a field's value by converting it according to the field's kind, where bind() trusts the
// type it is given. A Logical becomes 0 or 1, a Date its ISO text, and an empty Alpha NULL.
void SentenciaC::bindCampo(int i, engine::FieldKind kind, const QVariant& value)
{
    if (value.isNull()) {
        bind(i, {});
        return;
    }
    int rc = SQLITE_OK;
    switch (kind) {
    case engine::FieldKind::Number:
    case engine::FieldKind::Money:
        rc = sqlite3_bind_double(m_stmt, i + 1, value.toDouble());
        break;
    case engine::FieldKind::Short:
    case engine::FieldKind::LongInt:
    case engine::FieldKind::AutoInc:
    case engine::FieldKind::Logical:
        rc = sqlite3_bind_int64(m_stmt, i + 1, value.toLongLong());
        break;
    default:
        if (const std::optional<QByteArray> text = textoGuardado(kind, value))
            bindText(i, *text);
        else
            rc = sqlite3_bind_null(m_stmt, i + 1);
    }
    if (rc != SQLITE_OK)
        fallaSqlite(m_db, QStringLiteral("bind"));
}

// The copy made by TRANSIENT matters here: bind() passes a temporary that dies as soon as this
// returns.
void SentenciaC::bindText(int i, const QByteArray& utf8)
{
    if (sqlite3_bind_text(m_stmt, i + 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fallaSqlite(m_db, QStringLiteral("bind"));
}

void SentenciaC::bindInt(int i, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, i + 1, value) != SQLITE_OK)
        fallaSqlite(m_db, QStringLiteral("bind"));
}

// Returns true while there is a row to read and false once the statement has finished; another
// result throws, with the statement's SQL as the label.
bool SentenciaC::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fallaSqlite(m_db, QString::fromUtf8(sqlite3_sql(m_stmt)));
    return false;
}

// For statements whose rows are not wanted: one step completes a write. The reset is needed
// because SQLite refuses new bindings on a statement that has been stepped and not reset.
void SentenciaC::run()
{
    step();
    reset();
}

// Resetting keeps the bound values, so a parameter that is not bound again repeats its last one.
void SentenciaC::reset() { sqlite3_reset(m_stmt); }

int SentenciaC::columns() const { return sqlite3_column_count(m_stmt); }

// ---------------------------------------------------------------------------------------------

SqliteC::SqliteC(const QString& file)
{
    // Without the CREATE flag a wrong path is an error, not a new empty database.
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fallaSqlite(m_db, file);
    sqlite3_busy_timeout(m_db, 10000);
    // Collations belong to a connection, not to the file: a statement that needs one not
    // registered here would fail.
    if (!engine::registerSqliteCollations(m_db))
        falla(file, QStringLiteral("no se registra el orden español"));
    for (const char* pragma : kPragmas)
        exec(QString::fromLatin1(pragma));
}

// close_v2 puts off the real closing until the last statement is finalized, so a SentenciaC may
// outlive its connection object.
SqliteC::~SqliteC() { sqlite3_close_v2(m_db); }

void SqliteC::exec(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error);
        sqlite3_free(error);
        falla(sql, why);
    }
}

// ---------------------------------------------------------------------------------------------

PostgresC::PostgresC(const QString& schema)
{
    // Kept in named variables because the values array points into them until the connection is
    // made.
    const QByteArray host = serverSetting("PUMBREL_TEST_PG_HOST", "").toUtf8(),
                     port = serverSetting("PUMBREL_TEST_PG_PORT", "5432").toUtf8(),
                     database = serverSetting("PUMBREL_TEST_PG_DATABASE", "postgres").toUtf8(),
                     user = serverSetting("PUMBREL_TEST_PG_USER", "postgres").toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", nullptr};
    const char* values[] = {host.constData(), port.constData(), database.constData(), user.constData(), nullptr};
    m_conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(m_conn) != CONNECTION_OK)
        falla(QStringLiteral("libpq"), QString::fromUtf8(PQerrorMessage(m_conn)));
    exec(QStringLiteral("SET client_min_messages = warning"));
    // Statements name tables without a schema; this makes them resolve to the given one.
    exec(QStringLiteral("SET search_path TO %1").arg(engine::quoteName(schema)));
}

PostgresC::~PostgresC()
{
    PQclear(m_resultado);
    PQfinish(m_conn);
}

void PostgresC::exec(const QString& sql)
{
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    // The status and the message live in the result, so both are taken out before PQclear frees
    // it.
    const ExecStatusType status = PQresultStatus(r);
    const QString why = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        falla(sql, why);
}

// No parameter types are given, so the server infers them from the statement; that lets run() send
// plain text for each column. A name can be prepared once per connection.
void PostgresC::prepare(const std::string& name, const QString& sql, int parameters)
{
    PGresult* r = PQprepare(m_conn, name.c_str(), sql.toUtf8().constData(), parameters, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString why = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (!ok)
        falla(sql, why);
}

// Sends stored values as text. m_values holds pointers into m_texts, with a null pointer for NULL,
// so m_texts must stay untouched until the statement has run.
void PostgresC::run(const std::string& name, const QVariantList& stored)
{
    m_texts.resize(static_cast<size_t>(stored.size()));
    m_values.resize(static_cast<size_t>(stored.size()));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QVariant& v = stored[i];
        const auto k = static_cast<size_t>(i);
        if (v.isNull()) {
            m_values[k] = nullptr;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
            // 17 significant digits bring back exactly the same double: 0.1 goes out as
            // 0.10000000000000001.
            m_texts[k] = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            m_texts[k] = QByteArray::number(v.toLongLong());
            break;
        default:
            m_texts[k] = v.toString().toUtf8();
        }
        m_values[k] = m_texts[k].constData();
    }
    runBound(name, static_cast<int>(stored.size()));
}

// Fills one parameter for a later runBound or consulta, with the same conversions as
// SentenciaC::bindCampo. A slot keeps its value until it is bound again.
void PostgresC::bindCampo(int i, engine::FieldKind kind, const QVariant& value)
{
    const auto k = static_cast<size_t>(i);
    if (m_texts.size() <= k) {
        // Growing moves the QByteArrays but not the bytes they own, so the pointers of parameters
        // already bound stay good.
        m_texts.resize(k + 1);
        m_values.resize(k + 1);
    }
    std::optional<QByteArray> text;
    if (!value.isNull()) {
        switch (kind) {
        case engine::FieldKind::Number:
        case engine::FieldKind::Money:
            text = QByteArray::number(value.toDouble(), 'g', 17);
            break;
        case engine::FieldKind::Short:
        case engine::FieldKind::LongInt:
        case engine::FieldKind::AutoInc:
        case engine::FieldKind::Logical:
            text = QByteArray::number(value.toLongLong());
            break;
        default:
            text = textoGuardado(kind, value);
        }
    }
    if (text) {
        // Moved into the member before its address is taken; the local text ends with this call.
        m_texts[k] = std::move(*text);
        m_values[k] = m_texts[k].constData();
    } else {
        m_values[k] = nullptr;
    }
}

// Runs a prepared statement on the first values of m_values. Lengths and formats are left null and
// the result format is 0, so everything travels as text. The caller owns the result and must clear
// it; on failure it is cleared here.
PGresult* PostgresC::ejecuta(const std::string& name, int parameters)
{
    PGresult* r = PQexecPrepared(m_conn, name.c_str(), parameters, m_values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
        return r;
    const QString why = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    falla(QString::fromStdString(name), why);
}

void PostgresC::runBound(const std::string& name, int parameters) { PQclear(ejecuta(name, parameters)); }

// Runs a query and keeps its result for leeFila, replacing the previous one. Returns the number of
// rows.
int PostgresC::consulta(const std::string& name, int parameters)
{
    PQclear(m_resultado);
    // ejecuta may throw; a pointer left to the cleared result would be cleared again by the
    // destructor.
    m_resultado = nullptr;
    m_resultado = ejecuta(name, parameters);
    return PQntuples(m_resultado);
}

// ---------------------------------------------------------------------------------------------

ConexionQt::ConexionQt(const QString& driver) : m_name(nombreConexion(driver == QLatin1String("QSQLITE") ? "sqlite" : "pg"))
{
    m_db = QSqlDatabase::addDatabase(driver, m_name);
}

// The emptied name marks the source as no longer the owner; otherwise its destructor would remove
// the connection this object has taken over.
ConexionQt::ConexionQt(ConexionQt&& other) noexcept : m_name(std::move(other.m_name)), m_db(std::move(other.m_db))
{
    other.m_name.clear();
}

ConexionQt::~ConexionQt()
{
    if (m_name.isEmpty())
        return;
    m_db.close();
    // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member is
    // replaced by an empty one first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

ConexionQt ConexionQt::sqlite(const QString& file)
{
    ConexionQt c(QStringLiteral("QSQLITE"));
    c.m_db.setDatabaseName(file);
    c.m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!c.m_db.open())
        falla(file, c.m_db.lastError().text());
    // The driver's handle is a QVariant holding a sqlite3 pointer, so its data is the address of
    // that pointer. It exists once the connection is open, hence the order.
    sqlite3* handle = *static_cast<sqlite3* const*>(c.m_db.driver()->handle().constData());
    if (!engine::registerSqliteCollations(handle))
        falla(file, QStringLiteral("no se registra el orden español"));
    for (const char* pragma : kPragmas)
        c.exec(QString::fromLatin1(pragma));
    return c;
}

ConexionQt ConexionQt::de(const engine::Database& db)
{
    // Follows the engine's own driver, so the bare side works on the same file or schema.
    return db.backend().qtDriver() == QLatin1String("QSQLITE") ? sqlite(ficheroDe(db)) : postgres(esquemaDe(db));
}

// Runs escribe between BEGIN and COMMIT; it returns an error text, or an empty one on success. An
// error rolls back, marks the benchmark as failed and returns false, and the caller must then
// leave its loop. A failed BEGIN or COMMIT throws instead.
bool ConexionQt::enTransaccion(benchmark::State& state, const std::function<QString()>& escribe)
{
    if (!m_db.transaction())
        falla(QStringLiteral("BEGIN"), m_db.lastError().text());
    if (const QString error = escribe(); !error.isEmpty()) {
        m_db.rollback();
        state.SkipWithError(error.toStdString().c_str());
        return false;
    }
    if (!m_db.commit())
        falla(QStringLiteral("COMMIT"), m_db.lastError().text());
    return true;
}

ConexionQt ConexionQt::postgres(const QString& schema)
{
    ConexionQt c(QStringLiteral("QPSQL"));
    c.m_db.setHostName(serverSetting("PUMBREL_TEST_PG_HOST", ""));
    c.m_db.setPort(serverSetting("PUMBREL_TEST_PG_PORT", "5432").toInt());
    c.m_db.setDatabaseName(serverSetting("PUMBREL_TEST_PG_DATABASE", "postgres"));
    c.m_db.setUserName(serverSetting("PUMBREL_TEST_PG_USER", "postgres"));
    if (!c.m_db.open())
        falla(QStringLiteral("QPSQL"), c.m_db.lastError().text());
    c.exec(QStringLiteral("SET client_min_messages = warning"));
    c.exec(QStringLiteral("SET search_path TO %1").arg(engine::quoteName(schema)));
    return c;
}

void ConexionQt::exec(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        falla(sql, q.lastError().text());
}

namespace {

// "yyyy-MM-dd" read straight from the stored bytes.
QDate fechaIso(const unsigned char* t, int n)
{
    // Another length gives an invalid date. For 2024-03-20 the digits are read at 0, 5 and 8,
    // giving 2024, 3 and 20; the separators are skipped unread.
    if (n != 10)
        return {};
    const auto num = [t](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

} // namespace

// Reads the current row, so step() must have returned true. SQLite types each value separately, so
// the stored type picks the reader; the field's kind serves to tell dates from other text. tipos
// must follow the order of the selected columns.
void leeFila(const SentenciaC& q, const QVector<engine::FieldKind>& tipos)
{
    sqlite3_stmt* s = q.handle();
    for (int k = 0; k < tipos.size(); ++k) {
        switch (sqlite3_column_type(s, k)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(s, k));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(s, k));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(s, k)), sqlite3_column_bytes(s, k)));
            break;
        default: {
            const unsigned char* text = sqlite3_column_text(s, k);
            // Asked for after the text, so that it is the length of the UTF-8 form.
            const int n = sqlite3_column_bytes(s, k);
            if (tipos[k] == engine::FieldKind::Date)
                benchmark::DoNotOptimize(fechaIso(text, n));
            else
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(text), n));
        }
        }
    }
}

// Reads one row, counted from 0, of the result consulta kept. All values arrive as text, so the
// field's kind decides how each is parsed.
void PostgresC::leeFila(int fila, const QVector<engine::FieldKind>& tipos) const
{
    for (int k = 0; k < tipos.size(); ++k) {
        if (PQgetisnull(m_resultado, fila, k))
            continue;
        const char* text = PQgetvalue(m_resultado, fila, k);
        const int n = PQgetlength(m_resultado, fila, k);
        switch (tipos[k]) {
        case engine::FieldKind::Alpha:
        case engine::FieldKind::Memo:
            benchmark::DoNotOptimize(QString::fromUtf8(text, n));
            break;
        case engine::FieldKind::Date:
            benchmark::DoNotOptimize(fechaIso(reinterpret_cast<const unsigned char*>(text), n));
            break;
        case engine::FieldKind::Blob:
            // PostgreSQL writes bytea as \x and two hex digits per byte: \x4f4b loses its first
            // two characters and becomes the two bytes of OK.
            benchmark::DoNotOptimize(QByteArray::fromHex(QByteArray(text, n).mid(2)));
            break;
        case engine::FieldKind::Short:
        case engine::FieldKind::LongInt:
        case engine::FieldKind::AutoInc:
            benchmark::DoNotOptimize(std::strtoll(text, nullptr, 10));
            break;
        default:
            benchmark::DoNotOptimize(std::strtod(text, nullptr));
        }
    }
}

void leeFilaQt(const QSqlQuery& q, const QVector<engine::FieldKind>& tipos)
{
    for (int k = 0; k < tipos.size(); ++k) {
        const QVariant v = q.value(k);
        if (v.isNull())
            continue;
        switch (tipos[k]) {
        case engine::FieldKind::Alpha:
        case engine::FieldKind::Memo:
            benchmark::DoNotOptimize(v.toString());
            break;
        case engine::FieldKind::Date:
            // Going through text serves both a driver that returns the date as a string and one
            // that returns a QDate.
            benchmark::DoNotOptimize(QDate::fromString(v.toString(), Qt::ISODate));
            break;
        case engine::FieldKind::Blob:
            benchmark::DoNotOptimize(v.toByteArray());
            break;
        default:
            benchmark::DoNotOptimize(v.toDouble());
        }
    }
}

// Gives the kinds in the order of campos, or those of the whole table when campos is empty; the
// row readers match them to columns by position. Each name must be a field of def, as its index is
// used directly.
QVector<engine::FieldKind> tiposDe(const engine::TableDef& def, const QStringList& campos)
{
    QVector<engine::FieldKind> tipos;
    if (campos.isEmpty()) {
        for (const engine::FieldDef& f : def.fields)
            tipos << f.kind;
    } else {
        for (const QString& campo : campos)
            tipos << def.fields[def.fieldIndex(campo)].kind;
    }
    return tipos;
}

// Gives the text a field value is stored as, or nothing when NULL should be stored, which covers
// null values and empty strings.
std::optional<QByteArray> textoGuardado(engine::FieldKind kind, const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (kind) {
    case engine::FieldKind::Date:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case engine::FieldKind::Time:
    case engine::FieldKind::Timestamp:
        // Uses the engine's own conversion, so times have the same text on both sides.
        return engine::toStorage(kind, value).toString().toUtf8();
    case engine::FieldKind::Blob:
        return value.toByteArray();
    default: {
        const QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        return text.toUtf8();
    }
    }
}

// PostgreSQL numbers its marks, SQLite and Qt do not: for 3 this gives $1, $2, $3 or ?, ?, ?.
QString marcas(int n, bool postgres)
{
    QStringList m;
    for (int i = 1; i <= n; ++i)
        m << (postgres ? QStringLiteral("$%1").arg(i) : QStringLiteral("?"));
    return m.join(QStringLiteral(", "));
}

} // namespace bench
