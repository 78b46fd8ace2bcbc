/*
 * Converts field values between what callers hand in, what cursors keep in memory and what storage
 * holds, and orders them. toFieldValue is the strict way in: it throws DbError when a number, date
 * or time cannot be read. fromStorage and the variantTo functions are lenient and fall back to
 * zero, false, null or an invalid value. toStorage writes dates and times as text, and
 * compareValues orders them by that text. The parsers at the top serve both sides, so a form added
 * there is accepted by both.
 */
#include "engine/values.h"

#include "engine/collation.h"
#include "engine/errors.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace engine {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss.zzz");
const QString kTimestampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// `what` with its article and adjective agreeing: "un número válido", "una fecha válida".
[[noreturn]] void invalid(const FieldDef& field, const QVariant& value, const char* what)
{
    // The three-argument arg fills the markers in one pass, so a value that itself contains %2 is
    // not expanded again.
    throw DbError(ErrorCode::General, QStringLiteral("'%1' no es %2 para el campo %3")
                                          .arg(value.toString(), QString::fromUtf8(what), field.name));
}

// Plain notation is tried before the Spanish one: "12.5" gives 12.5 at once, while "12,5" fails
// the first reading and gives 12.5 in the second. `out` is written even when the result is false,
// so callers check the result first.
bool parseNumber(const QString& text, double* out)
{
    bool ok = false;
    QString t = text.trimmed();
    *out = t.toDouble(&ok);
    if (!ok) {
        // A value typed with the Spanish decimal comma.
        *out = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(t, &ok);
    }
    return ok;
}

bool readNumber(const QVariant& value, double* out)
{
    if (value.typeId() == QMetaType::QString)
        return parseNumber(value.toString(), out);
    bool ok = false;
    *out = value.toDouble(&ok);
    return ok;
}

template <typename Char>
QDate isoDate(const Char* t, qsizetype size)
{
    // The size test comes first, so t[4] and t[7] are read only inside the text. For "05/03/2024"
    // t[4] is '3', which gives an invalid date.
    if (size < 10 || t[4] != '-' || t[7] != '-')
        return {};
    int parts[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, digits[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = from[p]; i < from[p] + digits[p]; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return {};
            parts[p] = parts[p] * 10 + (t[i] - '0');
        }
    }
    // Digits alone do not make a day: "2024-02-30" gets here and QDate turns it into an invalid
    // date.
    return QDate(parts[0], parts[1], parts[2]);
}

// Day comes before month in the slash forms: "05/03/2024" is 5 March. "5/3/2024" lacks the padding
// that dd/MM/yyyy asks for and is caught by d/M/yyyy. An invalid date comes back when no form
// fits.
QDate parseDate(const QString& text)
{
    // The stored form first, digit by digit: a query's dates come as their stored text.
    const QStringView trimmed = QStringView(text).trimmed();
    if (const QDate iso = isoDate(trimmed.utf16(), trimmed.size()); iso.isValid())
        return iso;
    const QString t = trimmed.toString();
    QDate d = QDate::fromString(t.left(10), kDateFormat);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

} // namespace

QDate dateFromIsoText(const char* text, qsizetype size) { return isoDate(text, size); }

QDate dateFromIsoText(QStringView text) { return isoDate(text.utf16(), text.size()); }

// The ten characters carry no terminating zero, so a reader must pass the length, as toStorage
// does. `out` stays untouched when the result is false.
bool isoTextOfDate(QDate date, char (&out)[10])
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    // Fills a group from its last digit to its first, which pads it with zeros: month 3 in two
    // digits writes '3', then '0'.
    const auto put = [&out](int at, int digits, int value) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            out[i] = static_cast<char>('0' + value % 10);
    };
    put(0, 4, date.year());
    out[4] = '-';
    put(5, 2, date.month());
    out[7] = '-';
    put(8, 2, date.day());
    return true;
}

QString variantToText(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". From 1e15
        // on the exponent form appears, as "1e+15".
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

double variantToDouble(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return parseNumber(v.toString(), &d) ? d : 0;
    }
    return v.toDouble();
}

// Doubles and text are rounded to the nearest whole number, halves away from zero: 2.5 gives 3,
// -2.5 gives -3 and the text "12,5" gives 13. Integer types skip the double step and so keep all
// their digits.
qlonglong variantToInteger(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QString)
        return static_cast<qlonglong>(std::llround(variantToDouble(v)));
    return v.toLongLong();
}

// Case and outer spaces do not matter in text, so " s " is true. Text outside this list is false,
// even "2", although the number 2 is true.
bool variantToBool(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("1") ||
               t == QLatin1String("T") || t == QLatin1String("Y");
    }
    return v.toBool();
}

QDate variantToDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return parseDate(v.toString());
}

// Milliseconds, seconds and minutes are tried in that order, since each format has to match the
// whole text: "10:30" fails two and fits the last.
QTime variantToTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QTime t = QTime::fromString(v.toString(), kTimeFormat);
    if (!t.isValid())
        t = QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(v.toString(), QStringLiteral("HH:mm"));
    return t;
}

