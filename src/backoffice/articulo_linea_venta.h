#pragma once

#include <QString>

#include <array>
#include <optional>

namespace engine {
class Database;
}

// What a line of a delivery note or of a direct invoice takes from the article typed in it.
struct ArticuloLineaVenta {
    QString ref;         // the article's own reference (a bar code typed is replaced by it)
    QString nombre;
    bool editable = false; // Editar "S": the line's description may be typed over
    double precio = 0;     // the price of the customer's tariff
    double pcoste = 0;     // the average cost
    double iva = 0;        // the document's rate of the article's class
};

// The article of a reference, or of a bar code when no reference is that text; none for an
// empty text or an unknown one. Its price is the one of the customer's tariff (alumnos Tarifa),
// its rate the one of the document's rates Iva1..Iva3 (copied from IVAN, IVAR, IVAS) for the
// article's class "N", "R" or "S" (any other class: the first).
std::optional<ArticuloLineaVenta> articuloLineaVenta(engine::Database& curso, const QString& texto,
                                                      const QString& tarifa,
                                                      const std::array<double, 3>& tiposDocumento);

// Whether a line of `cantidad` units of `ref` leaves a stocked article (Cstock "S") below 0; the
// units the line already took (`cantidadAnterior` of `refAnterior`, as stored) count as in stock
// again when it is the same article. A warning only: the line may be saved all the same.
bool stockInsuficiente(engine::Database& curso, const QString& ref, double cantidad, const QString& refAnterior,
                       double cantidadAnterior);
