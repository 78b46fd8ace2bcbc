#include "academic/grupos.h"

#include "engine/database.h"
#include "engine/table.h"

namespace {
const QString kMiembros = QStringLiteral("lgrupos.DB");
const QString kCodigo = QStringLiteral("Codigo");
} // namespace

void borraMiembrosGrupo(engine::Database& curso, double grupo)
{
    engine::TransactionGuard transaccion(curso);
    engine::Table miembros(curso, kMiembros);
    miembros.setIndexFieldNames(kCodigo);
    miembros.open();
    miembros.setRange({grupo}, {grupo});
    for (miembros.first(); !miembros.isEmpty(); miembros.first())
        miembros.deleteRecord();
    transaccion.commit();
}

void borraGrupo(engine::Table& grupos)
{
    if (grupos.isEmpty())
        return;
    engine::TransactionGuard transaccion(grupos.database());
    // The members first: a member row that cannot go stops the delete before the group is touched.
    borraMiembrosGrupo(grupos.database(), grupos.field(kCodigo).asFloat());
    grupos.deleteRecord();
    transaccion.commit();
}
