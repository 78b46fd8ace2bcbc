/*
 * Describes the record layouts of two DBF files as lists of fields, using small builders for the
 * column types. List order is column order, so moving an entry shifts the bytes of those after it.
 */
#include "data/ficheros_contaplus.h"

namespace {

engine::DbfField texto(const char* nombre, int ancho) { return {QLatin1String(nombre), 'C', ancho, 0}; }
// The width counts the decimal point and any sign: N(5,2) holds up to 99.99, or down to -9.99.
engine::DbfField numero(const char* nombre, int ancho, int decimales = 0)
{
    return {QLatin1String(nombre), 'N', ancho, decimales};
}
engine::DbfField importe(const char* nombre) { return numero(nombre, 16, 2); }
engine::DbfField logico(const char* nombre) { return {QLatin1String(nombre), 'L', 1, 0}; }

} // namespace

const QVector<engine::DbfField>& camposXdiario()
{
    // Built on the first call and shared by later ones. The widths add up to 307, and the deletion
    // mark makes 308; the header is 32 + 32 fields × 32 + 1 = 1057.
    static const QVector<engine::DbfField> campos = {
        numero("ASIEN", 6),       {QStringLiteral("FECHA"), 'D', 8, 0},
        texto("SUBCTA", 12),      texto("CONTRA", 12),
        importe("PTADEBE"),       texto("CONCEPTO", 25),
        importe("PTAHABER"),      numero("FACTURA", 8),
        importe("BASEIMPO"),      numero("IVA", 5, 2),
        numero("RECEQUIV", 5, 2), texto("DOCUMENTO", 10),
        texto("DEPARTA", 3),      texto("CLAVE", 6),
        texto("ESTADO", 1),       numero("NCASADO", 6),
        numero("TCASADO", 1),     numero("TRANS", 6),
        numero("CAMBIO", 16, 6),  importe("DEBEME"),
        importe("HABERME"),       texto("AUXILIAR", 1),
        texto("SERIE", 1),        texto("SUCURSAL", 4),
        texto("CODDIVISA", 5),    importe("IMPAUXME"),
        texto("MONEDAUSO", 1),    importe("EURODEBE"),
        importe("EUROHABER"),     importe("BASEEURO"),
        logico("NOCONV"),         texto("NUMEROINV", 20),
    };
    return campos;
}

const QVector<engine::DbfField>& camposXsubcta()
{
    // Widths of 180 plus the deletion mark give 181.
    static const QVector<engine::DbfField> campos = {
        texto("COD", 12),      texto("TITULO", 40),    texto("NIF", 15),      texto("DOMICILIO", 35),
        texto("POBLACION", 25), texto("PROVINCIA", 20), texto("CODPOSTAL", 5), logico("DIVISA"),
        texto("CODDIVISA", 5), logico("DOCUMENTO"),    logico("AJUSTAME"),    texto("TIPOIVA", 20),
    };
    return campos;
}
