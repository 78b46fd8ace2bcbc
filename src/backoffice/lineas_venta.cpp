/*
 * Writes, replaces and deletes the lines of a sale document, or the whole document, keeping
 * article stock in step with every change and the header's bases with every line change. Each
 * operation opens a transaction guard, builds the three tables on it (which puts the header in
 * edit before any line is read), adjusts stock and bases, and commits as its last step, so an
 * exception on the way leaves nothing committed. What is reversed comes from the stored row, not
 * from the caller's copy of it. The constructor picks the table names once, from the document
 * class.
 */
#include "backoffice/lineas_venta.h"

#include "data/helpers_numeros.h"
#include "data/totales_documento.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <algorithm>

namespace {

const QString kArticulos = QStringLiteral("ARTICULO.DB");

double importeDe(const LineaVenta& l)
{
    // The amount is worked out afresh from the line's values each time, so taking a stored line
    // out of its base subtracts what the same values added when it was put in.
    return calculaLineaVenta(DatosLinea{l.cantidad, l.precio, l.dto, l.pcoste}).importe;
}

[[noreturn]] void falla(const QString& mensaje)
{
    throw engine::DbError(engine::ErrorCode::General, mensaje);
}

// Inside the caller's transaction: `cantidad` more in the stock of a stocked article; a reference
// no article has any longer is passed over.
void sumaStock(engine::Table& articulos, const QString& ref, double cantidad)
{
    // A line without reference or quantity never reaches the articles table; for the others
    // rangeToKey both moves to the article and tells whether it exists.
    if (ref.isEmpty() || cantidad == 0 || !articulos.rangeToKey({ref}))
        return;
    if (articulos.field(QStringLiteral("Cstock")).asString() != QLatin1String("S"))
        return;
    articulos.edit();
    // The caller gives the sign: a sale passes the quantity negated, a return passes it as it is.
    // Stock 10 with -3 leaves 7; no lower limit is applied, so 2 with -3 leaves -1.
    articulos.field(QStringLiteral("Stock")).setValue(articulos.field(QStringLiteral("Stock")).asFloat() + cantidad);
    articulos.post();
}

std::array<double, 3> tiposDe(engine::Table& cabecera)
{
    return {cabecera.field(QStringLiteral("Iva1")).asFloat(), cabecera.field(QStringLiteral("Iva2")).asFloat(),
            cabecera.field(QStringLiteral("Iva3")).asFloat()};
}

// Adds `importe` to the base of rate `iva` of the header in edit; false when no base has that rate.
bool sumaBase(engine::Table& cabecera, double iva, double importe)
{
    // The rates are read from the document's own header, so a line is placed by the rates the
    // document carries and not by the company's present ones.
    const std::optional<int> base = baseDelTipo(iva, tiposDe(cabecera));
    if (!base)
        return false;
    // A zero amount leaves the field untouched, but the rate has been checked by then, so a free
    // line with an unknown rate is still refused.
    if (importe != 0) {
        engine::Field& campo = cabecera.field(QStringLiteral("Base%1").arg(*base));
        // Rounding after every addition keeps binary fractions from piling up in the base over
        // many line changes: 0.1 + 0.2 is stored as 0.3.
        campo.setValue(redondea(campo.asFloat() + importe, 2));
    }
    return true;
}

LineaVenta lineaActual(engine::Table& lineas)
{
    LineaVenta l;
    l.numlin = lineas.field(QStringLiteral("Numlin")).asFloat();
    l.ref = lineas.field(QStringLiteral("Ref")).asString();
    l.concepto = lineas.field(QStringLiteral("Concepto")).asString();
    l.cantidad = lineas.field(QStringLiteral("Cantidad")).asFloat();
    l.precio = lineas.field(QStringLiteral("Precio")).asFloat();
    l.dto = lineas.field(QStringLiteral("Dto")).asFloat();
    l.pcoste = lineas.field(QStringLiteral("Pcoste")).asFloat();
    l.iva = lineas.field(QStringLiteral("Iva")).asFloat();
    return l;
}

} // namespace

