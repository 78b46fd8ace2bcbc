/*
 * Saves a variable's value before changing it and restores it on destruction, keeping a variable
 * that was unset apart from an empty one.
 */
#include "scoped_environment.h"

#include <QtGlobal>

ScopedEnvironment::ScopedEnvironment(const char *name, const std::optional<QString> &value) : m_name(name) {
    if (qEnvironmentVariableIsSet(name))
        m_previous = qgetenv(name);
    if (value)
        qputenv(name, value->toLocal8Bit());
    else
        qunsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_previous)
        qputenv(m_name.constData(), *m_previous);
    else
        qunsetenv(m_name.constData());
}
