/*
 * Decides, for a student and a receipt detail, whether a receipt is due and what it charges.
 * llevaRecibo and importeRecibo both ask the cobra predicates which parts the detail covers, so a
 * new detail has to be placed in those as well as in the list of texts.
 */
#include "receipts/detalle_recibo.h"

#include "data/helpers_numeros.h"
#include "receipts/alumno_recibo.h"

const QStringList& textosDetalle()
{
    // The position is the enum value: entry 3 belongs to ActividadesYAmpa, so reordering would
    // mislabel receipts.
    static const QStringList textos = {
        QStringLiteral("Solo cuota Ampa/Apa"),
        QStringLiteral("Solo cuota seguro"),
        QStringLiteral("Cuota seguro+cuota Ampa/Apa"),
        QStringLiteral("Actividades+Cuota Ampa/Apa"),
        QStringLiteral("Actividades+Seguro"),
        QStringLiteral("Actividades"),
        QStringLiteral("Todo (Actividades+Cuota Ampa/Apa+Seguro)"),
    };
    return textos;
}

// Relies on the enum's numbering: 0 to 2 charge fees alone, 3 to 6 include activities.
bool cobraActividades(DetalleRecibo detalle) { return static_cast<int>(detalle) >= 3; }

bool cobraAmpa(DetalleRecibo detalle)
{
    return detalle == DetalleRecibo::SoloAmpa || detalle == DetalleRecibo::SeguroYAmpa ||
           detalle == DetalleRecibo::ActividadesYAmpa || detalle == DetalleRecibo::Todo;
}

bool cobraSeguro(DetalleRecibo detalle)
{
    return detalle == DetalleRecibo::SoloSeguro || detalle == DetalleRecibo::SeguroYAmpa ||
           detalle == DetalleRecibo::ActividadesYSeguro || detalle == DetalleRecibo::Todo;
}

bool llevaRecibo(DetalleRecibo detalle, const AlumnoRecibo& alumno)
{
    // The flag is enough here, whatever the fee's amount.
    if (cobraAmpa(detalle) && alumno.pagaAmpa)
        return true;
    if (cobraSeguro(detalle) && alumno.pagaSeguro)
        return true;
    if (detalle == DetalleRecibo::Actividades)
        return alumno.importeActividades() != 0;
    return cobraActividades(detalle) && (alumno.importeActividades() != 0 || alumno.cuota != 0);
}

double importeRecibo(DetalleRecibo detalle, const AlumnoRecibo& alumno)
{
    double importe = 0;
    if (cobraActividades(detalle))
        importe += alumno.importeActividades();
    if (cobraAmpa(detalle))
        importe += alumno.ampaCobrada();
    if (cobraSeguro(detalle))
        importe += alumno.seguroCobrado();
    return redondea(importe, 2);
}
