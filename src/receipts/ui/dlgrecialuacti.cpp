/*
 * Supplies the title, report layout and query of one listing; the dates come from fechas(), and
 * when it gives none the empty result means no query.
 */
#include "receipts/ui/dlgrecialuacti.h"

Tdlgrecialuacti::Tdlgrecialuacti(QWidget* parent)
    : DialogoListadoRecibos(QStringLiteral("Recibos - Alumnos - Actividades"),
                            QStringLiteral(":/informes/recibos_actividades.xml"), parent)
{
    setObjectName(QStringLiteral("dlgrecialuacti"));
}

std::optional<ConsultaListado> Tdlgrecialuacti::consulta()
{
    const std::optional<std::pair<QDate, QDate>> rango = fechas();
    if (!rango)
        return std::nullopt;
    return consultaRecibosActividades(rango->first, rango->second);
}
