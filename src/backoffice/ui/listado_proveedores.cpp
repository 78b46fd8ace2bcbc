/*
 * Registers one report template under the name "Trepprov" with two titles, alphabetical and
 * numerical. It has to run before the listing is asked for by that name.
 */
#include "backoffice/ui/listado_proveedores.h"

#include "printing/listado_compilado.h"

void registraListadoProveedores()
{
    printing::registraListadoCompilado(QStringLiteral("Trepprov"),
                                       printing::ListadoCompilado{QStringLiteral(":/informes/trepprov.xml"),
                                                                  QStringLiteral("Informe de proveedores - Alfabético"),
                                                                  QStringLiteral("Informe de proveedores - Numérico"),
                                                                  {}});
}
