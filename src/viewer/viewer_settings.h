#pragma once

#include "viewer/file_cipher.h"
#include "viewer/language.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class IniFile;

// The viewer's options, recent databases and search histories, kept in "quillon.ini" in the user's
// settings folder. Values are decimal texts ("0"/"1" for yes/no options); a value reads as a whole
// number, hexadecimal after "0x" or "0X", and a missing or unreadable value gives its default.
struct ViewerSettings {
    // Section "Settings"
    Language language = Language::English; // "Language"
    bool showEncryptPrompt = true;           // "ShowEncryptPrompt"
    bool stretchPrint = false;               // "StretchPrint"
    bool resizing = true;                    // "Resizing": autowidth of the form
    bool statusLine = true;                  // "Status line"
    bool autoOpenTables = true;              // "AutoOpen tables"
    bool systemTables = false;               // "System tables"
    bool searchAll = true;                   // "Search all"
    bool searchSensitive = false;            // "Search sensitive"
    bool searchEntireScope = true;           // "Search entire scope"
    bool searchForward = true;               // "Search forward"
    bool filterSensitive = false;            // "Filter Sensitive"
    bool filterPartial = false;              // "Filter Partial"
    bool liveQueries = false;                // "Live Queries"
    // "OemCodePage", "AnsiCodePage": the code pages of OEM (DOS) and ANSI (Windows) texts of tables
    // that name none of their own. Read only when "CodePagesChosen" says the user chose them on
    // the Configuration page; otherwise the pair of the desktop's locale (codePagesOf).
    int oemCodePage = 850;
    int ansiCodePage = 1252;
    bool codePagesChosen = false;
    // "LegacyCipherStart": the start value of the old file encryption's generator, decimal or
    // "0x" hexadecimal, 32 bits (old encrypted files decrypt only with the value they were made with).
    std::uint32_t legacyCipherStart = viewer::kDefaultLegacyCipherStart;

    // Section "Recent": the recently used databases, newest first, at most kRecentMax.
    QStringList recent;
    // Sections "RecentSearch" and "RecentReplace": the searched and the replacing texts of the
    // search and replace dialogs, newest first.
    QStringList recentSearch;
    QStringList recentReplace;

    static constexpr int kRecentMax = 8;

    // "quillon.ini" in the user's settings folder; empty when that folder cannot be made.
    static QString defaultPath();

    // A missing or unreadable file gives the defaults; the code pages those of `locale` unless the
    // file holds the user's choice.
    static ViewerSettings read(const QString &path, const QLocale &locale = QLocale::system());
    // Writes "Settings", "Recent", "RecentSearch" and "RecentReplace" (the lists erased and
    // rewritten), keeping the file's other sections;
    // false when the file cannot be written.
    bool write(const QString &path) const;

    // The "Language" value alone (the splash reads it before the main window exists).
    static Language readLanguage(const QString &path);

    // A list section ("RecentSearch", "RecentReplace", "Recent"): the non-empty values named by whole
    // numbers, in the order of those numbers ("010" is 10); other names are ignored.
    static QStringList readList(const IniFile &ini, const QString &section);
    // Erases the section and writes the list from its last item to its first, item i named i.
    static void writeList(IniFile &ini, const QString &section, const QStringList &items);
};

// A stored number: decimal, or hexadecimal after "0x"/"0X", blanks around it allowed; nothing for
// any other text.
std::optional<int> parseSettingsInteger(const QString &text);
// A stored 32-bit word: decimal or "0x" hexadecimal, no sign; nothing for any other text.
std::optional<std::uint32_t> parseSettingsWord(const QString &text);
