#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace viewer {

// The aliases through which the viewer reaches Microsoft Access files. They live for the run only
// and are known by this list, not by their names: an alias of the user's configuration whose name
// happens to hold "TempQLNAccessAlias" is neither hidden nor deleted.
class AccessAliases {
public:
    // How the session's aliases are asked about, added and removed.
    struct Session {
        std::function<bool(const QString& name)> isAlias;
        std::function<void(const QString& name, const QString& path)> addAlias;
        std::function<void(const QString& name)> removeAlias;
    };
    explicit AccessAliases(Session session);

    static QString prefix() { return QStringLiteral("TempQLNAccessAlias"); }

    // The alias of an .mdb path: the one made for exactly that path in this run, else a new one.
    QString MSAccessSearch(const QString& path);
    // The first of "TempQLNAccessAlias1", "...2", ... that is not an alias.
    QString newAccessAlias();
    // The file of one of this run's aliases; empty for any other name.
    QString GetAccessPath(const QString& alias) const;
    bool isTemporary(const QString& alias) const;
    // How a database is shown and remembered: one of this run's aliases as its file.
    QString shown(const QString& database) const;
    // TempAliasesCreated.
    bool created() const { return m_created; }
    // Removes this run's aliases from the session.
    void deleteAll();

private:
    struct Made {
        QString name;
        QString path;
    };
    Session m_session;
    QList<Made> m_made;
    bool m_created = false;
};

} // namespace viewer
