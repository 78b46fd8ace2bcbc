#include "engine/field_names.h"

namespace engine {

// Over the case-folded code points: the folding that the comparison without case uses.
size_t caselessHash(const QString& text, size_t seed)
{
    size_t hash = seed;
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = chars[i].unicode();
        if (c < 0x80) {
            // Field names are plain letters and digits: their folding is the lower case.
            hash = hash * 31 + (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && chars[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), chars[++i].unicode());
        hash = hash * 31 + QChar::toCaseFolded(c);
    }
    return hash;
}

} // namespace engine
