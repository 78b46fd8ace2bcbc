#pragma once

#include "engine/schema.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace engine {
class Cursor;
}

// Writing the rows of a dataset or a query to a file that another program opens (a spreadsheet,
// a word processor, a browser) or to the clipboard: every column, a header with the columns'
// names and, when asked, the rows numbered from 1 in a first column "Nº".
namespace printing {

// In the order they are offered; the spreadsheet is the default.
enum class FormatoExportacion {
    HojaCalculo,           // .xlsx
    Html,                  // .html
    ProcesadorTextos,      // .docx, one table
    Texto,                 // .txt, columns aligned with blanks
    TextoEnriquecido,      // .rtf, one table
    DelimitadoComas,       // .csv
    DelimitadoTabuladores, // .tsv
    Dif,                   // .dif
    Sylk,                  // .slk
    Portapapeles,          // tab-separated text for pasting
};

struct DescripcionFormato {
    FormatoExportacion formato;
    QString nombre;    // "Hoja de cálculo"
    QString extension; // "xlsx"; empty for the clipboard
};

const std::vector<DescripcionFormato>& formatosExportacion();
const DescripcionFormato& descripcionFormato(FormatoExportacion formato);

struct ColumnaExportada {
    QString nombre;
    engine::FieldKind tipo = engine::FieldKind::Alpha;
    QString formato; // display format ("#,0.00"); empty: as the kind shows
};

// The rows as they were read: one value per column, null where empty.
struct DatosExportados {
    QString titulo; // names the sheet and heads the documents
    std::vector<ColumnaExportada> columnas;
    std::vector<QVariantList> filas;
};

// Every row and every field of the cursor (lookup and calculated fields too) in its order; the
// cursor is back on its row afterwards. Throws engine::DbError.
DatosExportados datosDeCursor(engine::Cursor& cursor, const QString& titulo);

// A cell as the writers take it: the value with its kind, and the text that shows it.
struct CeldaExportada {
    QVariant valor;
    engine::FieldKind tipo = engine::FieldKind::Alpha;
    QString texto;
    QString formato;

    bool numerica() const;
    bool fecha() const;
    bool hora() const;   // a time of day alone
    bool logica() const; // yes or no
};

// What is written: the header (when asked) and the rows, numbered when asked.
struct TablaExportada {
    QString titulo;
    std::vector<ColumnaExportada> columnas; // the number column included
    QStringList cabecera;                   // empty: no header row
    std::vector<std::vector<CeldaExportada>> filas;
};

// Told after each row written: rows done and rows in all.
using AvanceExportacion = std::function<void(int hechas, int total)>;

class ExportacionDatos {
public:
    explicit ExportacionDatos(DatosExportados datos);

    bool numerarFilas = true;
    bool cabeceras = true;
    AvanceExportacion alAvanzar;

    // The file whole, or nothing of it (an existing file is replaced only by a whole new one).
    // False with the reason in error() when it cannot be written. Not for the clipboard.
    bool exporta(FormatoExportacion formato, const QString& fichero);
    // The bytes of a file of that format.
    QByteArray contenido(FormatoExportacion formato);
    // The rows for the clipboard: columns separated by tabs, rows by line ends.
    QString textoPortapapeles();

    const QString& error() const { return m_error; }
    int filas() const { return static_cast<int>(m_datos.filas.size()); }

private:
    TablaExportada tabla() const;

    DatosExportados m_datos;
    QString m_error;
};

} // namespace printing
