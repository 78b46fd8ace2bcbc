/*
 * Deletes articles together with their supplier rows, and builds the catalogue search. Both
 * deletions open a transaction first and then call the same helper for the artprov rows, so the
 * rows and the check or deletion of the article commit together. The search only prepares the
 * query; running it is left to the caller.
 */
#include "backoffice/articulos.h"

#include "engine/database.h"
#include "engine/query.h"
#include "engine/table.h"

#include <QStringList>

namespace {

const QString kArticulos = QStringLiteral("ARTICULO.DB");
const QString kArtprov = QStringLiteral("artprov");

// Inside the caller's transaction.
void borraFilasProveedor(engine::Database& curso, const QString& ref)
{
    engine::Table artprov(curso, kArtprov);
    artprov.open();
    // Narrows artprov to the one reference; without this range, deleteAll would reach the rows of
    // other articles too.
    artprov.setRange({ref}, {ref});
    artprov.deleteAll();
}

} // namespace


void borraArticulo(engine::Database& curso, const QString& ref)
{
    engine::TransactionGuard transaccion(curso);
    borraFilasProveedor(curso, ref);
    engine::Table articulos(curso, kArticulos);
    articulos.open();
    // A reference with no stored article is no error: its supplier rows still go.
    if (articulos.findKey({ref}))
        articulos.deleteRecord();
    transaccion.commit();
}

void borraProveedoresSinArticulo(engine::Database& curso, const QString& ref)
{
    engine::TransactionGuard transaccion(curso);
    engine::Table articulos(curso, kArticulos);
    articulos.open();
    if (!articulos.findKey({ref}))
        borraFilasProveedor(curso, ref);
    transaccion.commit();
}

void preparaBusquedaArticulos(engine::Query& query, const QString& fragmento1, const QString& fragmento2,
                              bool soloStock)
{
    query.close();
    query.clearParams();
    // Without `soloStock` its line stays blank. Fragments "tor" and "" bind as "%tor%" and "%%".
    query.setSql(QStringList{QStringLiteral("select ref,nombre,stock,pventa,iva"), QStringLiteral("from articulo"),
                             QStringLiteral("where  (es_pliega(nombre) like es_pliega(:texto))"),
                             QStringLiteral("and (es_pliega(nombre) like es_pliega(:texto1))"),
                             soloStock ? QStringLiteral("and stock>0") : QString(), QString()}
                     .join(QLatin1Char('\n')));
    query.setParam(QStringLiteral("texto"), QStringLiteral("%") + fragmento1 + QStringLiteral("%"));
    query.setParam(QStringLiteral("texto1"), QStringLiteral("%") + fragmento2 + QStringLiteral("%"));
    query.takeFieldsFrom(kArticulos);
}