std::optional<int> baseDelTipo(double iva, const std::array<double, 3>& tiposDocumento)
{
    // Rate 0 is settled before the array is searched, so a document rate left at 0 never catches a
    // zero-rated line. With rates {21, 10, 0}, a line at 0 gives 0, one at 10 gives 2 and one at 4
    // gives none.
    if (iva == 0)
        return 0;
    for (int i = 0; i < 3; ++i) {
        // The comparison is exact, so the line must carry the very value the header holds, not one
        // recalculated or rounded differently.
        if (tiposDocumento[static_cast<size_t>(i)] == iva)
            return i + 1;
    }
    return std::nullopt;
}

QString campoPrecioTarifa(const QString& tarifa)
{
    const QString t = tarifa.trimmed();
    if (t == QLatin1String("2"))
        return QStringLiteral("Pventa2");
    if (t == QLatin1String("3"))
        return QStringLiteral("Pventa3");
    return QStringLiteral("Pventa");
}

// Only the names are set here and no table is opened. The object keeps a reference to `curso`,
// which must outlive it.
LineasVenta::LineasVenta(engine::Database& curso, DocumentoVenta clase) : m_curso(curso), m_clase(clase)
{
    const bool albaran = clase == DocumentoVenta::Albaran;
    m_cabecera = albaran ? QStringLiteral("CABALB.DB") : QStringLiteral("cabfdir.DB");
    m_lineas = albaran ? QStringLiteral("LINALB.DB") : QStringLiteral("linfdir.DB");
    m_campoNumero = albaran ? QStringLiteral("Albaran") : QStringLiteral("Factura");
}

namespace {

// The tables a transaction works on: the document's header and lines, read within their key from
// the start (a large lines table is never read whole), and each article on its key alone. The
// header is taken for writing before anything of the document is read: the changes of one
// document's lines, on any desktop, take turns.
struct Tablas {
    engine::Table cabecera, lineas, articulos;
    Tablas(engine::Database& curso, const LineasVenta& documento, const QString& serie, double numero)
        : cabecera(curso, documento.tablaCabecera()), lineas(curso, documento.tablaLineas()),
          articulos(curso, kArticulos)
    {
        if (!cabecera.rangeToKey({serie, numero}))
            falla(QStringLiteral("El documento %1 %2 no existe").arg(serie).arg(numero));
        cabecera.edit();
        // The index is chosen before the range because the range's key values, series and number,
        // are read against it.
        lineas.setIndexName(QStringLiteral("ialbaran"));
        // The result is not checked: a document with no lines yet is valid and simply gives an
        // empty range.
        lineas.rangeToKey({serie, numero});
    }
    bool vaALinea(double numlin) { return lineas.locate(QStringLiteral("Numlin"), numlin); }
    // 1 + the highest line number of the document, 1 for the first line.
    double siguienteNumero()
    {
        double mayor = 0;
        for (const QVariant& n : lineas.columnValues(lineas.field(QStringLiteral("Numlin")).index()))
            mayor = std::max(mayor, n.toDouble());
        return mayor + 1;
    }
};

} // namespace

