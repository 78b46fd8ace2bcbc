/*
 * Reads and writes the viewer's settings in an ini file. Reading starts from defaults, with code
 * pages taken from the locale, and replaces only what the file holds in a usable form, so a
 * missing or damaged value never stops it. The options and code pages are described by tables that
 * both directions walk, and lists are kept as sections of numbered values. The two parse functions
 * at the top decide what counts as a number.
 */
#include "viewer/viewer_settings.h"

#include "viewer/code_pages.h"

#include "core/ini_file.h"
#include "data/helpers_carpetas.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kRecent = QStringLiteral("Recent");
const QString kLegacyCipherStart = QStringLiteral("LegacyCipherStart");
const QString kRecentSearch = QStringLiteral("RecentSearch");
const QString kRecentReplace = QStringLiteral("RecentReplace");

// Ties a value name in the file to the member that holds it, so one loop can read or write every
// option.
struct Option {
    const char16_t *name;
    bool ViewerSettings::*member;
};

// The names are the keys in users' files, with their spaces and capitals. A changed name makes
// read() miss the saved value and fall back to the default.
constexpr Option kOptions[] = {
    {u"ShowEncryptPrompt", &ViewerSettings::showEncryptPrompt},
    {u"StretchPrint", &ViewerSettings::stretchPrint},
    {u"Resizing", &ViewerSettings::resizing},
    {u"Status line", &ViewerSettings::statusLine},
    {u"AutoOpen tables", &ViewerSettings::autoOpenTables},
    {u"System tables", &ViewerSettings::systemTables},
    {u"Search all", &ViewerSettings::searchAll},
    {u"Search sensitive", &ViewerSettings::searchSensitive},
    {u"Search entire scope", &ViewerSettings::searchEntireScope},
    {u"Search forward", &ViewerSettings::searchForward},
    {u"Filter Sensitive", &ViewerSettings::filterSensitive},
    {u"Filter Partial", &ViewerSettings::filterPartial},
    {u"Live Queries", &ViewerSettings::liveQueries},
};

struct Number {
    const char16_t *name;
    int ViewerSettings::*member;
};

constexpr Number kCodePages[] = {
    {u"OemCodePage", &ViewerSettings::oemCodePage},
    {u"AnsiCodePage", &ViewerSettings::ansiCodePage},
};
const QString kCodePagesChosen = QStringLiteral("CodePagesChosen");

// The default stands in for a missing value and for one that is no number or does not fit an int.
int readNumber(const IniFile &ini, const QString &section, const QString &name, int defaultValue) {
    return parseSettingsInteger(ini.readString(section, name)).value_or(defaultValue);
}

// Any number other than 1 gives English, so an unknown language in the file does no harm.
Language languageOf(int value) { return value == 1 ? Language::Ukrainian : Language::English; }

