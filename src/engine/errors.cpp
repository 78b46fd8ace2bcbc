/*
 * Builds the text of an engine failure and keeps it ready in the exception that carries it.
 */
#include "engine/errors.h"

namespace engine {

QString Error::displayText() const
{
    // Without a message the code is shown in hexadecimal, at least four digits: 9729 gives "Error
    // BDE #2601".
    QString text = !message.isEmpty()
                       ? message
                       : QStringLiteral("Error BDE #") + QString::number(code(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    if (!detail.isEmpty())
        text += QStringLiteral("\nDetalle: ") + detail;
    return text;
}

DbError::DbError(Error error) : m_error(std::move(error))
{
    // Stored as a member because what() returns a pointer into it.
    m_what = m_error.displayText().toUtf8();
}

DbError::DbError(ErrorCode code, const QString& message, const QString& sql)
    : DbError(Error{{static_cast<int>(code)}, message, sql, {}})
{
}

} // namespace engine
