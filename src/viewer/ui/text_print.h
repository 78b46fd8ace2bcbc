#pragma once

#include <QString>

class QFont;

// Prints a text as one job on the printer of printing::PrinterProvider: every line of it, in the
// font given, half an inch inside the page, wrapped where a line is wider than the page. False when
// there is no printer or the job could not start.
bool printTextLines(const QString& text, const QFont& font);
