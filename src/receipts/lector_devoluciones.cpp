/*
 * Parses a bank's returns file line by line into a list of returned debits, cutting each value
 * from fixed character positions. The first three characters decide what a line is. The first bad
 * return record ends the reading with an error, so a caller gets either every return or none.
 * Reading from disk only loads the bytes and hands them to the same parser.
 */
#include "receipts/lector_devoluciones.h"

#include "core/windows1252.h"
#include "data/helpers_texto.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kLongitudDevolucion = 114;

// The field at 1-based positions `desde` to `hasta` of a line long enough for it.
QString campo(const QString& linea, int desde, int hasta) { return linea.mid(desde - 1, hasta - desde + 1); }

// A ddmmyy date of six digits, "yy" in this century.
QDate fechaDdmmyy(const QString& texto)
{
    if (texto.size() != 6 || !esnumerico(texto))
        return {};
    // QDate makes an impossible day an invalid date, which the callers test: "290224" gives 29
    // February 2024, "300224" an invalid date.
    return QDate(2000 + QStringView(texto).mid(4, 2).toInt(), QStringView(texto).mid(2, 2).toInt(),
                 QStringView(texto).left(2).toInt());
}

LecturaDevoluciones rechazo(int linea, const QString& motivo)
{
    // Starts from an empty result, so returns read from earlier lines are dropped.
    LecturaDevoluciones lectura;
    lectura.error = QStringLiteral("Fichero de devoluciones no válido, línea %1: %2").arg(linea).arg(motivo);
    return lectura;
}

} // namespace

LecturaDevoluciones leeDevoluciones(const QByteArray& contenido)
{
    LecturaDevoluciones lectura;
    const QList<QByteArray> lineas = contenido.split('\n');
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QByteArray bytes = lineas.at(i);
        // The CR of a CRLF ending would otherwise count as a character in the length check.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Windows-1252 has one byte per character, so positions in the text match those in the
        // file.
        const QString linea = decodeWindows1252(bytes);
        const int numero = static_cast<int>(i + 1);
        // With several such records, the last readable date stands.
        if (linea.startsWith(QLatin1String("519"))) {
            // The file's return date; one that cannot be read leaves the date the office gave.
            if (const QDate fecha = fechaDdmmyy(campo(linea, 17, 22)); fecha.isValid())
                lectura.fechaDevolucion = fecha;
            continue;
        }
        if (!linea.startsWith(QLatin1String("569")))
            continue;
        // Checked before any field is cut, as mid() would quietly return a shorter text past the
        // end.
        if (linea.size() < kLongitudDevolucion)
            return rechazo(numero, QStringLiteral("el registro de devolución tiene %1 caracteres y debe tener al menos %2")
                                       .arg(linea.size())
                                       .arg(kLongitudDevolucion));
        Devolucion devolucion;
        const QString importe = campo(linea, 89, 98);
        if (!esnumerico(importe))
            return rechazo(numero, QStringLiteral("el importe \"%1\" no es un número").arg(importe));
        // Ten digits can exceed 32 bits; "0000012345" becomes 12345 cents, that is 123.45.
        devolucion.importeCentimos = importe.toLongLong();
        const QString fecha = campo(linea, 99, 104);
        devolucion.fecha = fechaDdmmyy(fecha);
        if (!devolucion.fecha.isValid())
            return rechazo(numero, QStringLiteral("la fecha \"%1\" no es válida").arg(fecha));
        devolucion.socio = campo(linea, 17, 28).trimmed();
        devolucion.nombre = campo(linea, 29, 63).trimmed();
        devolucion.recibo = campo(linea, 105, 114).trimmed();
        lectura.devoluciones << devolucion;
    }
    // A return date alone is not enough: it is dropped too.
    if (lectura.devoluciones.isEmpty()) {
        LecturaDevoluciones vacia;
        vacia.error = QStringLiteral("Fichero de devoluciones no válido: no tiene ningún registro de devolución (569)");
        return vacia;
    }
    return lectura;
}

LecturaDevoluciones leeFicheroDevoluciones(const QString& ruta)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        LecturaDevoluciones lectura;
        lectura.error = QStringLiteral("No se puede leer el fichero %1: %2")
                            .arg(QFileInfo(ruta).fileName(), fichero.errorString());
        return lectura;
    }
    return leeDevoluciones(fichero.readAll());
}
