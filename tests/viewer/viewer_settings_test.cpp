/*
 * Checks how the viewer's options travel between an INI file and a ViewerSettings value. Most
 * tests write a small quillon.ini into a temporary folder, read it with ViewerSettings::read and
 * compare the fields. The later ones also write settings out and read the same path back, or open
 * the file with IniFile to look at the stored keys. Each test makes its own TempFolder, so no file
 * passes from one test to the next.
 */
#include "core/ini_file.h"
#include "support/temp_folder.h"
#include "viewer/viewer_settings.h"

#include <gtest/gtest.h>

namespace {

// The file name is fixed, so two calls on one folder aim at the same file: a test must finish
// reading the first text before it writes the second.
QString writeIni(const TempFolder &folder, const QByteArray &text) {
    return folder.writeFile(QStringLiteral("quillon.ini"), text);
}

} // namespace

TEST(ViewerSettings, AnEmptyFileGivesTheFirstRunOptions) {
    TempFolder folder;
    const ViewerSettings settings = ViewerSettings::read(writeIni(folder, ""));
    EXPECT_EQ(settings.language, Language::English);
    EXPECT_TRUE(settings.statusLine);
    EXPECT_TRUE(settings.resizing);
    EXPECT_TRUE(settings.autoOpenTables);
    EXPECT_FALSE(settings.systemTables);
    EXPECT_FALSE(settings.liveQueries);
    EXPECT_TRUE(settings.searchAll);
    EXPECT_TRUE(settings.searchForward);
    EXPECT_TRUE(settings.searchEntireScope);
    EXPECT_FALSE(settings.searchSensitive);
    EXPECT_TRUE(settings.showEncryptPrompt);
    EXPECT_FALSE(settings.stretchPrint);
    EXPECT_FALSE(settings.filterSensitive);
    EXPECT_FALSE(settings.filterPartial);
    EXPECT_TRUE(settings.recent.isEmpty());
}

// Tables that name no code page of their own read in the desktop's pair, until the user chooses
// another on the Configuration page; the pair an earlier version wrote unasked is not a choice.
TEST(ViewerSettings, TheCodePagesFollowTheDesktopsLocaleUntilTheUserChoosesThem) {
    TempFolder folder;
    const struct {
        QLocale::Language language;
        int oem, ansi;
    } cases[] = {{QLocale::Spanish, 850, 1252}, {QLocale::English, 850, 1252}, {QLocale::German, 850, 1252},
                 {QLocale::Ukrainian, 866, 1251}, {QLocale::Russian, 866, 1251}, {QLocale::Polish, 852, 1250}};
    // There is no CodePagesChosen key here, so the stored 866/1251 must lose to the locale's pair.
    // Spanish, English, German and Polish prove it; for Ukrainian and Russian the locale's pair
    // equals the stored one, so those rows pass either way.
    const QString earlier = writeIni(folder, "[Settings]\nOemCodePage=866\nAnsiCodePage=1251\n");
    for (const auto &c : cases) {
        const ViewerSettings settings = ViewerSettings::read(earlier, QLocale(c.language));
        EXPECT_EQ(settings.oemCodePage, c.oem) << QLocale::languageToString(c.language).toStdString();
        EXPECT_EQ(settings.ansiCodePage, c.ansi) << QLocale::languageToString(c.language).toStdString();
    }
    // With the flag set both stored numbers win: the Spanish locale alone would give 850/1252.
    const QString chosen = writeIni(folder, "[Settings]\nCodePagesChosen=1\nOemCodePage=437\nAnsiCodePage=1251\n");
    const ViewerSettings settings = ViewerSettings::read(chosen, QLocale(QLocale::Spanish));
    EXPECT_EQ(settings.oemCodePage, 437);
    EXPECT_EQ(settings.ansiCodePage, 1251);
}

