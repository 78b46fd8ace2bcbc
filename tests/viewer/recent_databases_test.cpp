/*
 * Pins down the list of recent databases: newest first, at most eight, compared without case, and
 * free of empty names and of the aliases made for one run. The tests that use open follow the
 * window's order of calls, in which the database on show stays out of the list until another one
 * replaces it. A predicate passed by the caller, not the list itself, decides which names are
 * temporary aliases.
 */
#include "viewer/recent_databases.h"

#include <gtest/gtest.h>

namespace {

// What the main window does when it opens a database: the one shown before goes to the top, the
// one being opened leaves the list.
void open(RecentDatabases &recent, QString &shown, const QString &database,
          const std::function<bool(const QString &)> &isTemporaryAlias = {}) {
    // At the first call shown is empty and add must ignore it. Adding comes before removing so
    // that opening the shown database again leaves it out of the list; the other order would list
    // it.
    recent.add(shown, isTemporaryAlias);
    recent.remove(database);
    shown = database;
}

} // namespace

TEST(RecentDatabases, NineDatabasesLeaveTheEightOpenedBeforeTheCurrentNewestFirst) {
    RecentDatabases recent;
    QString shown;
    for (int i = 1; i <= 9; ++i)
        open(recent, shown, QStringLiteral("/data/db%1").arg(i));
    // db9 is on show, so only the eight before it are listed.
    EXPECT_EQ(recent.items(), (QStringList{"/data/db8", "/data/db7", "/data/db6", "/data/db5", "/data/db4",
                                           "/data/db3", "/data/db2", "/data/db1"}));
    // db9 goes on top as a ninth entry, which pushes db1 off the end.
    open(recent, shown, QStringLiteral("/data/db10"));
    EXPECT_EQ(recent.items().size(), RecentDatabases::kMax);
    EXPECT_EQ(recent.items().front(), "/data/db9");
    EXPECT_EQ(recent.items().back(), "/data/db2");
}

TEST(RecentDatabases, OpeningBWhileAIsShownPutsAOnTopAndTakesBOut) {
    RecentDatabases recent({"/data/B", "/data/C"});
    QString shown = QStringLiteral("/data/A");
    open(recent, shown, QStringLiteral("/DATA/b"));
    // "/DATA/b" took out "/data/B", so removal ignores case too.
    EXPECT_EQ(recent.items(), (QStringList{"/data/A", "/data/C"}));
}

TEST(RecentDatabases, AddingMovesAnEqualItemUpWithoutCase) {
    RecentDatabases recent({"alpha", "/Data/Orders", "beta"});
    recent.add(QStringLiteral("/data/orders"));
    // The entry moves up and takes the newly added spelling.
    EXPECT_EQ(recent.items(), (QStringList{"/data/orders", "alpha", "beta"}));
    recent.add(QString());
    EXPECT_EQ(recent.items().size(), 3);
}

TEST(RecentDatabases, AnAccessFileIsRememberedByItsPathNeverByItsRunAlias) {
    const auto runAlias = [](const QString &name) { return name == QLatin1String("TempQLNAccessAlias1"); };
    RecentDatabases recent;
    QString shown;
    open(recent, shown, QStringLiteral("/data/folder"), runAlias);
    // The window shows an Access database by its file.
    open(recent, shown, QStringLiteral("/data/shop.mdb"), runAlias);
    EXPECT_EQ(recent.items(), QStringList{"/data/folder"});
    // Its alias never reaches the list.
    recent.add(QStringLiteral("TempQLNAccessAlias1"), runAlias);
    EXPECT_EQ(recent.items(), QStringList{"/data/folder"});
    open(recent, shown, QStringLiteral("/data/other"), runAlias);
    // The Access file is listed only now, when another database replaces it on show.
    EXPECT_EQ(recent.items(), (QStringList{"/data/shop.mdb", "/data/folder"}));
}

TEST(RecentDatabases, AUserAliasNamedLikeTheRunsAliasesIsRemembered) {
    RecentDatabases recent;
    // The predicate says no, so the name is kept although it contains the text of a run alias.
    recent.add(QStringLiteral("MyTempQLNAccessAlias"), [](const QString &) { return false; });
    EXPECT_EQ(recent.items(), QStringList{"MyTempQLNAccessAlias"});
}

TEST(RecentDatabases, ChecksMarkTheOpenDatabasesWithoutCase) {
    const RecentDatabases recent({"/data/A", "shop", "/data/x.mdb"});
    EXPECT_EQ(recent.checks({"SHOP", "/data/X.MDB"}), (QList<bool>{false, true, true}));
    // There is one flag for each item even when nothing is open.
    EXPECT_EQ(recent.checks({}), (QList<bool>{false, false, false}));
}

TEST(RecentDatabases, AStoredListKeepsEightAndDropsEmptyTexts) {
    QStringList stored;
    for (int i = 0; i < 10; ++i)
        stored << (i == 2 ? QString() : QStringLiteral("db%1").arg(i));
    // The empty third text is dropped before the limit counts, so db8 takes the eighth place and
    // only db9 is cut.
    EXPECT_EQ(RecentDatabases(stored).items(),
              (QStringList{"db0", "db1", "db3", "db4", "db5", "db6", "db7", "db8"}));
}
