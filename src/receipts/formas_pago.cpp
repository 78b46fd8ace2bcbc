/*
 * Tells which fields of a payment method go with its kind of deferral, checks its code and starts
 * a new row.
 */
#include "receipts/formas_pago.h"

#include "engine/table.h"

namespace {

QStringList porcentajesYDias()
{
    QStringList campos;
    // Percentage and days alternate: Porcenapla1, Diasapla1, Porcenapla2, up to Diasapla5.
    for (int i = 1; i <= 5; ++i)
        campos << QStringLiteral("Porcenapla%1").arg(i) << QStringLiteral("Diasapla%1").arg(i);
    return campos;
}

} // namespace

QStringList camposAplazamiento(const QString& tipo)
{
    if (tipo == kAplazamientoFijo)
        return {QStringLiteral("Importefijo"), QStringLiteral("Dias")};
    if (tipo == kAplazamientoPorcentual)
        return porcentajesYDias();
    if (tipo == kAplazamientoPlazos)
        return {QStringLiteral("Plazos"), QStringLiteral("Dias")};
    return {};
}

QStringList todosCamposAplazamiento()
{
    // Dias serves both the fixed and the instalment kind, so it is listed once.
    return QStringList{QStringLiteral("Importefijo"), QStringLiteral("Dias"), QStringLiteral("Plazos")} + porcentajesYDias();
}

bool codigoFormaPagoValido(const engine::Field& codigo) { return codigo.asFloat() != 0; }

void nuevaFormaPago(engine::Table& fpago)
{
    fpago.append();
    // The row is left unposted for the caller.
    fpago.field(QStringLiteral("Caja")).setValue(QStringLiteral("S"));
}