// A value name that is a whole number: its number.
std::optional<qint64> listIndex(const QString &name) {
    // Nine digits at most, so the sum below stays under 1,000,000,000 and cannot overflow.
    if (name.isEmpty() || name.size() > 9)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

// Accepts surrounding spaces, one sign, and decimal or 0x digits: " -0x10 " gives -16. Text that
// is empty, has other characters or lies outside int gives nullopt, so "2147483648" is refused
// while "-2147483648" is read.
std::optional<int> parseSettingsInteger(const QString &text) {
    QStringView digits = QStringView(text).trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal and fails at the x.
    if (digits.size() > 2 && digits.front() == u'0' && (digits[1] == u'x' || digits[1] == u'X')) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because toLongLong() accepts a sign of its own: without this, "+-5" would be
    // read as -5.
    for (const QChar c : digits) {
        const bool digit = (c >= u'0' && c <= u'9') ||
                           (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!digit)
            return std::nullopt;
    }
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The magnitude is never negative here, so changing its sign cannot overflow.
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// The unsigned counterpart, for values that need all 32 bits: "0xFFFFFFFF" gives 4294967295, which
// parseSettingsInteger() refuses.
std::optional<std::uint32_t> parseSettingsWord(const QString &text) {
    QStringView digits = QStringView(text).trimmed();
    int base = 10;
    if (digits.size() > 2 && digits.front() == u'0' && (digits[1] == u'x' || digits[1] == u'X')) {
        base = 16;
        digits = digits.mid(2);
    }
    // Tested after the prefix is cut, so a sign is refused both in "-1" and in "0x-1".
    if (digits.isEmpty() || digits.front() == u'+' || digits.front() == u'-')
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, base);
    if (!ok || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return std::uint32_t(value);
}

// An empty folder gives an empty path rather than a file at the root. read() then returns defaults
// and write() returns false.
QString ViewerSettings::defaultPath() {
    const QString folder = dirwindows();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/quillon.ini");
}

ViewerSettings ViewerSettings::read(const QString &path, const QLocale &locale) {
    ViewerSettings settings;
    // Set before the path is tested, so the locale's code pages apply even when there is no file.
    const viewer::CodePagePair desktop = viewer::codePagesOf(locale);
    settings.oemCodePage = desktop.oem;
    settings.ansiCodePage = desktop.ansi;
    if (path.isEmpty())
        return settings;
    const IniFile ini(path);
    settings.language = languageOf(readNumber(ini, kSettings, QStringLiteral("Language"), 0));
    for (const Option &option : kOptions) {
        const QString name = QString::fromUtf16(option.name);
        // The member's present value is the default, so an absent option keeps it. Any number but
        // 0 turns the option on.
        settings.*option.member = readNumber(ini, kSettings, name, settings.*option.member ? 1 : 0) != 0;
    }
    // Earlier versions wrote a pair nobody chose: only a chosen one is read.
    settings.codePagesChosen = readNumber(ini, kSettings, kCodePagesChosen, 0) != 0;
    if (settings.codePagesChosen)
        for (const Number &number : kCodePages)
            settings.*number.member = readNumber(ini, kSettings, QString::fromUtf16(number.name), settings.*number.member);
    settings.legacyCipherStart =
        parseSettingsWord(ini.readString(kSettings, kLegacyCipherStart)).value_or(settings.legacyCipherStart);
    // The limit is applied here as well as in write(), so a longer list in the file is cut to its
    // first entries. The search and replace lists have no limit here.
    settings.recent = readList(ini, kRecent).mid(0, kRecentMax);
    settings.recentSearch = readList(ini, kRecentSearch);
    settings.recentReplace = readList(ini, kRecentReplace);
    return settings;
}

// Gets the language alone, without reading the other settings or needing a locale.
Language ViewerSettings::readLanguage(const QString &path) {
    if (path.isEmpty())
        return Language::English;
    return languageOf(readNumber(IniFile(path), kSettings, QStringLiteral("Language"), 0));
}

bool ViewerSettings::write(const QString &path) const {
    if (path.isEmpty())
        return false;
    IniFile ini(path);
    ini.writeInteger(kSettings, QStringLiteral("Language"), int(language));
    for (const Option &option : kOptions)
        ini.writeInteger(kSettings, QString::fromUtf16(option.name), this->*option.member ? 1 : 0);
    ini.writeInteger(kSettings, kCodePagesChosen, codePagesChosen ? 1 : 0);
    // The pages are written even when nobody chose them. The flag above then holds 0, and read()
    // ignores the pair.
    for (const Number &number : kCodePages)
        ini.writeInteger(kSettings, QString::fromUtf16(number.name), this->*number.member);
    // Written in hexadecimal, as parseSettingsWord() reads it: 255 becomes "0xFF". Only the digits
    // are put in capitals.
    ini.writeString(kSettings, kLegacyCipherStart,
                    QStringLiteral("0x") + QString::number(legacyCipherStart, 16).toUpper());
    writeList(ini, kRecent, recent.mid(0, kRecentMax));
    writeList(ini, kRecentSearch, recentSearch);
    writeList(ini, kRecentReplace, recentReplace);
    // The values set above count as stored only if this save succeeds, and its result is the
    // caller's answer.
    return ini.save();
}

// Order comes from the numbers and not from the position in the file: 10=c, 2=b, 0=a reads as a,
// b, c. Gaps are allowed, and names that are no number and empty texts are skipped.
QStringList ViewerSettings::readList(const IniFile &ini, const QString &section) {
    QList<std::pair<qint64, QString>> numbered;
    for (const QString &name : ini.keys(section)) {
        const auto index = listIndex(name);
        if (!index)
            continue;
        const QString text = ini.readString(section, name);
        if (!text.isEmpty())
            numbered.append({*index, text});
    }
    // Names such as "1" and "01" have the same number; the stable sort leaves them in the order
    // keys() gave them.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList items;
    for (const auto &[index, text] : numbered)
        items.append(text);
    return items;
}

void ViewerSettings::writeList(IniFile &ini, const QString &section, const QStringList &items) {
    // The old section goes first: otherwise a list shrunk from five items to two would keep
    // entries 2 to 4, and readList() would bring them back.
    ini.eraseSection(section);
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        ini.writeString(section, QString::number(i), items.at(i));
}
