/*
 * Keeps a short list of database texts without case duplicates from add, which removes and then
 * prepends.
 */
#include "viewer/recent_databases.h"

RecentDatabases::RecentDatabases(const QStringList &items) {
    for (const QString &item : items) {
        if (!item.isEmpty() && m_items.size() < kMax)
            m_items.append(item);
    }
}

void RecentDatabases::add(const QString &text, const std::function<bool(const QString &)> &isTemporaryAlias) {
    // The callback is tested first because calling an empty std::function throws.
    if (text.isEmpty() || (isTemporaryAlias && isTemporaryAlias(text)))
        return;
    // Removing before prepending moves a known item up and takes the newest spelling.
    remove(text);
    m_items.prepend(text);
    while (m_items.size() > kMax)
        m_items.removeLast();
}

void RecentDatabases::remove(const QString &text) {
    m_items.removeIf([&text](const QString &item) { return item.compare(text, Qt::CaseInsensitive) == 0; });
}

QList<bool> RecentDatabases::checks(const QStringList &openDatabases) const {
    QList<bool> checked;
    for (const QString &item : m_items)
        checked.append(openDatabases.contains(item, Qt::CaseInsensitive));
    return checked;
}
