/*
 * Turns free text into an optional int or bool, where empty means nothing was recognised and the
 * caller can apply its own default.
 */
#include "core/text_values.h"

#include <QString>

#include <algorithm>
#include <limits>

std::optional<int> parseLeadingInteger(QStringView text) {
    text = text.trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        negative = text[position] == u'-';
        ++position;
    }
    const qsizetype firstDigit = position;
    qint64 magnitude = 0;
    // One past the largest int, which is the magnitude of the smallest. Capping at each digit
    // keeps the next product within 64 bits however long the number is: "-2147483648" stays exact
    // and "9999999999" ends as 2147483647.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; position < text.size() && text[position] >= u'0' && text[position] <= u'9'; ++position)
        magnitude = std::min(limit, magnitude * 10 + (text[position].unicode() - u'0'));
    if (position == firstDigit)
        return std::nullopt;
    const qint64 value = negative ? -magnitude : magnitude;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<bool> parseTruthValue(QStringView text) {
    // The whole word has to match: " SÍ " is true, but "yes please" is empty.
    const QString word = text.trimmed().toString().toLower();
    for (const char16_t *yes : {u"1", u"true", u"yes", u"s", u"si", u"sí", u"on"}) {
        if (word == QStringView(yes))
            return true;
    }
    for (const char16_t *no : {u"0", u"false", u"no", u"n", u"off"}) {
        if (word == QStringView(no))
            return false;
    }
    return std::nullopt;
}
