/*
 * Writes the table to an .xlsx workbook with libxlsxwriter, in a temporary folder, and returns the
 * bytes of that file. Each cell is written by its kind, so that the spreadsheet gets real numbers,
 * dates, times and booleans, and the widths seen on the way are applied to the columns at the end.
 * Libro owns the workbook: the file can be read only after cierra, which writes it and reports any
 * error.
 */
#include "printing/escritores_exportacion.h"

#include "engine/values.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <utility>

namespace printing::escritura {

namespace {

// In characters, the unit of the sheet's column widths.
constexpr double kAnchoMaximo = 60;

// Sheet names: at most 31 characters, none of []:*?/\ and no apostrophe at either end.
QString nombreHoja(const QString& titulo)
{
    static const QRegularExpression prohibidos(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // Forbidden characters become blanks before trimming, so those at the ends disappear; "Ventas:
    // 2024/25" ends as "Ventas  2024 25".
    QString nombre = QString(titulo).replace(prohibidos, QStringLiteral(" ")).trimmed().left(31);
    while (nombre.startsWith(QLatin1Char('\'')))
        nombre.remove(0, 1);
    while (nombre.endsWith(QLatin1Char('\'')))
        nombre.chop(1);
    // A title that is empty, or has nothing else than such characters, gets a fixed name.
    return nombre.trimmed().isEmpty() ? QStringLiteral("Hoja1") : nombre;
}

// The display format of an amount ("#,0.00") as the spreadsheet writes it ("#,##0.00").
QByteArray formatoNumero(const CeldaExportada& celda)
{
    QString formato = celda.formato;
    // Only amounts of money have a format by default; other numbers without one keep the
    // spreadsheet's general format.
    if (formato.isEmpty() && celda.tipo == engine::FieldKind::Money)
        formato = QStringLiteral("#,0.00");
    if (formato.isEmpty() || !formato.contains(QLatin1Char('0')))
        return {};
    if (formato.contains(QLatin1Char(',')))
        formato.replace(QStringLiteral("#,0"), QStringLiteral("#,##0"));
    return formato.toUtf8();
}

// Holds the workbook and the formats made in it. It cannot be copied, as two owners would close
// the same workbook twice.
class Libro {
public:
    explicit Libro(const QString& fichero) : m_libro(workbook_new(QFile::encodeName(fichero).constData())) {}
    ~Libro()
    {
        // Reached with a workbook only when xlsx returns before calling cierra; closing is also
        // what frees it.
        if (m_libro)
            workbook_close(m_libro);
    }
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    lxw_workbook* get() const { return m_libro; }
    // Writes the file; the workbook is gone afterwards.
    lxw_error cierra()
    {
        // The member is emptied first because workbook_close frees the workbook even when it
        // fails, and the destructor must not close it again.
        lxw_workbook* libro = std::exchange(m_libro, nullptr);
        return workbook_close(libro);
    }

    lxw_format* formato(const QByteArray& numero)
    {
        // One format per number pattern: a column of 10000 amounts with the same pattern shares a
        // single one. The formats belong to the workbook and go with it.
        auto it = m_formatos.find(numero);
        if (it != m_formatos.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_libro);
        format_set_num_format(f, numero.constData());
        m_formatos.emplace(numero, f);
        return f;
    }

private:
    lxw_workbook* m_libro;
    std::map<QByteArray, lxw_format*> m_formatos;
};

lxw_datetime fechaHora(const CeldaExportada& celda)
{
    const QDateTime dt = engine::variantToDateTime(celda.valor);
    const QDate d = dt.date();
    // A plain date drops its time, so its serial number is whole; otherwise milliseconds become
    // part of the seconds, 30 s and 250 ms giving 30.25.
    const QTime t = celda.tipo == engine::FieldKind::Date ? QTime(0, 0) : dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

} // namespace

QByteArray xlsx(const TablaExportada& tabla, const AvanceExportacion& avance, QString* error)
{
    // Declared before the workbook, so that on every return the workbook is closed before the
    // folder is deleted.
    QTemporaryDir carpeta;
    const QString fichero = carpeta.filePath(QStringLiteral("libro.xlsx"));
    Libro libro(fichero);
    lxw_worksheet* hoja = libro.get() ? workbook_add_worksheet(libro.get(), nombreHoja(tabla.titulo).toUtf8().constData())
                                      : nullptr;
    if (!carpeta.isValid() || !hoja) {
        if (error)
            *error = QStringLiteral("No se puede crear la hoja de cálculo");
        return {};
    }
    lxw_format* negrita = workbook_add_format(libro.get());
    format_set_bold(negrita);

    // Columns start at 8 characters and grow with the longest text plus 2 of room.
    std::vector<double> ancho(tabla.columnas.size(), 8);
    lxw_row_t fila = 0;
    if (!tabla.cabecera.isEmpty()) {
        for (lxw_col_t c = 0; c < static_cast<lxw_col_t>(tabla.cabecera.size()); ++c) {
            worksheet_write_string(hoja, 0, c, tabla.cabecera[c].toUtf8().constData(), negrita);
            ancho[c] = std::max(ancho[c], static_cast<double>(tabla.cabecera[c].size()) + 2);
        }
        // Keeps the header in view while the rows scroll.
        worksheet_freeze_panes(hoja, 1, 0);
        fila = 1;
    }
    const int total = static_cast<int>(tabla.filas.size());
    int hechas = 0;
    for (const std::vector<CeldaExportada>& celdas : tabla.filas) {
        for (lxw_col_t c = 0; c < static_cast<lxw_col_t>(celdas.size()); ++c) {
            const CeldaExportada& celda = celdas[c];
            // A null value leaves its cell blank instead of writing a zero or an empty text; the
            // column still advances.
            if (celda.valor.isNull())
                continue;
            if (celda.numerica()) {
                const QByteArray numero = formatoNumero(celda);
                // A null format means the general one.
                worksheet_write_number(hoja, fila, c, engine::variantToDouble(celda.valor),
                                       numero.isEmpty() ? nullptr : libro.formato(numero));
            } else if (celda.fecha()) {
                lxw_datetime dt = fechaHora(celda);
                worksheet_write_datetime(hoja, fila, c, &dt,
                                         libro.formato(celda.tipo == engine::FieldKind::Date ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm"));
            } else if (celda.hora()) {
                // A time of day alone: a day fraction, with its seconds.
                const QTime t = engine::variantToTime(celda.valor);
                // With the date at zero only the time counts: 12:00 is stored as 0.5.
                lxw_datetime dt{0, 0, 0, t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
                worksheet_write_datetime(hoja, fila, c, &dt, libro.formato("hh:mm:ss"));
            } else if (celda.logica()) {
                worksheet_write_boolean(hoja, fila, c, engine::variantToBool(celda.valor) ? 1 : 0, nullptr);
            } else {
                worksheet_write_string(hoja, fila, c, celda.texto.toUtf8().constData(), nullptr);
            }
            // Measures the displayed text, even for numbers and dates. A cell past the known
            // columns is written but sets no width.
            if (c < ancho.size())
                ancho[c] = std::max(ancho[c], static_cast<double>(celda.texto.size()) + 2);
        }
        ++fila;
        if (avance)
            avance(++hechas, total);
    }
    // Done last because the widths depend on all the rows; a text of 100 characters asks for 102
    // and gets 60.
    for (lxw_col_t c = 0; c < static_cast<lxw_col_t>(ancho.size()); ++c)
        worksheet_set_column(hoja, c, c, std::min(ancho[c], kAnchoMaximo), nullptr);

    // The file does not exist in full until this call, so it must come before the reading below.
    if (const lxw_error cerrado = libro.cierra(); cerrado != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("No se puede crear la hoja de cálculo: %1").arg(QString::fromUtf8(lxw_strerror(cerrado)));
        return {};
    }
    QFile escrito(fichero);
    if (!escrito.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se puede leer la hoja de cálculo escrita");
        return {};
    }
    return escrito.readAll();
}

} // namespace printing::escritura