TEST(ViewerSettings, AMissingFileGivesTheDefaultsAndIsNotCreated) {
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("quillon.ini"));
    EXPECT_EQ(ViewerSettings::read(path).statusLine, true);
    // Reading must leave the disk as it was; only a write may bring the file into being.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ViewerSettings, StoredNumbersAreDecimalOrHexadecimalAfter0x) {
    struct Case {
        const char *text;
        std::optional<int> value;
    };
    // A leading zero does not mean octal, so "010" is 10, while 0x or 0X switches to base 16: 0X1F
    // is 16 + 15 = 31. Blanks around the number are dropped, but after the prefix a sign, a blank
    // or nothing at all makes the text unreadable. 99999999999 does not fit an int and gives no
    // value instead of a wrapped one.
    const Case cases[] = {
        {"0", 0},          {"1", 1},           {"0x1", 1},         {"0X1F", 31},  {"010", 10},
        {" 7 ", 7},        {"-3", -3},         {"0x", std::nullopt}, {"", std::nullopt},
        {"1a", std::nullopt}, {"yes", std::nullopt}, {"0x-1", std::nullopt}, {"0x 1", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseSettingsInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ViewerSettings, OptionsReadAsNumbersWithUnreadableValuesAtTheirDefault) {
    TempFolder folder;
    // A switch is on for any readable number but zero, so 010 and 2 both count as on. Each
    // unreadable value falls back by itself: "maybe" leaves AutoOpen tables at its default of
    // true, and "junk" takes the Ukrainian locale's 1251 while the OEM page beside it keeps the
    // stored 437, not the locale's 866.
    const ViewerSettings settings = ViewerSettings::read(writeIni(folder,
        "[Settings]\r\nStatus line=0x1\r\nResizing=0X0\r\nSystem tables=010\r\nAutoOpen tables=maybe\r\n"
        "Live Queries=2\r\nLanguage=0x1\r\nCodePagesChosen=1\r\nOemCodePage=437\r\nAnsiCodePage=junk\r\n"),
        QLocale(QLocale::Ukrainian));
    EXPECT_TRUE(settings.statusLine);
    EXPECT_FALSE(settings.resizing);
    EXPECT_TRUE(settings.systemTables);
    EXPECT_TRUE(settings.autoOpenTables);
    EXPECT_TRUE(settings.liveQueries);
    EXPECT_EQ(settings.language, Language::Ukrainian);
    EXPECT_EQ(settings.oemCodePage, 437);
    EXPECT_EQ(settings.ansiCodePage, 1251);
}

TEST(ViewerSettings, StatusLine0x1IsOnAndLanguage1IsUkrainian) {
    TempFolder folder;
    const QString path = writeIni(folder, "[Settings]\nStatus line=0x1\nLanguage=1\n");
    EXPECT_TRUE(ViewerSettings::read(path).statusLine);
    // readLanguage takes the language straight from the path, without a ViewerSettings, and must
    // agree with what read makes of the same key.
    EXPECT_EQ(ViewerSettings::readLanguage(path), Language::Ukrainian);
}

TEST(ViewerSettings, RecentIsReadByItsNumbersWhateverTheirOrderInTheFile) {
    TempFolder folder;
    // The list is sorted by key number, not by place in the file. A key that is no number (x) and
    // a key with an empty value (9) add no entry.
    const ViewerSettings settings = ViewerSettings::read(writeIni(folder,
        "[Recent]\n7=/h\n6=/g\n5=/f\n4=/e\n3=/d\n2=/c\n1=/b\n0=/a\nx=/ignored\n9=\n"));
    EXPECT_EQ(settings.recent, (QStringList{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

TEST(ViewerSettings, RecentNamesAreWholeNumbersAndOnlyTheEightNewestAreKept) {
    TempFolder folder;
    // Unlike the stored values, key names accept no 0x form, so /hex is dropped. Ten entries
    // remain, and the lowest eight numbers, 1 to 8, are kept; 9 and 010 fall off the end. The
    // numbers need not start at 0.
    const ViewerSettings settings = ViewerSettings::read(writeIni(folder,
        "[Recent]\n010=/ten\n2=/two\n0x1=/hex\n9=/nine\n1=/one\n3=/three\n4=/four\n5=/five\n6=/six\n"
        "7=/seven\n8=/eight\n"));
    EXPECT_EQ(settings.recent,
              (QStringList{"/one", "/two", "/three", "/four", "/five", "/six", "/seven", "/eight"}));
}

TEST(ViewerSettings, WritingKeepsTheValuesAndWritesRecentOldestFirstUnderItsNumbers) {
    TempFolder folder;
    // Key 12 lies beyond the three entries written below, so it goes away only if the whole Recent
    // section is replaced. The Other section must come through the same write.
    const QString path = writeIni(folder, "[Recent]\n0=/old\n12=/older\n[Other]\nkept=yes\n");
    ViewerSettings settings;
    settings.language = Language::Ukrainian;
    settings.statusLine = false;
    settings.filterPartial = true;
    settings.oemCodePage = 437;
    // Needed for the 437 to survive the read at the end: without the flag the reader ignores
    // stored code pages and takes the locale's pair.
    settings.codePagesChosen = true;
    settings.recent = {"/newest", "alias", "/oldest"};
    ASSERT_TRUE(settings.write(path));

    const QString text = QString::fromUtf8(folder.readFile(QStringLiteral("quillon.ini")));
    // Position 0 of the list is the newest entry and keeps key 0, but the lines run from the
    // highest number down.
    EXPECT_TRUE(text.contains("[Recent]\n2=/oldest\n1=alias\n0=/newest\n")) << qPrintable(text);
    EXPECT_FALSE(text.contains("/older"));
    EXPECT_TRUE(text.contains("Status line=0\n"));
    EXPECT_TRUE(text.contains("Language=1\n"));
    EXPECT_TRUE(text.contains("OemCodePage=437\n"));
    EXPECT_TRUE(text.contains("kept=yes"));

    const ViewerSettings back = ViewerSettings::read(path);
    EXPECT_EQ(back.recent, settings.recent);
    EXPECT_EQ(back.language, Language::Ukrainian);
    EXPECT_FALSE(back.statusLine);
    EXPECT_TRUE(back.filterPartial);
    EXPECT_EQ(back.oemCodePage, 437);
}

TEST(ViewerSettings, EightRecentValuesSurviveARunUnchanged) {
    TempFolder folder;
    QByteArray text = "[Recent]\n";
    QStringList expected;
    for (int i = 0; i < 8; ++i) {
        text += QByteArray::number(i) + "=/db" + QByteArray::number(i) + "\n";
        expected << QStringLiteral("/db%1").arg(i);
    }
    const QString path = writeIni(folder, text);
    // Eight is the most the reader keeps, so a full list must lose nothing and shift nothing when
    // it is read and written back.
    ASSERT_TRUE(ViewerSettings::read(path).write(path));
    IniFile ini(path);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ini.readString("Recent", QString::number(i)), expected.at(i));
    // The count catches leftover or extra keys, which the lookups by number would not notice.
    EXPECT_EQ(ini.keys("Recent").size(), 8);
}

TEST(ViewerSettings, HistoriesAreListsWithoutLimit) {
    TempFolder folder;
    IniFile ini(folder.filePath(QStringLiteral("quillon.ini")));
    QStringList texts;
    for (int i = 0; i < 30; ++i)
        texts << QStringLiteral("text %1").arg(i);
    ViewerSettings::writeList(ini, "RecentSearch", texts);
    // The list has to be saved before the next line, because a second IniFile is built from the
    // path and sees only what is on disk. Thirty entries go well past the eight allowed for
    // Recent.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(ViewerSettings::readList(IniFile(ini.path()), "RecentSearch"), texts);
}

TEST(ViewerSettings, TheSearchAndReplaceHistoriesGoBackAsTheyCame) {
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("quillon.ini"));
    ViewerSettings settings;
    settings.recentSearch = {"newest", "older"};
    settings.recentReplace = {"with"};
    ASSERT_TRUE(settings.write(path));
    const ViewerSettings back = ViewerSettings::read(path);
    EXPECT_EQ(back.recentSearch, settings.recentSearch);
    EXPECT_EQ(back.recentReplace, settings.recentReplace);
    // The round trip alone would also pass with the order reversed in the file; this pins the
    // newest search to key 0.
    EXPECT_EQ(IniFile(path).readString("RecentSearch", "0"), QLatin1String("newest"));
}
