#pragma once

#include "printing/print_bitmap.h"

#include <QString>

class QFont;

// Prints a text as one job on the printer of printing::PrinterProvider: every line of it, in the
// font given, half an inch inside the page, wrapped where a line is wider than the page. NoPrinter
// when there is no printer, Failed when the job could not start.
printing::PrintOutcome printTextLines(const QString& text, const QFont& font);
