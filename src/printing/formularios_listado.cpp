/*
 * A single process-wide table, keyed by lower-cased name, through which listing forms are
 * registered and run; registering a name again replaces its earlier form.
 */
#include "printing/formularios_listado.h"

#include <QHash>

namespace printing::formulariosListado {

namespace {

QHash<QString, FormularioListado>& formularios()
{
    // Built on first use, so code that registers during static initialisation finds it already
    // constructed.
    static QHash<QString, FormularioListado> registro;
    return registro;
}

} // namespace

void registra(const QString& nombre, FormularioListado formulario)
{
    formularios().insert(nombre.toLower(), std::move(formulario));
}

bool registrado(const QString& nombre) { return formularios().contains(nombre.toLower()); }

bool imprime(const QString& nombre, const ListadoAImprimir& listado)
{
    const auto formulario = formularios().constFind(nombre.toLower());
    return formulario != formularios().constEnd() && (*formulario)(listado);
}

void olvidaTodos() { formularios().clear(); }

} // namespace printing::formulariosListado
