/*
 * Two tables map a class name to the callable that opens its window, one for plain opening and one
 * for picking a row. Opening goes through one shared lookup, and registering a name again replaces
 * its earlier callable.
 */
#include "framework/window_registry.h"

#include <QHash>

namespace ventanas {

namespace {
QHash<QString, Abridor>& registro()
{
    // Built on the first call, so a registration made during static initialisation still finds the
    // table ready.
    static QHash<QString, Abridor> windows;
    return windows;
}

QHash<QString, Abridor>& registroSeleccion()
{
    static QHash<QString, Abridor> pickers;
    return pickers;
}

bool ejecuta(const QHash<QString, Abridor>& abridores, const QString& clase)
{
    const auto it = abridores.constFind(clase);
    // Calling an empty std::function would throw, so it counts as no window.
    if (it == abridores.constEnd() || !*it)
        return false;
    (*it)();
    return true;
}
} // namespace

void registra(const QString& clase, Abridor abre) { registro().insert(clase, std::move(abre)); }

bool registrada(const QString& clase) { return registro().contains(clase); }

bool abre(const QString& clase) { return ejecuta(registro(), clase); }

void registraSeleccion(const QString& clase, Abridor abre) { registroSeleccion().insert(clase, std::move(abre)); }

bool seleccionRegistrada(const QString& clase) { return registroSeleccion().contains(clase); }

bool abreSeleccion(const QString& clase) { return ejecuta(registroSeleccion(), clase); }

QStringList registradas()
{
    QStringList names = registro().keys();
    // QHash gives its keys in no fixed order.
    names.sort();
    return names;
}

void olvidaTodas()
{
    registro().clear();
    registroSeleccion().clear();
}

} // namespace ventanas
