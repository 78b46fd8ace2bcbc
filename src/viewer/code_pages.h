#pragma once

#include <QList>
#include <QLocale>

namespace viewer {

// The DOS (OEM) and Windows (ANSI) code pages of the texts of tables that do not name their own.
struct CodePagePair {
    int oem = 850;
    int ansi = 1252;
    bool operator==(const CodePagePair&) const = default;
};

// The pair a desktop of this locale uses: Cyrillic (866, 1251) for Ukrainian, Russian and
// Belarusian, Central European (852, 1250) for the Latin languages of that part of Europe,
// Western (850, 1252) for every other.
CodePagePair codePagesOf(const QLocale& locale);

// The code pages the Configuration page offers, each side in its order.
const QList<int>& oemCodePages();
const QList<int>& ansiCodePages();

} // namespace viewer
