/*
 * Only configures the shared invoice listing dialog for suppliers: its texts, the dataset "pro"
 * with its key and name fields, the browser and the picker. The behaviour comes from the base
 * class.
 */
#include "backoffice/ui/provfras.h"

#include "framework/elecciones.h"

Tprovfras::Tprovfras(QWidget* parent)
    : DialogoListadoFacturas({ListadoFacturas::PorProveedor, QStringLiteral("Facturas de proveedores"),
                              QStringLiteral("proveedor"), QStringLiteral("Proveedor inexistente"), QStringLiteral("pro"),
                              QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("Tbrwprov"),
                              eleccion::proveedor, QStringLiteral("Agrupar por proveedor")},
                             parent)
{
    setObjectName(QStringLiteral("provfras"));
}