double LineasVenta::grabaLinea(const QString& serie, double numero, const std::optional<LineaVenta>& anterior,
                               const LineaVenta& tecleada)
{
    engine::TransactionGuard transaccion(m_curso);
    Tablas t(m_curso, *this, serie, numero);
    LineaVenta linea = tecleada;
    if (!anterior)
        linea.numlin = t.siguienteNumero();
    // The line as stored, whatever copy of it the caller kept: its stock and amount go back.
    std::optional<LineaVenta> guardada;
    if (anterior) {
        if (!t.vaALinea(anterior->numlin))
            falla(QStringLiteral("La línea %1 no existe").arg(anterior->numlin));
        guardada = lineaActual(t.lineas);
    }
    // For a new line this is an empty LineaVenta, whose blank reference and zero quantity make the
    // first sumaStock below do nothing.
    const LineaVenta antes = guardada.value_or(LineaVenta{});
    // A change of price, discount or text alone leaves the articles untouched. Going from 5 to 3
    // units of one article first adds 5 and then takes 3, so its stock ends 2 higher.
    if (antes.ref != linea.ref || antes.cantidad != linea.cantidad) {
        sumaStock(t.articulos, antes.ref, antes.cantidad);
        sumaStock(t.articulos, linea.ref, -linea.cantidad);
    }
    // The old amount leaves before the new one enters, and each finds its own base: a line that
    // goes from 100 at 21 to 80 at 10 takes 100 from the first base and adds 80 to the second.
    if (guardada)
        sumaBase(t.cabecera, antes.iva, -importeDe(antes));
    // By now the stock may already be posted; the throw skips the commit, and that is what takes
    // the stock change back.
    if (!sumaBase(t.cabecera, linea.iva, importeDe(linea)))
        falla(QStringLiteral("Tipo de IVA no válido"));
    if (guardada) {
        t.vaALinea(guardada->numlin);
        t.lineas.edit();
    } else {
        t.lineas.append();
        t.lineas.field(QStringLiteral("Serie")).setValue(serie);
        // Both line tables call the document number Albaran, also the one of the direct invoices,
        // whose header calls it Factura.
        t.lineas.field(QStringLiteral("Albaran")).setValue(numero);
    }
    // An existing row takes this number from the new line too, so a caller that wants to keep it
    // must pass the same Numlin in both structures.
    t.lineas.field(QStringLiteral("Numlin")).setValue(linea.numlin);
    t.lineas.field(QStringLiteral("Ref")).setValue(linea.ref);
    t.lineas.field(QStringLiteral("Concepto")).setValue(linea.concepto);
    t.lineas.field(QStringLiteral("Cantidad")).setValue(linea.cantidad);
    t.lineas.field(QStringLiteral("Precio")).setValue(linea.precio);
    t.lineas.field(QStringLiteral("Dto")).setValue(linea.dto);
    t.lineas.field(QStringLiteral("Pcoste")).setValue(linea.pcoste);
    t.lineas.field(QStringLiteral("Iva")).setValue(linea.iva);
    t.lineas.post();
    // The header has been in edit since Tablas was built, so it is posted even when no base
    // changed.
    t.cabecera.post();
    transaccion.commit();
    return linea.numlin;
}

void LineasVenta::borraLinea(const QString& serie, double numero, double numlin)
{
    engine::TransactionGuard transaccion(m_curso);
    Tablas t(m_curso, *this, serie, numero);
    if (!t.vaALinea(numlin))
        falla(QStringLiteral("La línea %1 no existe").arg(numlin));
    // The row is copied first because its quantity and amount are needed for the stock and the
    // base, and they go with the record.
    const LineaVenta linea = lineaActual(t.lineas);
    sumaStock(t.articulos, linea.ref, linea.cantidad);
    sumaBase(t.cabecera, linea.iva, -importeDe(linea));
    t.lineas.deleteRecord();
    t.cabecera.post();
    transaccion.commit();
}

void LineasVenta::borraDocumento(const QString& serie, double numero)
{
    engine::TransactionGuard transaccion(m_curso);
    Tablas t(m_curso, *this, serie, numero);
    // Only a delivery note is tested: in a direct invoice Factura is the document's own number and
    // would refuse every deletion. The check comes before any stock is touched.
    if (m_clase == DocumentoVenta::Albaran && t.cabecera.field(QStringLiteral("Factura")).asFloat() != 0)
        falla(QStringLiteral("Albaran ya está facturado"));
    // Each deletion shrinks the range, so the loop goes back to the first remaining line until
    // none is left, instead of stepping with next().
    for (t.lineas.first(); !t.lineas.isEmpty(); t.lineas.first()) {
        const LineaVenta linea = lineaActual(t.lineas);
        sumaStock(t.articulos, linea.ref, linea.cantidad);
        t.lineas.deleteRecord();
    }
    // The bases were not adjusted line by line because the header that holds them is deleted here.
    t.cabecera.deleteRecord();
    transaccion.commit();
}
