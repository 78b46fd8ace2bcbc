#include "viewer/ui/reopen_menu.h"

#include <QEvent>

ReopenMenu::ReopenMenu(QWidget *parent) : QMenu(parent), m_empty(new QAction(this)) {
    m_empty->setEnabled(false);
    addAction(m_empty);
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
    const QList<bool> checked = m_recent.checks(m_openDatabases ? m_openDatabases() : QStringList());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setChecked(checked.value(i));
}

void ReopenMenu::rebuild() {
    qDeleteAll(m_items);
    m_items.clear();
    for (const QString &database : m_recent.items()) {
        // A database text is shown as it is: an "&" in a path is no shortcut.
        auto *item = new QAction(QString(database).replace(u'&', QStringLiteral("&&")), this);
        item->setCheckable(true);
        item->setData(database);
        connect(item, &QAction::triggered, this, [this, database] { emit reopenRequested(database); });
        insertAction(m_empty, item);
        m_items.append(item);
    }
    m_empty->setVisible(m_items.isEmpty());
    updateChecks();
}

void ReopenMenu::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

void ReopenMenu::retranslate() {
    setTitle(tr("&Reopen"));
    m_empty->setText(tr("Empty"));
}
