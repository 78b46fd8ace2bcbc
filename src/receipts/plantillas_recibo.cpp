/*
 * Picks a receipt's print template. Albaran is tested before Diario, so "S" with "M" gives
 * PfacturaA; with no parameters row, every parameter reads as empty.
 */
#include "receipts/plantillas_recibo.h"

#include "engine/cursor.h"

QString plantillaRecibo(engine::Cursor& params, const QString& albaran, const QString& diario, CuantosRecibos cuantos)
{
    const auto parametro = [&params](const char* nombre) {
        return params.isEmpty() ? QString() : params.field(QString::fromLatin1(nombre)).asString().trimmed();
    };
    if (albaran == QLatin1String("S"))
        return parametro("PfacturaA");
    if (diario == QLatin1String("M"))
        return parametro("Precibo");
    return cuantos == CuantosRecibos::Uno ? plantillaReciboDiario() : parametro("Precibo1");
}
