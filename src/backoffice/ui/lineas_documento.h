#pragma once

#include <QVariant>

#include <functional>
#include <optional>

class DataGrid;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace engine {
class Table;
}

// What the record dialogs of documents with lines (purchase and sale delivery notes, direct
// invoices) and their line dialogs share.

// The buttons under a document's line grid: add ("mas"), delete ("menos") and edit ("editar") a
// line. The grid's "+", "-" and Enter or double click press them while they are enabled.
struct BotonesLineas {
    QToolButton* mas = nullptr;
    QToolButton* menos = nullptr;
    QToolButton* editar = nullptr;
};
BotonesLineas botonesLineas(QWidget* dialogo, DataGrid* rejilla, const std::function<void()>& mas,
                            const std::function<void()>& menos, const std::function<void()>& editar);
// The buttons in a row, with the document navigator after them.
QHBoxLayout* filaBotonesLineas(const BotonesLineas& botones, QWidget* navegador);

// A new line at the end of the document's lines: Numlin the last one's + 1 (1 for the first),
// Cantidad 0 and the VAT rate given.
void anadeLineaNueva(engine::Table& lineas, const QVariant& iva);

// The Numlin of the current line (stepping back from the end) once the user confirmed its
// deletion; none without a line or without the confirmation.
std::optional<double> lineaConfirmadaParaBorrar(engine::Table& lineas);

// Writes a field of the line being typed; a value the field refuses is told.
void ponCampoLinea(engine::Table& lineas, const QString& campo, const QVariant& valor);
// Picks an article in the article browser; the one picked goes into the line's Ref and Concepto.
void eligeArticuloDeLinea(engine::Table& lineas);
