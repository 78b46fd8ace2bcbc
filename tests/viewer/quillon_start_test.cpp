/*
 * Checks the start-up object that reads the settings file, sets the language, shows the splash and
 * later saves, and the help menu that follows the language. The settings are read at construction,
 * started takes the splash down once the window is up, and save writes the window's options
 * together with the reopen list and the current language. Language and default locale belong to
 * the whole process, so the fixture puts the locale back after each test.
 */
#include "core/ini_file.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "viewer/ui/help_menu.h"
#include "viewer/ui/product_panel.h"
#include "viewer/ui/quillon_start.h"
#include "viewer/ui/reopen_menu.h"
#include "viewer/ui/tsplash_form.h"
#include "viewer_window_test.h"

#include <QLocale>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class QuillonStartTest : public ViewerWindowTest {
protected:
    void TearDown() override {
        ViewerWindowTest::TearDown();
        // Restored last, so nothing in the base class's tear-down can leave another locale behind.
        QLocale::setDefault(m_locale);
    }
    TempFolder folder;
    ScopedEnvironment console{"PUMBREL_MENSAJES_CONSOLA", QStringLiteral("1")};

private:
    // Holds the default locale as it was when the fixture was built, before a test body could
    // change it.
    QLocale m_locale;
};

} // namespace

TEST_F(QuillonStartTest, TheSplashSpeaksTheStoredLanguageUntilTheWindowIsUp) {
    const QString path = folder.writeFile(QStringLiteral("quillon.ini"),
                                          "[Settings]\nLanguage=1\nStatus line=0x0\n[Recent]\n1=/data/b\n0=/data/a\n");
    QuillonStart start(path, folder.path());
    ASSERT_NE(start.splash(), nullptr);
    EXPECT_TRUE(start.splash()->isVisible());
    EXPECT_TRUE(start.splash()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(start.splash()->panel()->texts().mid(0, 3),
              (QStringList{"Quillon", QString::fromUtf8("Версія 1.51"), QString::fromUtf8("2000 р.")}));
    EXPECT_EQ(currentLanguage(), Language::Ukrainian);
    // The stored text 0x0 reads as off.
    EXPECT_FALSE(start.settings().statusLine);
    // The decimal comma shows that the default locale followed the language.
    EXPECT_EQ(QLocale().decimalPoint(), QLatin1String(","));
    start.started();
    EXPECT_EQ(start.splash(), nullptr);
}

TEST_F(QuillonStartTest, AFirstRunSplashIsEnglish) {
    // No file exists yet at this path, so the splash falls back to the defaults.
    QuillonStart start(folder.filePath(QStringLiteral("quillon.ini")), folder.path());
    EXPECT_EQ(start.splash()->panel()->texts().mid(0, 3), (QStringList{"Quillon", "Version 1.51", "2000 year"}));
}

TEST_F(QuillonStartTest, SavingWritesTheWindowsOptionsTheReopenListAndTheLanguage) {
    const QString path = folder.writeFile(QStringLiteral("quillon.ini"),
                                          "[Recent]\n0=/data/a\n[RecentSearch]\n0=Smith\n");
    QuillonStart start(path, folder.path());
    QMenu reopen;
    ReopenMenu *recent = start.keepRecent(&reopen);
    EXPECT_EQ(recent->items(), QStringList{"/data/a"});
    recent->SetRecentMenu(QStringLiteral("/data/b"));
    switchLanguage(Language::Ukrainian);
    ViewerSettings fromWindow = start.settings();
    // Only this option is changed on the copy. The new list and language are never put into it by
    // the test, so they have to come from the menu and the language switch.
    fromWindow.liveQueries = true;
    ASSERT_TRUE(start.save(fromWindow));

    const ViewerSettings back = ViewerSettings::read(path);
    EXPECT_EQ(back.recent, (QStringList{"/data/b", "/data/a"}));
    EXPECT_TRUE(back.liveQueries);
    EXPECT_EQ(back.language, Language::Ukrainian);
    // A section that save has no new value for survives, so saving updates the file instead of
    // replacing it.
    EXPECT_EQ(IniFile(path).readString("RecentSearch", "0"), QLatin1String("Smith"));
}

TEST_F(QuillonStartTest, TheHelpMenuOpensTheCurrentLanguagesFile) {
    QList<QUrl> opened;
    QMenu help;
    QWidget window;
    // The opener only records the address and reports success, so no outside program starts.
    HelpMenu menu(&help, ViewerHelp(QStringLiteral("/opt/q"), [&opened](const QUrl &url) {
                      opened << url;
                      return true;
                  }),
                  &window);
    EXPECT_EQ(menu.contents()->text(), QLatin1String("&Contents..."));
    // The menu was built in English. Its items must relabel in place, and the help file must be
    // chosen for the language in force when the item is triggered.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(menu.contents()->text(), QString::fromUtf8("&Зміст..."));
    EXPECT_EQ(menu.about()->text(), QString::fromUtf8("&Про програму..."));
    menu.contents()->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("file:///opt/q/ukrqln.html")});
}
