/*
 * Turns field values into Spanish text. formatValue() gives an empty text for null, then tries the
 * explicit format, and otherwise uses a fixed style for the kind. Numeric patterns go to
 * formatNumber(), which rounds to plain digits and then puts the separators in by hand.
 */
#include "framework/display_format.h"

#include "engine/values.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QLocale& spanish()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Spain);
    return locale;
}

// "#,0.00" and friends: thousands separators (".") when there is a ",", decimals (after a ",")
// as many as follow the "." of the format, those written "#" only when they are not zeros ("0.##":
// 21 as "21", 5.2 as "5,2"). Grouped from four digits, as the desktop did.
QString formatNumber(double value, const QString& format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    const QString decimalPart = point < 0 ? QString() : format.mid(point + 1);
    const int decimals = static_cast<int>(decimalPart.size());
    const int required = static_cast<int>(decimalPart.count(QLatin1Char('0')));
    // QString::number() writes a point whatever the locale, and the steps below split on it. With
    // "#,0.00", 1234.5 becomes "1234.50", then "1234" and "50", and ends as "1.234,50".
    QString text = QString::number(value, 'f', decimals);
    // Only the places written "#" may go: "0.0#" has one, so 7 goes from "7.00" to "7.0" and stops
    // there.
    for (int optional = decimals - required; optional > 0 && text.endsWith(QLatin1Char('0')); --optional)
        text.chop(1);
    // Left over when every decimal was dropped, as in "21.".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // Set aside so that grouping counts digits only; otherwise "-123" would become "-.123".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = text.section(QLatin1Char('.'), 1);
    // Working from the right keeps the positions still to come valid: 1234567 gets its points at 4
    // and then at 1, giving "1.234.567".
    if (format.contains(QLatin1Char(',')))
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    QString out = fraction.isEmpty() ? whole : whole + QLatin1Char(',') + fraction;
    // A value that rounds to zero loses its sign: -0.001 with two decimals shows "0,00".
    if (negative && out.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QString formatValue(const QVariant& value, engine::FieldKind kind, const QString& format)
{
    if (value.isNull())
        return {};
    using engine::FieldKind;
    if (!format.isEmpty()) {
        // Checked before the kind, so a format with "#" or "0" treats any value as a number.
        if (format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0')))
            return formatNumber(engine::variantToDouble(value), format);
        if (kind == FieldKind::Date || kind == FieldKind::Timestamp)
            return engine::variantToDateTime(value).toString(format);
        if (kind == FieldKind::Time)
            return engine::variantToTime(value).toString(format);
    }
    // Also reached with an explicit format that suits neither a number nor the field's kind; the
    // format is then ignored.
    switch (kind) {
    case FieldKind::Money:
        return formatNumber(engine::variantToDouble(value), QStringLiteral("#,0.00"));
    case FieldKind::Number: {
        const double d = engine::variantToDouble(value);
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as "0,3". The
        // locale's thousands separators are taken out: 1234.5 gives "1234,5".
        return spanish().toString(d, 'g', 15).remove(spanish().groupSeparator());
    }
    case FieldKind::Short:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return QString::number(engine::variantToInteger(value));
    case FieldKind::Logical:
        return engine::variantToBool(value) ? QStringLiteral("S") : QStringLiteral("N");
    case FieldKind::Date:
        return engine::variantToDate(value).toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::Time:
        return engine::variantToTime(value).toString(QStringLiteral("HH:mm"));
    case FieldKind::Timestamp:
        return engine::variantToDateTime(value).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case FieldKind::Blob:
        return QStringLiteral("(imagen)");
    default:
        return engine::variantToText(value);
    }
}

bool isRightAligned(engine::FieldKind kind)
{
    return engine::isNumericKind(kind);
}
