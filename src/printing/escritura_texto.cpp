/*
 * Lays the table out as plain text in two passes. The first stores every text with its alignment
 * and finds the widest text of each column; the second pads them to those widths, since no line
 * can be written before all the rows are known. The header, underlined with dashes, goes through
 * the same steps as the rows.
 */
#include "printing/escritores_exportacion.h"

#include <QStringList>

#include <algorithm>

namespace printing::escritura {

namespace {

// Line ends and tabs inside a value would break the columns.
QString unaLinea(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QLatin1Char('\n'), QLatin1Char('\r'), QLatin1Char('\t')})
        texto.replace(c, QLatin1Char(' '));
    return texto;
}

} // namespace

QByteArray textoAlineado(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    const qsizetype columnas = static_cast<qsizetype>(tabla.columnas.size());
    std::vector<QStringList> textos;
    std::vector<std::vector<bool>> derecha;
    QList<qsizetype> ancho(columnas, 0);
    // Each row must bring at least one text per column, as this and linea read them by column
    // number.
    const auto anota = [&](const QStringList& fila, std::vector<bool> aLaDerecha) {
        for (qsizetype c = 0; c < columnas; ++c)
            ancho[c] = std::max(ancho[c], fila[c].size());
        textos.push_back(fila);
        derecha.push_back(std::move(aLaDerecha));
    };
    // The header follows the kind of its column, while in the rows each cell decides for itself.
    std::vector<bool> numericas;
    for (const ColumnaExportada& c : tabla.columnas)
        numericas.push_back(engine::isNumericKind(c.tipo));
    if (!tabla.cabecera.isEmpty())
        anota(tabla.cabecera, numericas);
    for (const std::vector<CeldaExportada>& celdas : tabla.filas) {
        QStringList fila;
        std::vector<bool> aLaDerecha;
        for (const CeldaExportada& celda : celdas) {
            fila << unaLinea(celda.texto);
            aLaDerecha.push_back(celda.numerica());
        }
        anota(fila, std::move(aLaDerecha));
    }

    QString out;
    if (!tabla.titulo.isEmpty())
        out += tabla.titulo + QStringLiteral("\r\n\r\n");
    const auto linea = [&](const QStringList& fila, const std::vector<bool>& aLaDerecha) {
        QStringList campos;
        for (qsizetype c = 0; c < columnas; ++c) {
            const int w = static_cast<int>(ancho[c]);
            // With widths 6 and 4, Ana and 12 give "Ana", three blanks of padding, the two between
            // columns, two more and "12".
            campos << (aLaDerecha[static_cast<size_t>(c)] ? fila[c].rightJustified(w) : fila[c].leftJustified(w));
        }
        QString texto = campos.join(QStringLiteral("  "));
        // Padding after the last text serves no column and is cut off.
        while (texto.endsWith(QLatin1Char(' ')))
            texto.chop(1);
        out += texto + QStringLiteral("\r\n");
    };
    size_t i = 0;
    if (!tabla.cabecera.isEmpty()) {
        linea(textos[0], derecha[0]);
        QStringList rayas;
        for (qsizetype c = 0; c < columnas; ++c)
            rayas << QString(ancho[c], QLatin1Char('-'));
        linea(rayas, numericas);
        // The header is the first stored row and has been written already.
        i = 1;
    }
    const int total = static_cast<int>(tabla.filas.size());
    for (int hechas = 1; i < textos.size(); ++i, ++hechas) {
        linea(textos[i], derecha[i]);
        if (avance)
            avance(hechas, total);
    }
    return out.toUtf8();
}

} // namespace printing::escritura
