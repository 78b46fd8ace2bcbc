/*
 * Writes the table as DIF or SYLK text and encodes it as Windows-1252. Both writers first get one
 * list of rows from celdas, where the header, if any, is simply the first row, then write their
 * records in a single pass. numeroPlano and unaLinea shape the values for both, and progress
 * counts only the data rows.
 */
#include "printing/escritores_exportacion.h"

#include "core/windows1252.h"
#include "engine/values.h"

// The two plain-text spreadsheet formats older programs exchange: DIF and SYLK.
namespace printing::escritura {

namespace {

// A number as both formats write it: a point for decimals, no grouping, no exponent.
QString numeroPlano(const CeldaExportada& celda)
{
    const double v = engine::variantToDouble(celda.valor);
    QString texto = QString::number(v, 'g', 15);
    // The 'g' form turns to an exponent for very large or small numbers: 1e+15 is written again as
    // 1000000000000000.000000000000000 and cut to 1000000000000000. The trimming stops once the
    // point is gone, so the zeros of the whole part stay.
    if (texto.contains(QLatin1Char('e'))) {
        texto = QString::number(v, 'f', 15);
        while (texto.contains(QLatin1Char('.')) && (texto.endsWith(QLatin1Char('0')) || texto.endsWith(QLatin1Char('.'))))
            texto.chop(1);
    }
    return texto;
}

QString unaLinea(QString texto)
{
    // The pair goes first so that it leaves one blank and not two.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return texto;
}

// The header's names and the rows, each cell with the value to write.
std::vector<std::vector<CeldaExportada>> celdas(const TablaExportada& tabla)
{
    std::vector<std::vector<CeldaExportada>> filas;
    if (!tabla.cabecera.isEmpty()) {
        std::vector<CeldaExportada> cabecera;
        // Names become text cells, so the writers need no separate case for the header.
        for (const QString& nombre : tabla.cabecera)
            cabecera.push_back({nombre, engine::FieldKind::Alpha, nombre, {}});
        filas.push_back(std::move(cabecera));
    }
    filas.insert(filas.end(), tabla.filas.begin(), tabla.filas.end());
    return filas;
}

} // namespace

QByteArray dif(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    const std::vector<std::vector<CeldaExportada>> filas = celdas(tabla);
    QString out;
    const auto cabecera = [&out](const QString& tema, qsizetype numero, const QString& texto) {
        out += QStringLiteral("%1\r\n0,%2\r\n\"%3\"\r\n").arg(tema).arg(numero).arg(texto);
    };
    cabecera(QStringLiteral("TABLE"), 1, unaLinea(tabla.titulo).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    cabecera(QStringLiteral("VECTORS"), static_cast<qsizetype>(tabla.columnas.size()), {});
    // The header counts as a tuple: with 10 rows and a header this is 11, the number of BOT
    // records that follow.
    cabecera(QStringLiteral("TUPLES"), static_cast<qsizetype>(filas.size()), {});
    cabecera(QStringLiteral("DATA"), 0, {});
    const size_t primeraFila = tabla.cabecera.isEmpty() ? 0 : 1;
    const int total = static_cast<int>(tabla.filas.size());
    for (size_t f = 0; f < filas.size(); ++f) {
        out += QStringLiteral("-1,0\r\nBOT\r\n");
        for (const CeldaExportada& celda : filas[f]) {
            if (celda.numerica())
                out += QStringLiteral("0,%1\r\nV\r\n").arg(numeroPlano(celda));
            else
                out += QStringLiteral("1,0\r\n\"%1\"\r\n").arg(unaLinea(celda.texto).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
        }
        // With a header, row 0 reports nothing and row 1 reports 1 of total.
        if (avance && f >= primeraFila)
            avance(static_cast<int>(f - primeraFila + 1), total);
    }
    out += QStringLiteral("-1,0\r\nEOD\r\n");
    return encodeWindows1252(out);
}

QByteArray sylk(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    const std::vector<std::vector<CeldaExportada>> filas = celdas(tabla);
    const qsizetype columnas = static_cast<qsizetype>(tabla.columnas.size());
    const qsizetype numFilas = static_cast<qsizetype>(filas.size());
    QString out = QStringLiteral("ID;Ppumbrel;N;E\r\n");
    // Announces the size, then the same range counted from 0; max keeps an empty table from giving
    // -1.
    out += QStringLiteral("B;Y%1;X%2;D0 0 %3 %4\r\n").arg(numFilas).arg(columnas).arg(std::max<qsizetype>(numFilas - 1, 0)).arg(std::max<qsizetype>(columnas - 1, 0));
    const size_t primeraFila = tabla.cabecera.isEmpty() ? 0 : 1;
    const int total = static_cast<int>(tabla.filas.size());
    for (size_t f = 0; f < filas.size(); ++f) {
        for (size_t c = 0; c < filas[f].size(); ++c) {
            const CeldaExportada& celda = filas[f][c];
            // Each record carries its own row and column, so an empty cell can be left out without
            // moving the others.
            if (celda.valor.isNull() && celda.texto.isEmpty())
                continue;
            // A semicolon separates the fields of a record, so inside a text it is doubled.
            const QString valor = celda.numerica()
                                      ? numeroPlano(celda)
                                      : QLatin1Char('"') + unaLinea(celda.texto).replace(QLatin1Char(';'), QStringLiteral(";;")) + QLatin1Char('"');
            // Rows and columns count from 1: the third cell of the first row is Y1;X3.
            out += QStringLiteral("C;Y%1;X%2;K%3\r\n").arg(f + 1).arg(c + 1).arg(valor);
        }
        if (avance && f >= primeraFila)
            avance(static_cast<int>(f - primeraFila + 1), total);
    }
    out += QStringLiteral("E\r\n");
    return encodeWindows1252(out);
}

} // namespace printing::escritura
