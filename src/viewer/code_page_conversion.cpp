/*
 * Converts text between the DOS and Windows character sets in one of two ways. The precise way
 * encodes the text in the ANSI code page, swaps single bytes through a table built at compile time
 * and decodes the result in that same page. The other way encodes in one code page and decodes the
 * same bytes in the other. Both ways refuse the whole text at the first character that cannot be
 * carried over and can report that character, so a partly converted value is not returned.
 */
#include "viewer/code_page_conversion.h"

#include "core/code_page.h"

#include <array>

namespace viewer {

namespace {

// The DOS byte of each Windows byte the map changes (0 where it changes none).
constexpr std::array<unsigned char, 256> ansiToOemTable()
{
    // Zero doubles as "no mapping", which works because no pair below has 0 as its target.
    std::array<unsigned char, 256> table{};
    // C0-EF become 80-AF and F0-FF become E0-EF, for example D0 becomes 90. No Windows byte leads
    // to B0-DF, so those DOS bytes have no entry in the reverse table either.
    for (int b = 0xC0; b <= 0xEF; ++b)
        table[b] = static_cast<unsigned char>(b - 0x40);
    for (int b = 0xF0; b <= 0xFF; ++b)
        table[b] = static_cast<unsigned char>(b - 0x10);
    const std::pair<int, int> letters[] = {{0xA8, 0xF0}, {0xB8, 0xF1}, {0xA5, 0xF2}, {0xB4, 0xF3},
                                           {0xAA, 0xF4}, {0xBA, 0xF5}, {0xB2, 0xF6}, {0xB3, 0xF7},
                                           {0xAF, 0xF8}, {0xBF, 0xF9}, {0xA1, 0xFA}, {0xA2, 0xFB}};
    for (const auto& [ansi, oem] : letters)
        table[ansi] = static_cast<unsigned char>(oem);
    return table;
}

constexpr std::array<unsigned char, 256> kAnsiToOem = ansiToOemTable();

constexpr std::array<unsigned char, 256> oemToAnsiTable()
{
    std::array<unsigned char, 256> table{};
    // Inverting this way needs a one-to-one map: if two Windows bytes shared a DOS byte, the
    // higher one would silently win.
    for (int b = 0; b < 256; ++b)
        if (kAnsiToOem[b])
            table[kAnsiToOem[b]] = static_cast<unsigned char>(b);
    return table;
}

constexpr std::array<unsigned char, 256> kOemToAnsi = oemToAnsiTable();

QByteArray mapped(QByteArrayView bytes, const std::array<unsigned char, 256>& table, qsizetype* unmapped)
{
    QByteArray out(bytes.data(), bytes.size());
    if (unmapped)
        *unmapped = -1;
    // ASCII bytes have no entry and are not reported. A byte from 80 up without an entry is kept,
    // and only the first such position is recorded.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const unsigned char from = static_cast<unsigned char>(out[i]);
        if (const unsigned char to = table[from])
            out[i] = static_cast<char>(to);
        else if (from >= 0x80 && unmapped && *unmapped < 0)
            *unmapped = i;
    }
    return out;
}

} // namespace

QByteArray preciseOemToAnsi(QByteArrayView bytes, qsizetype* unmapped) { return mapped(bytes, kOemToAnsi, unmapped); }

QByteArray preciseAnsiToOem(QByteArrayView bytes, qsizetype* unmapped) { return mapped(bytes, kAnsiToOem, unmapped); }

std::optional<QString> convertText(const QString& text, const ConversionOptions& options, QString* badCharacter)
{
    if (options.direction == Conversion::None)
        return text;
    const bool toAnsi = options.direction == Conversion::OemToAnsi;
    if (options.precise) {
        // Both directions start and end in the ANSI code page, as the value is held as Windows
        // text; `oemCodePage` plays no part here.
        const std::optional<QByteArray> bytes = encodeCodePage(text, options.ansiCodePage, badCharacter);
        if (!bytes)
            return std::nullopt;
        qsizetype unmapped = -1;
        const QByteArray converted = toAnsi ? preciseOemToAnsi(*bytes, &unmapped) : preciseAnsiToOem(*bytes, &unmapped);
        // The ANSI code page keeps one byte a character: the byte's place is the character's.
        if (unmapped >= 0) {
            if (badCharacter)
                *badCharacter = text.mid(unmapped, 1);
            return std::nullopt;
        }
        // A byte the ANSI code page leaves undefined has no character to stand for it.
        QString result = decodeCodePage(converted, options.ansiCodePage);
        // This can follow a successful mapping: AnsiToOem turns D8 into 98, a byte that Windows
        // 1251 leaves undefined.
        if (const qsizetype at = result.indexOf(QChar::ReplacementCharacter); at >= 0) {
            if (badCharacter)
                *badCharacter = text.mid(at, 1);
            return std::nullopt;
        }
        return result;
    }
    // The Windows bytes read as DOS text, or the text's DOS bytes read as Windows bytes.
    const int from = toAnsi ? options.ansiCodePage : options.oemCodePage;
    const int to = toAnsi ? options.oemCodePage : options.ansiCodePage;
    // With 866 and 1251, OemToAnsi takes Ђ to its Windows byte 80 and reads that as the DOS letter
    // А; AnsiToOem goes the opposite way.
    const std::optional<QByteArray> bytes = encodeCodePage(text, from, badCharacter);
    if (!bytes)
        return std::nullopt;
    QString result = decodeCodePage(*bytes, to);
    if (const qsizetype at = result.indexOf(QChar::ReplacementCharacter); at >= 0) {
        if (badCharacter)
            *badCharacter = text.mid(at, 1);
        return std::nullopt;
    }
    return result;
}

} // namespace viewer
