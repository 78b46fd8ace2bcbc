#include "framework/window_registry.h"

#include <QHash>

namespace ventanas {

namespace {
QHash<QString, Abridor>& registro()
{
    static QHash<QString, Abridor> windows;
    return windows;
}
} // namespace

void registra(const QString& clase, Abridor abre) { registro().insert(clase, std::move(abre)); }

bool registrada(const QString& clase) { return registro().contains(clase); }

bool abre(const QString& clase)
{
    const auto it = registro().constFind(clase);
    if (it == registro().constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

QStringList registradas()
{
    QStringList names = registro().keys();
    names.sort();
    return names;
}

void olvidaTodas() { registro().clear(); }

} // namespace ventanas
