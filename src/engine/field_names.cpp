#include "engine/field_names.h"

namespace engine {

// Over the case-folded code points: the folding that the comparison without case uses.
size_t caselessHash(const QString& text, size_t seed)
{
    size_t hash = seed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        hash = hash * 31 + QChar::toCaseFolded(c);
    }
    return hash;
}

} // namespace engine