QDateTime variantToDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QDateTime dt = QDateTime::fromString(v.toString(), kTimestampFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    return dt;
}

// Null and empty text become null before the kind is looked at, so clearing a number or date field
// is not an error. A text of spaces is not empty: a number field refuses it and a text field keeps
// it.
QVariant toFieldValue(const FieldDef& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    const bool isString = value.typeId() == QMetaType::QString;
    if (isString && value.toString().isEmpty())
        return {};
    switch (field.kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        // Goes through the display form, so a date put into a text field is kept as "05/03/2024"
        // and a truth value as "True".
        return variantToText(value);
    case FieldKind::Number:
    case FieldKind::Money: {
        double d = 0;
        if (!readNumber(value, &d))
            invalid(field, value, "un número válido");
        return d;
    }
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc: {
        double d = 0;
        if (!readNumber(value, &d))
            invalid(field, value, "un número entero válido");
        // A fraction is rounded, not refused: "7,6" becomes 8.
        return static_cast<qlonglong>(std::llround(d));
    }
    case FieldKind::Logical:
        return variantToBool(value);
    case FieldKind::Date: {
        const QDate d = variantToDate(value);
        if (!d.isValid())
            invalid(field, value, "una fecha válida");
        return d;
    }
    case FieldKind::Time: {
        const QTime t = variantToTime(value);
        if (!t.isValid())
            invalid(field, value, "una hora válida");
        return t;
    }
    case FieldKind::Timestamp: {
        const QDateTime dt = variantToDateTime(value);
        if (!dt.isValid())
            invalid(field, value, "una fecha y hora válidas");
        return dt;
    }
    case FieldKind::Blob:
        return value.toByteArray();
    }
    return value;
}

QVariant toStorage(FieldKind kind, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo: {
        const QString t = value.toString();
        // Keeps empty text and null a single state in storage.
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case FieldKind::Number:
    case FieldKind::Money:
        return value.toDouble();
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return value.toLongLong();
    case FieldKind::Logical:
        return value.toBool() ? 1 : 0;
    case FieldKind::Date: {
        const QDate date = value.toDate();
        char iso[10];
        return isoTextOfDate(date, iso) ? QString::fromLatin1(iso, 10) : date.toString(kDateFormat);
    }
    case FieldKind::Time:
        return value.toTime().toString(kTimeFormat);
    case FieldKind::Timestamp:
        return value.toDateTime().toString(kTimestampFormat);
    case FieldKind::Blob:
        return value.toByteArray();
    }
    return value;
}

// Stored data that does not fit its kind is not an error here: an unreadable date or time reads as
// null and an unreadable number as 0, so one bad value does not stop its row from being read.
QVariant fromStorage(FieldKind kind, const QVariant& stored)
{
    if (stored.isNull())
        return {};
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        return stored.toString();
    case FieldKind::Number:
    case FieldKind::Money:
        return variantToDouble(stored);
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return variantToInteger(stored);
    case FieldKind::Logical:
        return variantToBool(stored);
    case FieldKind::Date: {
        QDate d;
        // Reads the text in place; the cast is valid because typeId has just said QString. Forms
        // other than ISO go on to the slower variantToDate.
        if (stored.typeId() == QMetaType::QString)
            d = dateFromIsoText(QStringView(*static_cast<const QString*>(stored.constData())));
        if (!d.isValid())
            d = variantToDate(stored);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Time: {
        const QTime t = variantToTime(stored);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldKind::Timestamp: {
        const QDateTime dt = variantToDateTime(stored);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldKind::Blob:
        return stored.toByteArray();
    }
    return stored;
}

QVariant bindableValue(const QVariant& value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return toStorage(FieldKind::Date, value);
    case QMetaType::QTime:
        return toStorage(FieldKind::Time, value);
    case QMetaType::QDateTime:
        return toStorage(FieldKind::Timestamp, value);
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

int compareValues(FieldKind kind, const QVariant& a, const QVariant& b, bool namesCollation)
{
    const bool nullA = a.isNull(), nullB = b.isNull();
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        return compareText(a.toString(), b.toString(), namesCollation ? Collation::Names : Collation::Exact);
    case FieldKind::Number:
    case FieldKind::Money: {
        const double x = variantToDouble(a), y = variantToDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc: {
        const qlonglong x = variantToInteger(a), y = variantToInteger(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Logical:
        return int(variantToBool(a)) - int(variantToBool(b));
    case FieldKind::Blob:
        return a.toByteArray() < b.toByteArray() ? -1 : (a.toByteArray() == b.toByteArray() ? 0 : 1);
    // Dates, times and timestamps compare by stored text, which works because it is zero-padded
    // from the largest unit down: "2024-09-30" comes before "2024-10-01".
    default: {
        const QString x = toStorage(kind, a).toString(), y = toStorage(kind, b).toString();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    }
}

} // namespace engine
