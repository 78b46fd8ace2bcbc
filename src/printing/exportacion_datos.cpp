/*
 * Reads a cursor into plain data, turns it into a table of cells that carry both the raw value and
 * its display text, and hands that table to the writer of the chosen format. datosDeCursor does
 * the reading, so an ExportacionDatos no longer needs the cursor. exporta calls contenido, which
 * builds the table with tabla and picks the writer; the resulting bytes then go to disk in one
 * piece. The table is rebuilt on each call, so numbering, headers and the progress callback have
 * to be set before exporting. m_error is shared along this path: it is cleared at the start and
 * filled by a writer or by exporta.
 */
#include "printing/exportacion_datos.h"

#include "engine/cursor.h"
#include "framework/display_format.h"
#include "printing/escritores_exportacion.h"

#include <QSaveFile>

namespace printing {

namespace {

const QString kColumnaNumero = QStringLiteral("Nº");

} // namespace

const std::vector<DescripcionFormato>& formatosExportacion()
{
    // Built once on first use. The first entry doubles as the fallback of descripcionFormato, so
    // moving it changes that fallback too.
    static const std::vector<DescripcionFormato> formatos = {
        {FormatoExportacion::HojaCalculo, QStringLiteral("Hoja de cálculo"), QStringLiteral("xlsx")},
        {FormatoExportacion::Html, QStringLiteral("HTML"), QStringLiteral("html")},
        {FormatoExportacion::ProcesadorTextos, QStringLiteral("Procesador de textos"), QStringLiteral("docx")},
        {FormatoExportacion::Texto, QStringLiteral("Texto"), QStringLiteral("txt")},
        {FormatoExportacion::TextoEnriquecido, QStringLiteral("Texto enriquecido"), QStringLiteral("rtf")},
        {FormatoExportacion::DelimitadoComas, QStringLiteral("Delimitado por comas"), QStringLiteral("csv")},
        {FormatoExportacion::DelimitadoTabuladores, QStringLiteral("Delimitado por tabuladores"), QStringLiteral("tsv")},
        {FormatoExportacion::Dif, QStringLiteral("DIF"), QStringLiteral("dif")},
        {FormatoExportacion::Sylk, QStringLiteral("SYLK"), QStringLiteral("slk")},
        {FormatoExportacion::Portapapeles, QStringLiteral("Portapapeles"), QString()},
    };
    return formatos;
}

const DescripcionFormato& descripcionFormato(FormatoExportacion formato)
{
    for (const DescripcionFormato& d : formatosExportacion())
        if (d.formato == formato)
            return d;
    // A value that is not in the list is described as the first entry, which relies on the list
    // never being empty.
    return formatosExportacion().front();
}

DatosExportados datosDeCursor(engine::Cursor& cursor, const QString& titulo)
{
    DatosExportados datos;
    datos.titulo = titulo;
    // The display format starts empty; a caller that wants another one sets it in columnas before
    // building the ExportacionDatos.
    for (int i = 0; i < cursor.fieldCount(); ++i)
        datos.columnas.push_back({cursor.field(i).name(), cursor.field(i).kind(), {}});
    // Taken before first() moves the cursor, since both ways out of the loop go back to it.
    const engine::Bookmark fila = cursor.bookmark();
    cursor.disableControls();
    try {
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            QVariantList valores;
            valores.reserve(cursor.fieldCount());
            for (int i = 0; i < cursor.fieldCount(); ++i)
                valores << cursor.field(i).value();
            datos.filas.push_back(std::move(valores));
        }
    } catch (...) {
        // The same two steps as on the normal way out: the row is restored while the controls are
        // still disabled, and each disableControls gets its enableControls even when reading a row
        // throws.
        cursor.gotoBookmark(fila);
        cursor.enableControls();
        throw;
    }
    cursor.gotoBookmark(fila);
    cursor.enableControls();
    return datos;
}

// A null value fails this test and the three below whatever its column's kind, so an empty cell in
// a numeric column is not taken for a number.
bool CeldaExportada::numerica() const { return !valor.isNull() && engine::isNumericKind(tipo); }

bool CeldaExportada::fecha() const
{
    return !valor.isNull() && (tipo == engine::FieldKind::Date || tipo == engine::FieldKind::Timestamp);
}

bool CeldaExportada::hora() const { return !valor.isNull() && tipo == engine::FieldKind::Time; }

