#pragma once

#include "printing/rendered_document.h"

#include <QPageLayout>

class QPrinter;

namespace printing {

QPageLayout pageLayoutOf(const PageSetup& page);

// Writes the pages to a PDF file; false when there are no pages or the file cannot be written.
bool exportPdf(const RenderedDocument& document, const QString& file);

// The printer of that name when it is installed, else the default printer (empty: none).
QString installedPrinterOrDefault(const QString& name);

// Prints every page on the named printer (the default printer when that one is not installed).
// False when there are no pages or no printer.
bool printDocument(const RenderedDocument& document, const QString& printerName);
// On a printer already set up (from the print dialog).
bool printDocument(const RenderedDocument& document, QPrinter& printer);

} // namespace printing
