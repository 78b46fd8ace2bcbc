/*
 * Writes the table as RTF, a text of control words in plain ASCII. The longest text of each column
 * sets its width, from which one row definition is made and repeated before each row, since RTF
 * keeps no table apart from its rows. The right edge of the last column also decides whether the
 * page is turned.
 */
#include "printing/escritores_exportacion.h"

#include "core/windows1252.h"

#include <algorithm>

namespace printing::escritura {

namespace {

// Twips per character of the table's 9-point type, and the limits of a column.
constexpr int kTwipsPorCaracter = 110;
constexpr int kColumnaMinima = 500;
constexpr int kColumnaMaxima = 4000;

QByteArray escapa(const QString& texto)
{
    QByteArray out;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF's own syntax and need a backslash before them.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\n') {
            // The blank ends the control word and is not shown.
            out += "\\line ";
        } else if (u == u'\r') {
            continue;
        } else if (u < 0x80) {
            // A real question mark leaves here, so a "?" from the encoder below can only mean that
            // Windows-1252 lacks the character.
            out += static_cast<char>(u);
        } else if (const QByteArray ansi = encodeWindows1252(QStringView(&c, 1)); ansi != "?") {
            // One byte in hexadecimal: é is E9 and becomes \'e9.
            out += QByteArray("\\'") + ansi.toHex();
        } else {
            out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
        }
    }
    return out;
}

} // namespace

QByteArray rtf(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    const size_t columnas = tabla.columnas.size();
    std::vector<qsizetype> caracteres(columnas, 1);
    for (size_t c = 0; c < columnas && c < static_cast<size_t>(tabla.cabecera.size()); ++c)
        caracteres[c] = tabla.cabecera[static_cast<qsizetype>(c)].size();
    for (const std::vector<CeldaExportada>& fila : tabla.filas)
        for (size_t c = 0; c < columnas && c < fila.size(); ++c)
            caracteres[c] = std::max(caracteres[c], fila[c].texto.size());

    QByteArray definicion = "\\trowd\\trgaph60\\trleft0";
    int borde = 0;
    for (size_t c = 0; c < columnas; ++c) {
        // \cellx wants the right edge measured from the table's left, so the widths add up: texts
        // of 5 and 10 characters give 730 and then 730 + 1280 = 2010.
        borde += std::clamp(static_cast<int>(caracteres[c]) * kTwipsPorCaracter + 180, kColumnaMinima, kColumnaMaxima);
        definicion += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                      "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                      QByteArray::number(borde);
    }
    // A4, turned when the table is wider than the upright page.
    const bool apaisado = borde > 11906 - 2 * 850;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    out += apaisado ? "\\paperw16838\\paperh11906\\landscape" : "\\paperw11906\\paperh16838";
    out += "\\margl850\\margr850\\margt850\\margb850\r\n\\f0\\fs18\r\n";
    // The braces keep the bold type and its 12 points (24 half points) to the title.
    if (!tabla.titulo.isEmpty())
        out += "{\\pard\\b\\fs24 " + escapa(tabla.titulo) + "\\par}\r\n";
    if (!tabla.cabecera.isEmpty()) {
        out += definicion + "\\trhdr\r\n\\pard";
        for (const QString& nombre : tabla.cabecera)
            out += "\\intbl\\ql{\\b " + escapa(nombre) + "}\\cell";
        out += "\\row\r\n";
    }
    int hechas = 0;
    const int total = static_cast<int>(tabla.filas.size());
    for (const std::vector<CeldaExportada>& fila : tabla.filas) {
        out += definicion + "\r\n\\pard";
        for (const CeldaExportada& celda : fila)
            out += (celda.numerica() ? "\\intbl\\qr{" : "\\intbl\\ql{") + escapa(celda.texto) + "}\\cell";
        out += "\\row\r\n";
        if (avance)
            avance(++hechas, total);
    }
    // The last brace closes the group opened at the start of the document.
    out += "\\pard\\par}\r\n";
    return out;
}

} // namespace printing::escritura
