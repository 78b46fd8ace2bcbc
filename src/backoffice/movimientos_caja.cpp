/*
 * Starts a cash movement with its default values and turns the posted flag of an existing one,
 * both on the caller's own table and its current position.
 */
#include "backoffice/movimientos_caja.h"

#include "engine/table.h"

void nuevoMovimientoCaja(engine::Table& caixa, const QDate& dia)
{
    caixa.last();
    caixa.append();
    caixa.field(QStringLiteral("Fecha")).setValue(dia);
    caixa.field(QStringLiteral("Tipocta")).setValue(QStringLiteral("C"));
    caixa.field(QStringLiteral("Cuenta")).setValue(QString());
    caixa.field(QStringLiteral("Fpago")).setValue(1);
    caixa.field(QStringLiteral("Contabil")).setValue(QStringLiteral("N"));
}

bool movimientoContabilizado(const QString& contabil) { return contabil.trimmed() == QLatin1String("S"); }

void cambiaEstadoContable(engine::Table& caixa)
{
    caixa.edit();
    try {
        engine::Field& contabil = caixa.field(QStringLiteral("Contabil"));
        contabil.setValue(movimientoContabilizado(contabil.asString()) ? QStringLiteral("N") : QStringLiteral("S"));
        caixa.post();
    } catch (...) {
        // The failure may come while the row is still in edit or after it has left it, so cancel
        // is called only in the first case; the bare throw passes on the same exception.
        if (caixa.isEditing())
            caixa.cancel();
        throw;
    }
}
