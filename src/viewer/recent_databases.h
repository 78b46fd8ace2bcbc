#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The recently used databases behind Database > Reopen: folder paths, alias names and ".mdb" paths,
// newest first, at most kMax. Texts are compared without case.
class RecentDatabases {
public:
    static constexpr int kMax = 8;

    // Items newest first (as the settings read them); empty texts are left out, past kMax dropped.
    explicit RecentDatabases(const QStringList &items = {});

    const QStringList &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Puts a database at the top (SetRecentMenu): nothing for an empty text or one of the run's
    // temporary Access aliases (those are remembered by their file); an equal item moves up; the
    // oldest goes when a ninth arrives.
    void add(const QString &text, const std::function<bool(const QString &)> &isTemporaryAlias = {});
    // Removes every item equal to the text (the database just opened leaves the list).
    void remove(const QString &text);
    // Per item, whether it is one of the databases the session holds open (names, or the files of
    // the temporary Access aliases).
    QList<bool> checks(const QStringList &openDatabases) const;

private:
    QStringList m_items;
};
