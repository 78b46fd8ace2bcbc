/*
 * Keeps the aliases read from the configuration file and the databases opened through them. Each
 * alias is a name with "KEY=value" lines; database() opens its database at the first request and
 * hands out the same one until it is closed. The session owns those databases, so closing one ends
 * every reference given out for it. Changes to aliases stay in memory until saveConfig() writes
 * the persistent ones.
 */
#include "engine/session.h"

#include "core/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QStandardPaths>

namespace engine {

namespace {
// Not owned: whoever sets it keeps the session alive, and the destructor clears it if it still
// points there.
Session* g_current = nullptr;
}

// A full file path in the first variable wins; otherwise the file is looked for in the folder of
// the second, or in the user's configuration folder.
QString Session::defaultConfigPath()
{
    const QString explicitPath = qEnvironmentVariable("PUMBREL_ENGINE_CONFIG");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString base = qEnvironmentVariable("PUMBREL_CONFIG_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/pumbrel");
    return QDir(base).filePath(QStringLiteral("motor.ini"));
}

Session::Session(const QString& configPath) : m_configPath(configPath)
{
    m_identity = SessionIdentity::ofThisProcess();
    loadConfig();
}

Session::~Session()
{
    // The databases close while current() can still return this session.
    closeAll();
    if (g_current == this)
        g_current = nullptr;
}

Session* Session::current() { return g_current; }

void Session::setCurrent(Session* session) { g_current = session; }

Session& Session::require()
{
    if (!g_current)
        throw DbError(ErrorCode::NotInitialised, QStringLiteral("El motor de base de datos no está inicializado"));
    return *g_current;
}

void Session::loadConfig()
{
    IniFile ini(m_configPath);
    m_configError = ini.errorString();
    for (const QString& section : ini.sections()) {
        // Aliases from the file start as persistent, so saveConfig() keeps their sections.
        Alias alias{section, {}, true};
        QStringList keys = ini.keys(section);
        // PATH first, as callers expect.
        std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
            return a.compare(QLatin1String("PATH"), Qt::CaseInsensitive) == 0 &&
                   b.compare(QLatin1String("PATH"), Qt::CaseInsensitive) != 0;
        });
        for (const QString& key : keys)
            alias.params << key + QLatin1Char('=') + ini.readString(section, key);
        m_aliases << alias;
    }
}

const Session::Alias* Session::findAlias(const QString& alias) const
{
    for (const auto& a : m_aliases)
        if (a.name.compare(alias, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

QStringList Session::aliasNames() const
{
    QStringList names;
    for (const auto& a : m_aliases)
        names << a.name;
    return names;
}

bool Session::aliasExists(const QString& alias) const { return findAlias(alias) != nullptr; }

QStringList Session::aliasParams(const QString& alias) const
{
    const Alias* a = findAlias(alias);
    return a ? a->params : QStringList();
}

void Session::setAlias(const QString& alias, const QStringList& params, bool persistent)
{
    for (auto& a : m_aliases) {
        if (a.name.compare(alias, Qt::CaseInsensitive) == 0) {
            // An open database was built with the old parameters, so it is closed and the next
            // database() call opens it with the new ones. Setting equal parameters leaves it open.
            if (a.params != params)
                closeDatabase(alias);
            a.params = params;
            a.persistent = persistent;
            return;
        }
    }
    m_aliases << Alias{alias, params, persistent};
}

void Session::removeAlias(const QString& alias)
{
    closeDatabase(alias);
    m_aliases.removeIf([&](const Alias& a) { return a.name.compare(alias, Qt::CaseInsensitive) == 0; });
}

bool Session::saveConfig()
{
    IniFile ini(m_configPath);
    // Sections of removed aliases and of those kept only in memory go out of the file.
    for (const QString& section : ini.sections())
        if (!findAlias(section) || !findAlias(section)->persistent)
            ini.eraseSection(section);
    for (const auto& a : m_aliases) {
        if (!a.persistent)
            continue;
        // Keys no longer among the parameters are deleted. The second test keeps a key whose line
        // has nothing after its '='.
        for (const QString& key : ini.keys(a.name))
            if (aliasParam(a.params, key).isNull() &&
                !a.params.contains(key + QLatin1Char('='), Qt::CaseInsensitive))
                ini.deleteKey(a.name, key);
        for (const QString& line : a.params) {
            // Split at the first '=', so a value may contain more of them: "A=b=c" writes "b=c"
            // under "A". Lines with no '=' or no key are skipped.
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                ini.writeString(a.name, line.left(eq), line.mid(eq + 1));
        }
    }
    return ini.save();
}

Database& Session::database(const QString& alias)
{
    // Lower case, as in isOpen() and closeDatabase(), so spellings that findAlias() treats as one
    // alias share one database.
    const QString key = alias.toLower();
    auto it = m_databases.find(key);
    if (it != m_databases.end())
        return *it->second;
    const Alias* a = findAlias(alias);
    if (!a)
        throw DbError(ErrorCode::UnknownAlias, QStringLiteral("El alias %1 no existe").arg(alias));
    // Stored only once built: if the constructor throws, the alias does not count as open and a
    // later call tries again.
    auto db = std::make_unique<Database>(a->name, a->params, m_identity);
    Database& ref = *db;
    m_databases.emplace(key, std::move(db));
    return ref;
}

bool Session::isOpen(const QString& alias) const { return m_databases.count(alias.toLower()) > 0; }

void Session::closeDatabase(const QString& alias) { m_databases.erase(alias.toLower()); }

void Session::closeAll() { m_databases.clear(); }

// The pointers stay the session's property and end with closeDatabase(), closeAll() or a change of
// the alias.
QList<Database*> Session::openDatabases() const
{
    QList<Database*> out;
    for (const auto& entry : m_databases)
        out << entry.second.get();
    return out;
}

} // namespace engine
