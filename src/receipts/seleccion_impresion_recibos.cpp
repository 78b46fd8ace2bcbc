/*
 * Narrows the caller's receipts table to one issue date, by an index range for the payment form
 * and a row filter for monthly or daily, until quita() undoes both.
 */
#include "receipts/seleccion_impresion_recibos.h"

#include "engine/table.h"

void SeleccionImpresionRecibos::aplica(engine::Table& recibos) const
{
    recibos.setIndexName(QStringLiteral("fechaf"));
    switch (tipo) {
    case Tipo::Caja:
        recibos.setRange({fecha, QStringLiteral("E")}, {fecha, QStringLiteral("E")});
        break;
    case Tipo::Banco:
        recibos.setRange({fecha, QStringLiteral("B")}, {fecha, QStringLiteral("B")});
        break;
    case Tipo::Todos:
        // Only the first key field is given, so any payment form of the date falls inside.
        recibos.setRange({fecha}, {fecha});
        break;
    }
    const bool mensual = sistema == Sistema::Mensual;
    // The filter holds a copy of the flag, so it does not depend on this object's lifetime.
    recibos.setFilter([mensual](const engine::RowView& fila) {
        return (fila.asString(QStringLiteral("Diario")) == QLatin1String("M")) == mensual;
    });
    recibos.setFiltered(true);
    recibos.first();
}

void SeleccionImpresionRecibos::quita(engine::Table& recibos)
{
    recibos.setFiltered(false);
    recibos.setFilter({});
    recibos.cancelRange();
    recibos.setIndexName(QString());
}
