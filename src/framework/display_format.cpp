#include "framework/display_format.h"

#include "engine/values.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QLocale& spanish()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Spain);
    return locale;
}

// "#,0.00" and friends: thousands separators when there is a ",", decimals after the ".".
QString formatNumber(double value, const QString& format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(format.size()) - point - 1;
    QString text = spanish().toString(value, 'f', decimals);
    if (!format.contains(QLatin1Char(',')))
        text.remove(spanish().groupSeparator());
    return text;
}

} // namespace

QString formatValue(const QVariant& value, engine::FieldKind kind, const QString& format)
{
    if (value.isNull())
        return {};
    using engine::FieldKind;
    if (!format.isEmpty()) {
        if (format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0')))
            return formatNumber(engine::variantToDouble(value), format);
        if (kind == FieldKind::Date || kind == FieldKind::Timestamp)
            return engine::variantToDateTime(value).toString(format);
    }
    switch (kind) {
    case FieldKind::Money:
        return formatNumber(engine::variantToDouble(value), QStringLiteral("#,0.00"));
    case FieldKind::Number: {
        const double d = engine::variantToDouble(value);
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
