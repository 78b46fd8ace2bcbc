/*
 * Narrows the attendance register to one day and starts new rows already dated; the caller posts
 * them.
 */
#include "academic/presencia.h"

#include "engine/table.h"

namespace presencia {

void muestraDia(engine::Table& pres, const QDate& dia)
{
    pres.setRange({dia}, {dia});
}

void anotaDia(engine::Table& pres, const QDate& dia)
{
    pres.last();
    pres.append();
    pres.field(QStringLiteral("Fecha")).setValue(dia);
}

} // namespace presencia
