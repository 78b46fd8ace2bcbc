/*
 * Picks the DOS and Windows code pages from a locale's language alone, so its territory makes no
 * difference, and holds the fixed lists of pages that can be chosen.
 */
#include "viewer/code_pages.h"

namespace viewer {

CodePagePair codePagesOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Ukrainian:
    case QLocale::Russian:
    case QLocale::Belarusian:
        return {866, 1251};
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
        return {852, 1250};
    default:
        return {850, 1252};
    }
}

const QList<int>& oemCodePages()
{
    // Static, so the returned reference stays valid after the call.
    static const QList<int> pages{437, 850, 852, 866};
    return pages;
}

const QList<int>& ansiCodePages()
{
    static const QList<int> pages{1250, 1251, 1252};
    return pages;
}

} // namespace viewer
