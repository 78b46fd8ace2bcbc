#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Sets (or, with an empty optional, removes) an environment variable until the object goes away.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const std::optional<QString> &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_previous;
};
