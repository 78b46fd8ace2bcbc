#pragma once

#include "printing/exportacion_datos.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// The writers of each export format: the bytes of the whole file. Each tells `avance` after every
// row. Lines end in CR LF, as the office programs that open them expect.
namespace printing::escritura {

// CSV (RFC 4180: fields with the separator, quotes or line ends go between quotes, quotes doubled)
// and tab-separated text (tabs and line ends inside a value become blanks); UTF-8 with its byte
// order mark, so that spreadsheets read the accents.
QByteArray delimitado(const TablaExportada& tabla, QChar separador, const AvanceExportacion& avance);
// Tab-separated rows without quoting, for the clipboard (line ends "\n").
QString portapapeles(const TablaExportada& tabla, const AvanceExportacion& avance);
// Columns padded with blanks to their widest text, numbers to the right; UTF-8.
QByteArray textoAlineado(const TablaExportada& tabla, const AvanceExportacion& avance);
// An HTML page with the title and one table; UTF-8.
QByteArray html(const TablaExportada& tabla, const AvanceExportacion& avance);
// A rich-text document with one table (Windows-1252 with \u escapes for the other characters).
QByteArray rtf(const TablaExportada& tabla, const AvanceExportacion& avance);
// Data Interchange Format: one tuple per row, numbers as numbers; Windows-1252.
QByteArray dif(const TablaExportada& tabla, const AvanceExportacion& avance);
// Symbolic Link: one cell record per value, numbers as numbers; Windows-1252.
QByteArray sylk(const TablaExportada& tabla, const AvanceExportacion& avance);
// An .xlsx workbook with one sheet: numbers as numbers, dates as dates, header in bold.
// Empty, with the reason in *error, when it cannot be made.
QByteArray xlsx(const TablaExportada& tabla, const AvanceExportacion& avance, QString* error);
// A .docx document with the title and one table.
QByteArray docx(const TablaExportada& tabla, const AvanceExportacion& avance, QString* error);

} // namespace printing::escritura
