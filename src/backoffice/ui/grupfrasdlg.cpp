/*
 * Sets up the shared invoice listing for expense groups: the constructor only hands the base its
 * texts, the "congi" table with its fields, and the group picker.
 */
#include "backoffice/ui/grupfrasdlg.h"

#include "framework/elecciones.h"

Tgrupfrasdlg::Tgrupfrasdlg(QWidget* parent)
    : DialogoListadoFacturas({ListadoFacturas::PorGrupo, QStringLiteral("Gastos por grupos"), QStringLiteral("grupo"),
                              QStringLiteral("Grupo inexistente"), QStringLiteral("congi"), QStringLiteral("Codigo"),
                              QStringLiteral("Des"), QStringLiteral("Tbrwcongi"), eleccion::grupoGastos,
                              QStringLiteral("Agrupar por grupo")},
                             parent)
{
    setObjectName(QStringLiteral("grupfrasdlg"));
}