bool CeldaExportada::logica() const { return !valor.isNull() && tipo == engine::FieldKind::Logical; }

ExportacionDatos::ExportacionDatos(DatosExportados datos) : m_datos(std::move(datos)) {}

TablaExportada ExportacionDatos::tabla() const
{
    TablaExportada t;
    t.titulo = m_datos.titulo;
    // The number column goes in before the data columns, matching the cell pushed first in each
    // row below; both depend on the same flag, or headers and cells would be shifted by one.
    if (numerarFilas)
        t.columnas.push_back({kColumnaNumero, engine::FieldKind::LongInt, {}});
    t.columnas.insert(t.columnas.end(), m_datos.columnas.begin(), m_datos.columnas.end());
    if (cabeceras)
        for (const ColumnaExportada& c : t.columnas)
            t.cabecera << c.nombre;
    t.filas.reserve(m_datos.filas.size());
    int numero = 0;
    for (const QVariantList& valores : m_datos.filas) {
        std::vector<CeldaExportada> fila;
        fila.reserve(t.columnas.size());
        // Braced initialisers are evaluated left to right, so the increment happens before the
        // text is made: the first row gets the value 1 and the text "1".
        if (numerarFilas)
            fila.push_back({++numero, engine::FieldKind::LongInt, QString::number(numero), {}});
        // The columns drive the loop, so each row comes out equally wide. With three columns and a
        // row of two values the third cell is null; values beyond the last column are dropped.
        for (size_t i = 0; i < m_datos.columnas.size(); ++i) {
            const ColumnaExportada& c = m_datos.columnas[i];
            const QVariant valor = i < static_cast<size_t>(valores.size()) ? valores[static_cast<qsizetype>(i)] : QVariant();
            fila.push_back({valor, c.tipo, formatValue(valor, c.tipo, c.formato), c.formato});
        }
        t.filas.push_back(std::move(fila));
    }
    return t;
}

QByteArray ExportacionDatos::contenido(FormatoExportacion formato)
{
    // Cleared first because exporta later reads an empty m_error as "no writer complained"; a
    // message left from an earlier call would be reported again.
    m_error.clear();
    const TablaExportada t = tabla();
    switch (formato) {
    case FormatoExportacion::HojaCalculo:
        return escritura::xlsx(t, alAvanzar, &m_error);
    case FormatoExportacion::Html:
        return escritura::html(t, alAvanzar);
    case FormatoExportacion::ProcesadorTextos:
        return escritura::docx(t, alAvanzar, &m_error);
    case FormatoExportacion::Texto:
        return escritura::textoAlineado(t, alAvanzar);
    case FormatoExportacion::TextoEnriquecido:
        return escritura::rtf(t, alAvanzar);
    case FormatoExportacion::DelimitadoComas:
        return escritura::delimitado(t, QLatin1Char(','), alAvanzar);
    case FormatoExportacion::DelimitadoTabuladores:
        return escritura::delimitado(t, QLatin1Char('\t'), alAvanzar);
    case FormatoExportacion::Dif:
        return escritura::dif(t, alAvanzar);
    case FormatoExportacion::Sylk:
        return escritura::sylk(t, alAvanzar);
    case FormatoExportacion::Portapapeles:
        return escritura::portapapeles(t, alAvanzar).toUtf8();
    }
    // Reached only with a value outside the enumeration; exporta treats the empty result as
    // nothing to export.
    return {};
}

QString ExportacionDatos::textoPortapapeles()
{
    m_error.clear();
    return escritura::portapapeles(tabla(), alAvanzar);
}

bool ExportacionDatos::exporta(FormatoExportacion formato, const QString& fichero)
{
    const QByteArray bytes = contenido(formato);
    // No bytes means either that a writer failed and left its reason in m_error, which is kept, or
    // that there was no output, which gets the general message.
    if (bytes.isEmpty()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("No hay nada que exportar");
        return false;
    }
    QSaveFile salida(fichero);
    // The order matters: open, write everything, then commit. QSaveFile writes to a temporary file
    // and replaces the target only in commit(), so a return before that point leaves an existing
    // file as it was.
    if (!salida.open(QIODevice::WriteOnly) || salida.write(bytes) != bytes.size() || !salida.commit()) {
        m_error = QStringLiteral("No se puede escribir el fichero %1: %2").arg(fichero, salida.errorString());
        return false;
    }
    return true;
}

} // namespace printing
