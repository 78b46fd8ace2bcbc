#pragma once

#include <QString>

namespace engine {
class Database;
class Query;
} // namespace engine

// The article catalogue's rules (ARTICULO.DB and each article's supplier prices in artprov).

// The net cost of a price with a discount is `costeNeto` (data/totales_documento.h): an article's
// last cost from its tariff-1 price and a supplier row's cost from the supplier's list price, when
// the discount is not 0; a discount of 0 leaves the typed cost.

// Deletes an article and every supplier row of its reference in one transaction of the course's
// database: all of them go, or, when any delete fails (a row another desktop edits, the
// database refusing), none. Throws the engine's error on failure.
void borraArticulo(engine::Database& curso, const QString& ref);

// Deletes the supplier rows of a reference that no stored article has (rows posted for a new
// article whose dialog was then cancelled), in one transaction; the rows of a stored article stay.
// Throws the engine's error on failure.
void borraProveedoresSinArticulo(engine::Database& curso, const QString& ref);

// The free search of articles by two fragments of their description, both of which must occur,
// in either order, case and accents ignored; an empty second fragment matches every description.
// The fragments are bound as parameters; `soloStock` adds the only other line the text may have,
// "and stock>0". The query gives ref, nombre, stock, pventa and iva.
void preparaBusquedaArticulos(engine::Query& query, const QString& fragmento1, const QString& fragmento2,
                              bool soloStock);
