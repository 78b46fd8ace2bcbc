/*
 * Runs one prepared SQLite statement through the C API, from the binds through exec(), next() and
 * the column reads to finish(). exec() already takes the first step, so m_step remembers whether a
 * row is waiting, being read or absent. SQLite refuses to bind on a statement in mid-run, so
 * finish(), or a next() that returned false, comes before new values. Positions and columns count
 * from 0 here, while SQLite numbers its parameters from 1.
 */
#include "engine/sqlite_row_statement.h"

#include "engine/backend.h"
#include "engine/values.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace engine {

sqlite3* SqliteRowStatement::handleOf(QSqlDatabase& connection)
{
    // Qt's variant holds the sqlite3 pointer itself, so constData() points to that pointer. The
    // cast is unchecked: the connection must be open and use the QSQLITE driver.
    return *static_cast<sqlite3* const*>(connection.driver()->handle().constData());
}

SqliteRowStatement::SqliteRowStatement(sqlite3* handle, const Backend& backend, const QString& sql)
    : m_handle(handle), m_backend(backend), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    const int result = sqlite3_prepare_v3(m_handle, text.constData(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    // A throw here skips the destructor, but a failed prepare leaves m_statement null, so there is
    // nothing to finalize.
    if (result != SQLITE_OK)
        fail(result);
    m_texts.resize(sqlite3_bind_parameter_count(m_statement));
}

// Members are destroyed after this body, so the texts SQLite points to outlive the statement.
SqliteRowStatement::~SqliteRowStatement() { sqlite3_finalize(m_statement); }

void SqliteRowStatement::fail(int result)
{
    // The error as Qt's driver reports one (extended result codes are on), so that the backend
    // turns it into the engine's error the same way.
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(m_handle)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(m_handle)));
    Q_UNUSED(result);
    // Text and code were taken from the handle above, before this call can replace them. The
    // statement is null when the constructor's prepare failed.
    if (m_statement)
        sqlite3_reset(m_statement);
    m_step = Step::Idle;
    throw DbError(m_backend.translate(error, m_sql));
}

void SqliteRowStatement::check(int result)
{
    if (result != SQLITE_OK)
        fail(result);
}

void SqliteRowStatement::bindText(int position, const QString& text)
{
    // An empty text is stored as NULL, so the database does not tell the two apart.
    if (text.isEmpty()) {
        check(sqlite3_bind_null(m_statement, position + 1));
        return;
    }
    // SQLITE_STATIC makes SQLite keep the pointer without copying. The QString stored here shares
    // the caller's buffer and keeps it alive until the next bind at this position. The length is
    // in bytes: 5 UTF-16 units are 10.
    m_texts[position] = text;
    check(sqlite3_bind_text16(m_statement, position + 1, text.constData(),
                              static_cast<int>(text.size() * sizeof(QChar)), SQLITE_STATIC));
}

void SqliteRowStatement::bind(int position, FieldKind kind, const QVariant& value)
{
    const int at = position + 1;
    if (value.isNull()) {
        check(sqlite3_bind_null(m_statement, at));
        return;
    }
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        bindText(position, value.typeId() == QMetaType::QString ? *static_cast<const QString*>(value.constData())
                                                               : value.toString());
        return;
    case FieldKind::Number:
    case FieldKind::Money:
        check(sqlite3_bind_double(m_statement, at, value.toDouble()));
        return;
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        check(sqlite3_bind_int64(m_statement, at, value.toLongLong()));
        return;
    case FieldKind::Logical:
        check(sqlite3_bind_int(m_statement, at, value.toBool() ? 1 : 0));
        return;
    case FieldKind::Date: {
        char iso[10];
        // The buffer is local, so SQLITE_TRANSIENT has SQLite copy it. A date that does not fit
        // the ten characters goes on to toStorage() at the end.
        if (isoTextOfDate(value.toDate(), iso)) {
            check(sqlite3_bind_text(m_statement, at, iso, 10, SQLITE_TRANSIENT));
            return;
        }
        break;
    }
    case FieldKind::Blob: {
        const QByteArray bytes = value.toByteArray();
        check(sqlite3_bind_blob(m_statement, at, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return;
    }
    case FieldKind::Time:
    case FieldKind::Timestamp:
        break;
    }
    bindText(position, toStorage(kind, value).toString());
}

void SqliteRowStatement::bindId(int position, RowId id) { check(sqlite3_bind_int64(m_statement, position + 1, id)); }

bool SqliteRowStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(result);
    // Resetting at once ends the statement's hold on the database and lets it be bound again.
    sqlite3_reset(m_statement);
    m_step = Step::Idle;
    return false;
}

