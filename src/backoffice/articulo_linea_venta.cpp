#include "backoffice/articulo_linea_venta.h"

#include "backoffice/albaranes_compra.h"
#include "backoffice/lineas_venta.h"
#include "engine/table.h"

namespace {

const QString kArticulos = QStringLiteral("ARTICULO.DB");

// Moves `articulos` to the article of the reference, or else of the bar code; false when none.
// Either way the table is ranged to the one key before it opens, so that no other article is read.
bool buscaArticulo(engine::Table& articulos, const QString& texto)
{
    if (texto.isEmpty())
        return false;
    if (articulos.rangeToKey({texto}))
        return true;
    articulos.close();
    articulos.setIndexName(QStringLiteral("IBARRAS"));
    // The index compares as its collation does; the bar code itself must be the one typed.
    return articulos.rangeToKey({texto}) && articulos.locate(QStringLiteral("Barras"), texto);
}

} // namespace

std::optional<ArticuloLineaVenta> articuloLineaVenta(engine::Database& curso, const QString& texto,
                                                      const QString& tarifa,
                                                      const std::array<double, 3>& tiposDocumento)
{
    engine::Table articulos(curso, kArticulos);
    if (!buscaArticulo(articulos, texto.trimmed()))
        return std::nullopt;
    ArticuloLineaVenta a;
    a.ref = articulos.field(QStringLiteral("Ref")).asString();
    a.nombre = articulos.field(QStringLiteral("Nombre")).asString();
    a.editable = articulos.field(QStringLiteral("Editar")).asString().trimmed() == QLatin1String("S");
    a.precio = articulos.field(campoPrecioTarifa(tarifa)).asFloat();
    a.pcoste = articulos.field(QStringLiteral("Pcostem")).asFloat();
    a.iva = AlbaranesCompra::ivaDeClase(articulos.field(QStringLiteral("Iva")).asString(), tiposDocumento);
    return a;
}

bool stockInsuficiente(engine::Database& curso, const QString& ref, double cantidad, const QString& refAnterior,
                       double cantidadAnterior)
{
    if (cantidad <= 0)
        return false;
    if (ref.trimmed().isEmpty())
        return false;
    engine::Table articulos(curso, kArticulos);
    if (!articulos.rangeToKey({ref.trimmed()}) ||
        articulos.field(QStringLiteral("Cstock")).asString() != QLatin1String("S"))
        return false;
    const double devuelto = refAnterior.trimmed() == ref.trimmed() ? cantidadAnterior : 0;
    return articulos.field(QStringLiteral("Stock")).asFloat() + devuelto - cantidad < 0;
}
