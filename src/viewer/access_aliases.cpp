/*
 * Gives Access files temporary aliases through the session's functions and records each in m_made.
 * That list answers which file an alias stands for and tells deleteAll what to remove.
 */
#include "viewer/access_aliases.h"

namespace viewer {

AccessAliases::AccessAliases(Session session) : m_session(std::move(session)) {}

QString AccessAliases::MSAccessSearch(const QString& path)
{
    for (const Made& made : m_made) {
        // An alias removed from the session meanwhile is not reused; a new one is made.
        if (made.path == path && m_session.isAlias(made.name))
            return made.name;
    }
    const QString name = newAccessAlias();
    m_session.addAlias(name, path);
    m_made.append({name, path});
    return name;
}

QString AccessAliases::newAccessAlias()
{
    // Stays true after deleteAll. The name returned is not reserved: until it is added, another
    // call gives the same one.
    m_created = true;
    for (int n = 1;; ++n) {
        const QString name = prefix() + QString::number(n);
        if (!m_session.isAlias(name))
            return name;
    }
}

QString AccessAliases::GetAccessPath(const QString& alias) const
{
    for (const Made& made : m_made) {
        if (made.name.compare(alias, Qt::CaseInsensitive) == 0)
            return made.path;
    }
    return {};
}

bool AccessAliases::isTemporary(const QString& alias) const
{
    return !GetAccessPath(alias).isEmpty();
}

QString AccessAliases::shown(const QString& database) const
{
    const QString path = GetAccessPath(database);
    // A name not made here is returned unchanged.
    return path.isEmpty() ? database : path;
}

void AccessAliases::deleteAll()
{
    for (const Made& made : m_made)
        m_session.removeAlias(made.name);
    m_made.clear();
}

} // namespace viewer
