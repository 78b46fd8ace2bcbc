#pragma once

#include "engine/database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace engine {

// The engine's session: the alias configuration and the open databases. One is current for the
// process (set by the program at start); tests make their own.
class Session {
public:
    // The configuration file: PUMBREL_ENGINE_CONFIG when set, else "motor.ini" in the user's
    // settings folder.
    static QString defaultConfigPath();

    explicit Session(const QString& configPath = defaultConfigPath());
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session every cursor opens through; nullptr until one is set (10758 on use).
    static Session* current();
    static void setCurrent(Session* session);
    // The current session or DbError 10758.
    static Session& require();

    const QString& configPath() const { return m_configPath; }
    // Why the configuration file could not be read; empty when it was read or does not exist. An
    // unread file is never overwritten by saveConfig().
    const QString& configError() const { return m_configError; }

    // Aliases. Parameters are "KEY=VALUE" lines; the first is "PATH=" + folder.
    QStringList aliasNames() const;
    bool aliasExists(const QString& alias) const;
    QStringList aliasParams(const QString& alias) const; // empty when unknown
    // Adds an alias, or replaces its parameters; a persistent one goes to the configuration file at
    // the next saveConfig(). Changing the parameters closes its open database.
    void setAlias(const QString& alias, const QStringList& params, bool persistent = true);
    void removeAlias(const QString& alias);
    // Writes the persistent aliases to the configuration file. False when it cannot be written.
    bool saveConfig();

    // The database of an alias, opened on first use. Throws UnknownAlias.
    Database& database(const QString& alias);
    bool isOpen(const QString& alias) const;
    void closeDatabase(const QString& alias);
    QList<Database*> openDatabases() const;
    void closeAll();

    const SessionIdentity& identity() const { return m_identity; }
    void setUser(const QString& user) { m_identity.user = user; }

private:
    struct Alias {
        QString name;
        QStringList params;
        bool persistent = true;
    };
    void loadConfig();
    const Alias* findAlias(const QString& alias) const;

    QString m_configPath;
    QString m_configError;
    QList<Alias> m_aliases;
    std::map<QString, std::unique_ptr<Database>> m_databases; // by lower-case alias
    SessionIdentity m_identity;
};

} // namespace engine
