#pragma once

#include <QString>
#include <QStringList>

namespace engine {
class Session;
}

namespace viewer {

// The engine's configuration as Options > Configuration shows it: entries "name=value" read by a
// configuration path.
//   "\Drivers"                 one entry per driver: SQLITE, POSTGRES, PARADOX, DBASE, ASCII,
//                              MSACCESS (the name, then the driver's kind)
//   "\Drivers\<driver>"        the driver's parameters
//   "\SYSTEM\INIT"             the configuration file's settings and its aliases (an alias's
//                              PASSWORD is never given)
//   "\SYSTEM\FORMATS\DATE", "\SYSTEM\FORMATS\TIME", "\SYSTEM\FORMATS\NUMBER"
//                              how the viewer shows dates, times and numbers now
// Any other path throws a DbError naming it.
class EngineConfiguration {
public:
    explicit EngineConfiguration(const engine::Session& session) : m_session(session) {}

    QStringList entries(const QString& path) const;
    // The driver names, in the engine's order.
    static QStringList driverNames();
    // A driver's parameters.
    QStringList driverParameters(const QString& driver) const;

private:
    QStringList initEntries() const;
    const engine::Session& m_session;
};

} // namespace viewer
