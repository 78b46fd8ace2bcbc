/*
 * Mirrors the list of recent databases into menu actions. A change to the list goes through
 * rebuild(), which remakes all the items and then lets updateChecks() ask the session which are
 * open. Until setSession() is called, an empty list of open databases is used.
 */
#include "viewer/ui/reopen_menu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

ReopenMenu::ReopenMenu(QMenu *menu) : QObject(menu), m_menu(menu), m_empty(new QAction(menu)) {
    m_empty->setEnabled(false);
    m_menu->addAction(m_empty);
    retranslate();
    rebuild();
}

void ReopenMenu::setSession(std::function<QStringList()> openDatabases,
                            std::function<bool(const QString &)> isTemporaryAlias) {
    m_openDatabases = std::move(openDatabases);
    m_isTemporaryAlias = std::move(isTemporaryAlias);
    updateChecks();
}

void ReopenMenu::setItems(const QStringList &items) {
    m_recent = RecentDatabases(items);
    rebuild();
}

void ReopenMenu::SetRecentMenu(const QString &database) {
    m_recent.add(database, m_isTemporaryAlias);
    rebuild();
}

void ReopenMenu::remove(const QString &database) {
    m_recent.remove(database);
    rebuild();
}

void ReopenMenu::updateChecks() {
    // The checks match m_items by position; value(i) gives false for a position beyond the end.
    const QList<bool> checked = m_recent.checks(m_openDatabases ? m_openDatabases() : QStringList());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setChecked(checked.value(i));
}

void ReopenMenu::rebuild() {
    // Deleting an action also takes it out of the menu, so no old item is left beside the new
    // ones.
    qDeleteAll(m_items);
    m_items.clear();
    for (const QString &database : m_recent.items()) {
        // A database text is shown as it is: an "&" in a path is no shortcut.
        auto *item = new QAction(QString(database).replace(u'&', QStringLiteral("&&")), m_menu);
        item->setCheckable(true);
        // The request carries the captured database text, not the label: "R&D.db" is labelled
        // "R&&D.db" but requested as "R&D.db".
        connect(item, &QAction::triggered, this, [this, database] { emit reopenRequested(database); });
        // Inserting before "Empty" keeps the list's order and leaves that entry last.
        m_menu->insertAction(m_empty, item);
        m_items.append(item);
    }
    m_empty->setVisible(m_items.isEmpty());
    updateChecks();
}

bool ReopenMenu::event(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
}

void ReopenMenu::retranslate() { m_empty->setText(tr("Empty")); }
