/*
 * Writes the exported table as delimited text, for a file or for the clipboard. Both entry points
 * pass lineas a function that makes one value fit its format, a separator and a line end; lineas
 * writes the header if there is one, then the rows, calling avance after each row. The clipboard
 * gets a QString, the file UTF-8 bytes.
 */
#include "printing/escritores_exportacion.h"

#include <QStringList>

namespace printing::escritura {

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

QString campoCsv(const QString& texto, QChar separador)
{
    // A value without separator, quote or line end stays as it is; with ; as separator, a;"b"
    // becomes "a;""b""".
    if (!texto.contains(separador) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n')) &&
        !texto.contains(QLatin1Char('\r')))
        return texto;
    QString entre = texto;
    entre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + entre + QLatin1Char('"');
}

// Tabs and line ends inside a value would start another column or row.
QString campoTabulado(QString texto)
{
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        texto.replace(c, QLatin1Char(' '));
    return texto;
}

QString lineas(const TablaExportada& tabla, const std::function<QString(const QString&)>& campo, const QString& separador,
               const QString& finLinea, const AvanceExportacion& avance)
{
    QString out;
    const auto linea = [&](const QStringList& textos) {
        QStringList campos;
        for (const QString& t : textos)
            campos << campo(t);
        out += campos.join(separador) + finLinea;
    };
    if (!tabla.cabecera.isEmpty())
        linea(tabla.cabecera);
    int hechas = 0;
    // Counts the data rows alone, so the header moves no progress.
    const int total = static_cast<int>(tabla.filas.size());
    for (const std::vector<CeldaExportada>& fila : tabla.filas) {
        QStringList textos;
        for (const CeldaExportada& celda : fila)
            textos << celda.texto;
        linea(textos);
        if (avance)
            avance(++hechas, total);
    }
    return out;
}

} // namespace

QByteArray delimitado(const TablaExportada& tabla, QChar separador, const AvanceExportacion& avance)
{
    // With a tab as separator, tabs and line ends are blanked instead of quoted.
    const bool tabulado = separador == QLatin1Char('\t');
    const auto campo = [separador, tabulado](const QString& t) { return tabulado ? campoTabulado(t) : campoCsv(t, separador); };
    return QByteArray("\xEF\xBB\xBF") + lineas(tabla, campo, QString(separador), kFinLinea, avance).toUtf8();
}

QString portapapeles(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    return lineas(tabla, campoTabulado, QStringLiteral("\t"), QStringLiteral("\n"), avance);
}

} // namespace printing::escritura
