#pragma once

#include "printing/imprime_plantilla.h"

#include <QList>
#include <QString>

#include <functional>

class IniFile;

namespace engine {
class Cursor;
class Table;
} // namespace engine

// Printing and sending the sale documents (delivery notes, direct invoices) through user templates.

// The request for a document's template: the printer of the print settings for documents, and the
// band "PIEPAGINA" laid out only once `lineas` (the document's lines, walked by the template) are
// exhausted, so that the footer follows the last line.
printing::ImpresionPlantilla peticionDocumentoVenta(const QString& plantilla, engine::Cursor& lineas);

// The invoice template that goes out by e-mail: [Plantillas] "Traducciones" of the settings file,
// "factura_b.qr2" when the key is empty.
QString plantillaFacturaCorreo(const IniFile& ini);

// The e-mail of an invoice: "FRA Nº " + number as subject, and its text signed by the academy.
QString asuntoCorreoFactura(double numero);
QString textoCorreoFactura(double numero, const QString& nombreEmpresa);

// Where a document's template goes: printing::imprimePlantilla (preview or printer as the print
// settings say) unless told otherwise.
using ImprimeDocumento = std::function<bool(const printing::ImpresionPlantilla&)>;

// A direct invoice: series and number.
using ClaveFactura = std::pair<QString, double>;

// Prints the direct invoices `claves` of `facturas` (the module's dcli, whose lines follow it) one
// after another through `plantilla` with `imprime`, the table ranged to each invoice alone while
// it is laid out (`antesDeCada` runs then, before it prints; an invoice no longer there is passed
// over). Once the last is done the table is left without range on the index it had, standing on
// the last invoice laid out. How many were printed.
int imprimeFacturasDirectas(engine::Table& facturas, engine::Cursor& lineas, const QList<ClaveFactura>& claves,
                            const QString& plantilla, const ImprimeDocumento& imprime,
                            const std::function<void()>& antesDeCada = {});

// One invoice (series, number) as imprimeFacturasDirectas prints it. True when printed.
bool imprimeFacturaDirecta(engine::Table& facturas, engine::Cursor& lineas, const QString& serie, double numero,
                           const QString& plantilla, const ImprimeDocumento& imprime);

// Writes the direct invoice (series, number) of `facturas` (the module's dcli, whose lines follow
// it) to `carpetaExportar`/<number>.pdf (the series is not part of the name: a later export of
// the same number replaces it), making the folder when missing. The table is ranged to the one
// invoice while it is laid out, as imprimeFacturaDirecta. The path written, empty when it could
// not be.
QString exportaFacturaPdf(engine::Table& facturas, engine::Cursor& lineas, const QString& serie, double numero,
                          const QString& plantilla, const QString& carpetaExportar);
