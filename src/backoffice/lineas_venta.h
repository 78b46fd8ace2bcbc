#pragma once

#include <QString>

#include <array>
#include <optional>

namespace engine {
class Database;
}

// The sale documents with lines: student delivery notes (CABALB.DB, lines LINALB.DB, numbered by
// Albaran) and direct invoices (cabfdir.DB, lines linfdir.DB, numbered by Factura). Their headers
// keep one taxable base per VAT rate of the document (Iva1..Iva3, copied from the company rates
// when it was made) and Base0 for the lines at rate 0: each base is the sum of the amounts of the
// lines of its rate. Stocked articles (Cstock "S") lose the quantity of their lines.
enum class DocumentoVenta { Albaran, FacturaDirecta };

// One line as the line dialog gives it (the amount is worked out from it).
struct LineaVenta {
    double numlin = 0;
    QString ref;
    QString concepto;
    double cantidad = 0;
    double precio = 0;
    double dto = 0;
    double pcoste = 0;
    double iva = 0;
};

// The base a line of VAT rate `iva` adds to: 0 (Base0) for rate 0, 1..3 for the first of the
// document's rates Iva1..Iva3 that equals it; none when no rate does.
std::optional<int> baseDelTipo(double iva, const std::array<double, 3>& tiposDocumento);

// The article's price field of a customer's tariff (alumnos Tarifa): "2" Pventa2, "3" Pventa3,
// every other value (empty, "1") Pventa.
QString campoPrecioTarifa(const QString& tarifa);

// The line changes of one document. Each is one transaction of the course's database over the
// articles, the lines and the header: all of it is written or, on any failure, none of it (the
// engine's error goes on to the caller).
class LineasVenta {
public:
    LineasVenta(engine::Database& curso, DocumentoVenta clase);

    // Writes `linea` (new when `anterior` is empty, numbered 1 + the document's highest line number
    // whatever Numlin it brings; else in place of the stored line of the Numlin of `anterior`; only
    // its Numlin is read, the rest is taken from the stored row). Returns the line's number. When the
    // article or the quantity changed, the old quantity goes back to the old article's stock and
    // the new one comes out of the new article's. The old amount
    // leaves the base of its rate, the new one enters the base of its own. A rate that is none of
    // the document's: "Tipo de IVA no válido", nothing written.
    double grabaLinea(const QString& serie, double numero, const std::optional<LineaVenta>& anterior,
                      const LineaVenta& linea);

    // Deletes one line: its quantity back to stock, its amount out of its base.
    void borraLinea(const QString& serie, double numero, double numlin);

    // Deletes the document with all its lines, their quantities back to stock. A delivery note
    // already invoiced is refused: "Albaran ya está facturado".
    void borraDocumento(const QString& serie, double numero);

    const QString& tablaCabecera() const { return m_cabecera; }
    const QString& tablaLineas() const { return m_lineas; }
    const QString& campoNumero() const { return m_campoNumero; }

private:
    engine::Database& m_curso;
    DocumentoVenta m_clase;
    QString m_cabecera;
    QString m_lineas;
    QString m_campoNumero;
};
