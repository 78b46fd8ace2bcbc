/*
 * Checks the Reopen submenu through its actions: one for each remembered database, a disabled
 * placeholder when there are none, and check marks on the databases open now. Changes made through
 * setItems, SetRecentMenu and remove must show in the menu at once, and triggering an action emits
 * the database's name. One test also carries the list through a settings file and back.
 */
#include "support/temp_folder.h"
#include "viewer/ui/reopen_menu.h"
#include "viewer/viewer_settings.h"
#include "viewer_window_test.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Hidden actions are skipped because the Empty item is hidden, not deleted, while databases are
// listed.
QStringList captions(const ReopenMenu &reopen) {
    QStringList list;
    for (QAction *action : reopen.menu()->actions()) {
        if (action->isVisible())
            list << action->text();
    }
    return list;
}

class ReopenMenuTest : public ViewerWindowTest {
protected:
    QMenu databaseMenu;
    // Owned by databaseMenu, which is declared first so that it exists when addMenu runs.
    QMenu *reopenMenu = databaseMenu.addMenu(QStringLiteral("&Reopen"));
};

} // namespace

TEST_F(ReopenMenuTest, AnEmptyListShowsOnlyTheDisabledEmptyItem) {
    ReopenMenu menu(reopenMenu);
    EXPECT_EQ(captions(menu), QStringList{"Empty"});
    EXPECT_FALSE(menu.emptyAction()->isEnabled());
    menu.SetRecentMenu(QStringLiteral("/data/a"));
    EXPECT_EQ(captions(menu), QStringList{"/data/a"});
    // The other spelling still removes the only entry, which brings the placeholder back.
    menu.remove(QStringLiteral("/DATA/A"));
    EXPECT_EQ(captions(menu), QStringList{"Empty"});
}

TEST_F(ReopenMenuTest, Recent0To7GiveTheMenuInOrderAndComeBackUnchangedAtExit) {
    TempFolder folder;
    QByteArray text = "[Recent]\r\n";
    QStringList expected;
    // Written from 7 down to 0, so the expected order can only come from the key numbers and not
    // from the order of the lines.
    for (int i = 7; i >= 0; --i)
        text += QByteArray::number(i) + "=/data/db" + QByteArray::number(i) + "\r\n";
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("/data/db%1").arg(i);
    const QString path = folder.writeFile(QStringLiteral("quillon.ini"), text);

    ViewerSettings settings = ViewerSettings::read(path);
    ReopenMenu menu(reopenMenu);
    menu.setItems(settings.recent);
    EXPECT_EQ(captions(menu), expected);
    EXPECT_FALSE(menu.emptyAction()->isVisible());

    settings.recent = menu.items();
    ASSERT_TRUE(settings.write(path));
    EXPECT_EQ(ViewerSettings::read(path).recent, expected);
    // The section is still there line for line, from 7 down to 0, so writing keeps existing keys
    // where they stand.
    EXPECT_TRUE(QString::fromUtf8(folder.readFile(QStringLiteral("quillon.ini"))).contains(QString::fromLatin1(text)));
}

TEST_F(ReopenMenuTest, ClickingAnItemAsksForItsDatabase) {
    ReopenMenu menu(reopenMenu);
    menu.setItems({QStringLiteral("/data/R&D"), QStringLiteral("shop")});
    QSignalSpy asked(&menu, &ReopenMenu::reopenRequested);
    // Qt takes a single & in an action's text as a shortcut mark, so the caption doubles it, while
    // the signal below carries the plain name.
    EXPECT_EQ(menu.databaseActions().front()->text(), QLatin1String("/data/R&&D"));
    menu.databaseActions().front()->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().front().toString(), QLatin1String("/data/R&D"));
}

TEST_F(ReopenMenuTest, TheOpenDatabasesAreCheckedAndTheRunsAccessAliasesLeftOut) {
    QStringList open{QStringLiteral("SHOP")};
    ReopenMenu menu(reopenMenu);
    menu.setSession([&open] { return open; },
                    [](const QString &name) { return name == QLatin1String("TempQLNAccessAlias1"); });
    menu.setItems({QStringLiteral("shop"), QStringLiteral("/data/a")});
    EXPECT_TRUE(menu.databaseActions()[0]->isChecked());
    EXPECT_FALSE(menu.databaseActions()[1]->isChecked());

    // The session callback captures this list by reference, so the menu sees the change the next
    // time it asks.
    open = {QStringLiteral("/data/x.mdb")};
    menu.SetRecentMenu(QStringLiteral("TempQLNAccessAlias1"));
    EXPECT_EQ(menu.items(), (QStringList{"shop", "/data/a"}));
    menu.SetRecentMenu(QStringLiteral("/data/X.mdb"));
    EXPECT_EQ(menu.items(), (QStringList{"/data/X.mdb", "shop", "/data/a"}));
    // Adding an item refreshes all the check marks: the new entry matches the open file without
    // case, and "shop" loses its mark.
    EXPECT_TRUE(menu.databaseActions()[0]->isChecked());
    EXPECT_FALSE(menu.databaseActions()[1]->isChecked());
}

TEST_F(ReopenMenuTest, TheEmptyItemRelabelsItselfWhenTheLanguageChanges) {
    ReopenMenu menu(reopenMenu);
    // The list is not touched, so the new caption can only come from the language switch.
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(captions(menu), QStringList{QString::fromUtf8("Пусто")});
    toLanguage(Language::English);
    EXPECT_EQ(captions(menu), QStringList{"Empty"});
}
