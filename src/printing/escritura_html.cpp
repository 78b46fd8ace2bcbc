/*
 * Builds a whole HTML page as one string and returns it in UTF-8. The page carries its own style,
 * so it needs no other file; the table follows the title, with the header in thead and the rows in
 * tbody. Titles, names and values go through escapa before they are put into the markup.
 */
#include "printing/escritores_exportacion.h"

namespace printing::escritura {

namespace {

QString escapa(const QString& texto)
{
    // Escaping comes first: done after the line ends, it would turn the <br> tags into visible
    // text.
    QString out = texto.toHtmlEscaped();
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

} // namespace

QByteArray html(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    const QString titulo = escapa(tabla.titulo);
    QString out = QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"es\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                                 "<title>%1</title>\r\n<style>\r\n"
                                 "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\r\n"
                                 "th, td { border: 1px solid #999; padding: 2px 6px; }\r\n"
                                 "th { background: #e0e0e0; }\r\n"
                                 "td.numero { text-align: right; }\r\n"
                                 "</style>\r\n</head>\r\n<body>\r\n")
                      .arg(titulo);
    if (!titulo.isEmpty())
        out += QStringLiteral("<h1>%1</h1>\r\n").arg(titulo);
    out += QStringLiteral("<table>\r\n");
    // Without names the whole thead is left out, and the table begins with the data.
    if (!tabla.cabecera.isEmpty()) {
        out += QStringLiteral("<thead>\r\n<tr>");
        for (const QString& nombre : tabla.cabecera)
            out += QStringLiteral("<th>%1</th>").arg(escapa(nombre));
        out += QStringLiteral("</tr>\r\n</thead>\r\n");
    }
    out += QStringLiteral("<tbody>\r\n");
    int hechas = 0;
    const int total = static_cast<int>(tabla.filas.size());
    for (const std::vector<CeldaExportada>& fila : tabla.filas) {
        out += QStringLiteral("<tr>");
        // The class only ties the number to the style above that aligns it right; the text shown
        // is the cell's own.
        for (const CeldaExportada& celda : fila)
            out += (celda.numerica() ? QStringLiteral("<td class=\"numero\">%1</td>") : QStringLiteral("<td>%1</td>"))
                       .arg(escapa(celda.texto));
        out += QStringLiteral("</tr>\r\n");
        if (avance)
            avance(++hechas, total);
    }
    out += QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return out.toUtf8();
}

} // namespace printing::escritura
