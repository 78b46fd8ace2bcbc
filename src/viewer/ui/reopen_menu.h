#pragma once

#include "viewer/recent_databases.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;

// Keeps Database > Reopen: the recent databases, newest first, then "Empty" (disabled), shown only
// while there is no database. An item is checked while the session holds its database open;
// clicking one asks for that database to be opened (ReopenBase). It fills the menu it is given
// and lives as long as that menu; the menu's own title is its window's.
class ReopenMenu : public QObject {
    Q_OBJECT
public:
    explicit ReopenMenu(QMenu *menu);

    // What the checks and the additions ask of the session: the databases it holds open (an Access
    // alias given as its file), and whether a name is one of the run's temporary Access aliases.
    void setSession(std::function<QStringList()> openDatabases,
                    std::function<bool(const QString &)> isTemporaryAlias);

    // The stored list, newest first (Read_Registry).
    void setItems(const QStringList &items);
    QStringList items() const { return m_recent.items(); }
    // SetRecentMenu: the database goes to the top.
    void SetRecentMenu(const QString &database);
    // The database just opened leaves the list.
    void remove(const QString &database);
    // Re-reads which databases the session holds open.
    void updateChecks();

    QMenu *menu() const { return m_menu; }
    QAction *emptyAction() const { return m_empty; }
    // The items' actions, newest first ("Empty" left out).
    QList<QAction *> databaseActions() const { return m_items; }

Q_SIGNALS:
    void reopenRequested(const QString &database);

protected:
    // The menu passes its LanguageChange on to its children.
    bool event(QEvent *event) override;

private:
    void rebuild();
    void retranslate();

    QMenu *m_menu;
    RecentDatabases m_recent;
    QList<QAction *> m_items;
    QAction *m_empty;
    std::function<QStringList()> m_openDatabases;
    std::function<bool(const QString &)> m_isTemporaryAlias;
};
