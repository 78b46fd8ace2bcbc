#pragma once

#include <QString>
#include <QVector>

#include <exception>

namespace engine {

// Codes that callers test. Any other failure carries General plus the backend's own message.
enum class ErrorCode : int {
    General = 0x2101,
    KeyViolation = 9729,
    RequiredField = 9732, // a field that must have a value is empty
    RecordLocked = 10241,
    NotInitialised = 10758,
    FieldTooLong = 0x2E01,
    UnknownField = 0x2E02,
    UnknownTable = 0x2A04,
    UnknownAlias = 0x2702,
    NotEditing = 0x2E03,
    EmptyTable = 0x2204,
    TransactionActive = 0x2E04,
    CodePage = 0x2E05, // a character the file's code page cannot hold
    ConnectionLost = 0x2E06, // the connection to the database server is gone: nothing more can be done on it
};

// A failure as a value: a stack of codes (the first is the one callers test), the message, the
// database's own text when the message is the engine's (the detail), and the SQL that failed, when
// there is one.
struct Error {
    QVector<int> codes;
    QString message;
    QString sql;
    QString detail;

    int code() const { return codes.isEmpty() ? 0 : codes.first(); }
    bool is(ErrorCode c) const { return code() == static_cast<int>(c); }
    // The text a user sees: the message, or "Error BDE #XXXX" when there is none, followed by a
    // line "Detalle: " + the detail when there is one.
    QString displayText() const;
};

// Thrown by every engine operation that fails.
class DbError : public std::exception {
public:
    explicit DbError(Error error);
    DbError(ErrorCode code, const QString& message, const QString& sql = {});
    const Error& error() const { return m_error; }
    int code() const { return m_error.code(); }
    bool is(ErrorCode c) const { return m_error.is(c); }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Error m_error;
    QByteArray m_what;
};

// A silent abort: the operation is abandoned and nothing is shown (an error handler has already
// told the user, or there is nothing to tell).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operación cancelada"; }
};

} // namespace engine
