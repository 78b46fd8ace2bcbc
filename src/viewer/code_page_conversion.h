#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace viewer {

// Converting text between the DOS (OEM) and the Windows (ANSI) character sets, as an export may.
enum class Conversion { None, OemToAnsi, AnsiToOem };

struct ConversionOptions {
    Conversion direction = Conversion::None;
    // Byte by byte through the map of the Cyrillic letters (with the Ukrainian ones) instead of
    // the conversion between the two code pages.
    bool precise = false;
    int oemCodePage = 866;
    int ansiCodePage = 1251;
};

// The map of the Cyrillic letters between DOS code page 866 (with the Ukrainian letters at F2-F9
// and Ў ў at FA FB) and Windows 1251. The ASCII bytes stay as they are; any other byte the map
// does not name has no letter on the other side: it stays too, and `unmapped` (when given) gets
// the position of the first such byte, -1 when there is none.
QByteArray preciseOemToAnsi(QByteArrayView bytes, qsizetype* unmapped = nullptr);
QByteArray preciseAnsiToOem(QByteArrayView bytes, qsizetype* unmapped = nullptr);

// A value as the Windows side holds it (its bytes in the ANSI code page) converted in the
// direction asked. nullopt when a character has no place in a code page on the way; then
// `badCharacter` names it.
std::optional<QString> convertText(const QString& text, const ConversionOptions& options,
                                   QString* badCharacter = nullptr);

} // namespace viewer
