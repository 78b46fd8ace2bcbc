#pragma once

#include "backoffice/lineas_venta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace engine {
class Database;
}

// A new delivery note or direct invoice as its dialog first stores it.
struct CabeceraVenta {
    QString serie;
    double numero = 0;
    // The number is the one the window proposed and the user left as it was: it is taken again when
    // the header is stored, so two desktops that were proposed the same number get one each.
    bool numeroPropuesto = true;
    QDate fecha;
    QString cliente;
    QString nombre;
    QList<std::pair<QString, QVariant>> otrosCampos; // Observ, Fpago1 ...
};

// The number a new document of the series would take now: a direct invoice the larger of its
// series' counter (FACTURAA, FACTURAB, FACTURAC: the next number) and the highest invoice of the
// series + 1; a delivery note the highest note of the series + 1 (1 in an empty series).
double numeroPropuesto(engine::Database& curso, DocumentoVenta clase, const QString& serie);

// Stores a new header with bases 0 and the company's rates (Iva1..Iva3 from IVAN, IVAR, IVAS,
// Re1..Re3 from Re1..Re3), in one transaction that holds the row of the company parameters, so that
// desktops number in turn: a proposed number is taken again there (numeroPropuesto); a typed number
// that the series has already gives "Error en la tabla CABFDIR" / "Código ya existe" (KeyViolation)
// and nothing is written. A direct invoice moves its series' counter to number + 1 when it is not
// already past it. Returns the number stored.
double grabaCabeceraNueva(engine::Database& curso, DocumentoVenta clase, const CabeceraVenta& cabecera);

// The counter field of a direct-invoice series: "FACTURAA", "FACTURAB" or "FACTURAC"; DbError for
// any other series.
QString campoContadorFactura(const QString& serie);
