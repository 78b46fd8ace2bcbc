/*
 * Converts between what the user types and what a field of a given kind holds, and words the
 * message for text that cannot be read. valueFromText() has three results that callers must keep
 * apart: a value, a null QVariant for empty text, and nothing at all for text that is not of the
 * kind. DbEdit writes the first two and reports the third through invalidTextMessage().
 */
#include "framework/db_field_text.h"

#include "data/helpers_numeros.h"
#include "framework/display_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

std::optional<QVariant> number(const QString &text) {
    const std::optional<double> value = numeroTecleado(text);
    return value ? std::optional<QVariant>(*value) : std::nullopt;
}

// Takes plain digits with an optional sign: "-7" is read, while "12,5", "1.234" and a number too
// large for 64 bits are refused.
std::optional<QVariant> wholeNumber(const QString &text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<QVariant>(value) : std::nullopt;
}

// Case does not matter: "sí" is true and "f" is false, while a word in neither list gives nothing
// instead of counting as false.
std::optional<QVariant> truthValue(const QString &text) {
    static const QStringList yes = {"S", "SI", u"SÍ"_qs, "T", "TRUE", "1"};
    static const QStringList no = {"N", "NO", "F", "FALSE", "0"};
    const QString upper = text.toUpper();
    if (yes.contains(upper))
        return true;
    if (no.contains(upper))
        return false;
    return std::nullopt;
}

// The first of the formats that reads the text as a valid value.
template <typename Value>
std::optional<QVariant> firstValid(const QString &text, std::initializer_list<const char *> formats) {
    // A format must fit the whole text. 5/3/2024 needs the one without leading zeros, 31/02/2024
    // is valid in none, and yyyy wants four digits, so a date still being typed as 05/03/20 is not
    // stored.
    for (const char *format : formats) {
        const Value value = Value::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> valueFromText(engine::FieldKind kind, const QString &text) {
    const QString trimmed = text.trimmed();
    // Decided before the kind is looked at, so text made only of spaces is null even in an alpha
    // field.
    if (trimmed.isEmpty())
        return QVariant();
    using engine::FieldKind;
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        // The untrimmed text is returned, so spaces typed around a word reach the field.
        return text;
    case FieldKind::Number:
    case FieldKind::Money:
        return number(trimmed);
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return wholeNumber(trimmed);
    case FieldKind::Logical:
        return truthValue(trimmed);
    case FieldKind::Date:
        return firstValid<QDate>(trimmed, {"dd/MM/yyyy", "d/M/yyyy"});
    case FieldKind::Time:
        return firstValid<QTime>(trimmed, {"HH:mm", "HH:mm:ss", "H:mm"});
    case FieldKind::Timestamp:
        return firstValid<QDateTime>(trimmed, {"dd/MM/yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm"});
    case FieldKind::Blob:
        // A blob cannot be typed; only the empty text above gets through, as null.
        return std::nullopt;
    }
    // Refuses a kind that the switch does not list.
    return std::nullopt;
}

QString invalidTextMessage(engine::FieldKind kind, const QString &text, const QString &fieldCaption) {
    using engine::FieldKind;
    QString expected;
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money:
        expected = QStringLiteral("un número válido para %1: escriba solo cifras (con coma para los decimales)");
        break;
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        expected = QStringLiteral("un número entero válido para %1: escriba solo cifras, sin decimales");
        break;
    case FieldKind::Date:
        expected = QStringLiteral("una fecha válida para %1: escríbala como dd/mm/aaaa");
        break;
    case FieldKind::Time:
        expected = QStringLiteral("una hora válida para %1: escríbala como hh:mm");
        break;
    case FieldKind::Timestamp:
        expected = QStringLiteral("una fecha y hora válida para %1: escríbala como dd/mm/aaaa hh:mm");
        break;
    case FieldKind::Logical:
        expected = QStringLiteral("un valor válido para %1: escriba S o N");
        break;
    // Alpha, memo and blob fields get the general wording.
    default:
        expected = QStringLiteral("un valor válido para %1");
        break;
    }
    // "12x" in Importe gives "'12x' no es un número válido para Importe: ...". Each half fills its
    // own %1 before they are joined, so a "%1" typed by the user is not replaced by the caption.
    return QStringLiteral("'%1' no es ").arg(text) + expected.arg(fieldCaption) + QLatin1Char('.');
}

// Money is edited without thousands separators. Other kinds use their default format, so a display
// format set on the edit does not apply while the user types.
QString editText(const QVariant &value, engine::FieldKind kind) {
    if (kind == engine::FieldKind::Money)
        return formatValue(value, kind, QStringLiteral("0.00"));
    return formatValue(value, kind);
}
