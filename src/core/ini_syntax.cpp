/*
 * Classifies one line at a time; the section test comes first, so a header such as "[a=b]" is
 * never taken for a key.
 */
#include "core/ini_syntax.h"

namespace ini_syntax {

std::optional<QString> sectionName(const QString &line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    // The last ']' closes the name and whatever follows it is dropped: "[a]b] x" gives "a]b".
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

std::optional<KeyLine> keyLine(const QString &line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || sectionName(line))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString key = line.left(equals).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    // For "a = b" equals is 2 and valueStart 4; when the value is empty it ends at the line's
    // length.
    qsizetype valueStart = equals + 1;
    while (valueStart < line.size() && line[valueStart].isSpace())
        ++valueStart;
    return KeyLine{key, line.mid(valueStart).trimmed(), valueStart};
}

} // namespace ini_syntax
