#pragma once

#include "backoffice/lineas_venta.h"

#include <QString>

#include <functional>

class DataGrid;
class QWidget;

class QLayout;

namespace engine {
class Table;
}

// What the windows of the sale documents (delivery notes, direct invoices) share.

// The module's datasets of the document's headers ("alb", "dcli") and of their lines ("lalb",
// "ldcli"); their data sources are "ds" + the name.
QString datasetCabecera(DocumentoVenta clase);
QString datasetLineas(DocumentoVenta clase);

// The read-only grid of the current document's lines (the module's data source `fuente`): Ref,
// Concepto, Cantidad when asked, Precio, Dto and "Importe".
DataGrid* rejillaLineasVenta(QWidget* padre, const QString& fuente, bool conCantidad);

// The layout of a sale documents' window: its filter row, then the toolbar, then the documents
// over their lines.
void distribuyeVentanaDocumentos(QWidget* ventana, QLayout* filtro, QWidget* barra, QWidget* documentos,
                                 QWidget* lineas);

// Deletes the current document of `cabecera` with its lines in one transaction (a failure rolls
// it all back and says nothing), then reads the articles, the lines and the documents again.
void borraDocumentoActual(engine::Table& cabecera, const QString& lineas, DocumentoVenta clase);

// A dataset of the module back to how other windows expect it: no edit, primary index, no range.
void restableceDataset(const QString& nombre);

void avisoDocumento(const QString& texto);

// A document of the header dataset by its series and number.
struct ClaveDocumento {
    QString serie;
    double numero = 0;
};

// A new document opened in its dialog (`abreDialogo`): the header appended with the series, the
// number it would take now, today's date, bases 0 and the company's rates. What the dialog left
// unposted is dropped; the document the header stands on afterwards.
ClaveDocumento nuevoDocumento(engine::Table& cabecera, DocumentoVenta clase, const QString& serie,
                              const std::function<void()>& abreDialogo);
// The current document (when there is one, stepping back from the end) opened in its dialog in
// edit; the same afterwards.
ClaveDocumento editaDocumento(engine::Table& cabecera, DocumentoVenta clase, const std::function<void()>& abreDialogo);
// The articles, the documents and their lines read again, the documents standing on `documento`
// when it is among those shown.
void releeDocumentos(DocumentoVenta clase, const ClaveDocumento& documento);