void SqliteRowStatement::exec()
{
    // A reset keeps the bound values, so the statement can run again with only some of them
    // changed.
    if (m_step != Step::Idle)
        sqlite3_reset(m_statement);
    m_step = Step::Idle;
    if (step())
        m_step = Step::RowPending;
}

// With two rows, exec() leaves RowPending; the first call hands that row out without stepping, the
// second steps to the other row, and the third finds the end, returns false and leaves Idle, where
// further calls stay false.
bool SqliteRowStatement::next()
{
    switch (m_step) {
    case Step::Idle:
        return false;
    case Step::RowPending:
        m_step = Step::Reading;
        return true;
    case Step::Reading:
        return step();
    }
    return false;
}

RowId SqliteRowStatement::idAt(int column) { return sqlite3_column_int64(m_statement, column); }

QVariant SqliteRowStatement::driverValue(int column, int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return static_cast<qlonglong>(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_column_blob(m_statement, column);
        return QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, column));
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    }
    default:
        return {};
    }
}

QVariant SqliteRowStatement::valueAt(int column, FieldKind kind)
{
    QVariant value;
    readValue(column, kind, value);
    return value;
}

// SQLite columns can hold a value of another type than declared, so each direct read first checks
// the stored type. What does not match, such as a text in a number field or an invalid date, goes
// through driverValue() and fromStorage(). NULL gives an invalid QVariant for every kind.
void SqliteRowStatement::readValue(int column, FieldKind kind, QVariant& into)
{
    const int type = sqlite3_column_type(m_statement, column);
    if (type == SQLITE_NULL) {
        into = QVariant();
        return;
    }
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        if (type == SQLITE_TEXT) {
            into = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                                     sqlite3_column_bytes(m_statement, column));
            return;
        }
        break;
    case FieldKind::Number:
    case FieldKind::Money:
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            into = sqlite3_column_double(m_statement, column);
            return;
        }
        break;
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        if (type == SQLITE_INTEGER) {
            into = static_cast<qlonglong>(sqlite3_column_int64(m_statement, column));
            return;
        }
        break;
    case FieldKind::Logical:
        if (type == SQLITE_INTEGER) {
            into = sqlite3_column_int64(m_statement, column) != 0;
            return;
        }
        break;
    case FieldKind::Date:
        if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
            const QDate date = dateFromIsoText(text, sqlite3_column_bytes(m_statement, column));
            if (date.isValid()) {
                into = date;
                return;
            }
        }
        break;
    case FieldKind::Blob:
        if (type == SQLITE_BLOB) {
            into = driverValue(column, type);
            return;
        }
        break;
    case FieldKind::Time:
    case FieldKind::Timestamp:
        break;
    }
    into = fromStorage(kind, driverValue(column, type));
}

void SqliteRowStatement::finish()
{
    if (m_step != Step::Idle)
        sqlite3_reset(m_statement);
    m_step = Step::Idle;
}

RowId SqliteRowStatement::insertedId()
{
    // The id belongs to the connection, not to this statement: another insert on the same handle
    // replaces it, so ask right after exec().
    finish();
    return sqlite3_last_insert_rowid(m_handle);
}

int SqliteRowStatement::rowsAffected()
{
    // SQLite settles the count when the statement ends, so a pending RETURNING row has to be given
    // up first. Rows changed by triggers, such as those of createTriggers(), are not counted.
    finish();
    return sqlite3_changes(m_handle);
}

} // namespace engine
