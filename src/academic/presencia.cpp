#include "academic/presencia.h"

#include "engine/table.h"

namespace presencia {

void muestraDia(engine::Table& pres, const QDate& dia)
{
    pres.setIndexName(QString());
    pres.setRange({dia}, {dia});
    pres.first();
}

void anotaDia(engine::Table& pres, const QDate& dia)
{
    pres.last();
    pres.append();
    pres.field(QStringLiteral("Fecha")).setValue(dia);
}

} // namespace presencia
