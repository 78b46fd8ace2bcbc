#pragma once

#include "backoffice/lineas_venta.h"

#include <QString>

class DataGrid;
class QWidget;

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

// Deletes the current document of `cabecera` with its lines in one transaction (a failure rolls
// it all back and says nothing), then reads the articles, the lines and the documents again.
void borraDocumentoActual(engine::Table& cabecera, const QString& lineas, DocumentoVenta clase);

// A dataset of the module back to how other windows expect it: no edit, primary index, no range.
void restableceDataset(const QString& nombre);

void avisoDocumento(const QString& texto);
