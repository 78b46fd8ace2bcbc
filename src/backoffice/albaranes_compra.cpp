#include "backoffice/albaranes_compra.h"

#include "backoffice/coste_medio.h"
#include "data/helpers_numeros.h"
#include "data/totales_documento.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

const QString kArticulos = QStringLiteral("ARTICULO.DB");
const QString kPreciosProveedor = QStringLiteral("artprov");
const QString kLineas = QStringLiteral("lincom.db");
const QString kCabeceras = QStringLiteral("cabcom.db");

bool iguales(double a, double b) { return std::abs(a - b) < 1e-9; }

double numero(engine::Cursor& t, const char* campo) { return t.field(QLatin1String(campo)).asFloat(); }
QString texto(engine::Cursor& t, const char* campo) { return t.field(QLatin1String(campo)).asString().trimmed(); }

// The header as the rules need it.
struct Nota {
    QDate fecha;
    bool mueveStock = false;
    bool muevePedidos = false;
    std::array<double, 3> ivas{};
    std::array<double, 3> bases{};
    QString factura;
};

// A line as it is stored.
struct LineaGuardada {
    LineaCompra linea;
    std::optional<double> stockMedio;
};

double importe(const LineaCompra& l) { return importeLineaCompra({l.cantidad, l.precio, l.dto, l.pcoste}); }

// The line with its references as they are compared and stored.
LineaCompra normalizada(LineaCompra l)
{
    l.ref = l.ref.trimmed();
    l.refp = l.refp.trimmed();
    return l;
}

// Whether saving moves anything on the article: the reference, quantity, price or cost changed.
bool mueveArticulo(const LineaCompra& antes, const LineaCompra& ahora)
{
    return antes.ref != ahora.ref || !iguales(antes.cantidad, ahora.cantidad) || !iguales(antes.precio, ahora.precio) ||
           !iguales(antes.pcoste, ahora.pcoste);
}

// The figures of an article that the lines move.
struct CifrasArticulo {
    bool controlaStock = false;
    double stock = 0, pedipr = 0, upcoste = 0, pcostem = 0, pventa = 0;
};

CifrasArticulo leeCifras(engine::Table& art)
{
    CifrasArticulo c;
    c.controlaStock = texto(art, "Cstock") == QLatin1String("S");
    c.stock = numero(art, "Stock");
    c.pedipr = numero(art, "Pedipr");
    c.upcoste = numero(art, "Upcoste");
    c.pcostem = numero(art, "Pcostem");
    c.pventa = numero(art, "Pventa");
    return c;
}

// The figures of the article `art` stands on, taken for writing first: inside the transaction
// nobody else changes them until it ends, and what is read is what was last committed.
CifrasArticulo tomaCifras(engine::Table& art)
{
    art.edit();
    return leeCifras(art);
}

// Writes the figures into the article taken with tomaCifras.
void escribeCifras(engine::Table& art, const CifrasArticulo& c)
{
    art.field(QStringLiteral("Stock")).setValue(c.stock);
    art.field(QStringLiteral("Pedipr")).setValue(c.pedipr);
    art.field(QStringLiteral("Upcoste")).setValue(c.upcoste);
    art.field(QStringLiteral("Pcostem")).setValue(c.pcostem);
    art.field(QStringLiteral("Pventa")).setValue(c.pventa);
    art.post();
}

// Takes a stored line out of its article's figures: its units from the stock (and back on order),
// its part of the average cost.
void quitaLinea(CifrasArticulo& c, const Nota& nota, const LineaGuardada& guardada)
{
    const LineaCompra& l = guardada.linea;
    if (nota.mueveStock && c.controlaStock) {
        c.stock -= l.cantidad;
        if (nota.muevePedidos)
            c.pedipr = std::max(c.pedipr + l.cantidad, 0.0);
    }
    if (guardada.stockMedio)
        if (const std::optional<double> anterior = costeMedioSinEntrada(c.pcostem, *guardada.stockMedio, l.cantidad, importe(l)))
            c.pcostem = *anterior;
}

// Adds a line to its article's figures; the stock its average was taken over.
double anadeLinea(CifrasArticulo& c, const Nota& nota, const LineaCompra& l)
{
    c.upcoste = l.pcoste;
    const EntradaCoste entrada = costeMedioConEntrada(c.pcostem, c.stock, l.cantidad, importe(l), l.pcoste);
    c.pcostem = entrada.pcostem;
    if (nota.mueveStock && c.controlaStock) {
        c.stock += l.cantidad;
        if (nota.muevePedidos)
            c.pedipr = std::max(c.pedipr - l.cantidad, 0.0);
    }
    return entrada.stockMedio;
}

// A note's base that holds lines of a VAT rate: the first of the note's own rates equal to it.
int baseDeIva(const Nota& nota, double iva)
{
    for (int i = 0; i < 3; ++i)
        if (iguales(nota.ivas[i], iva))
            return i;
    return -1;
}

void sumaBase(Nota& nota, const LineaCompra& l, double signo)
{
    const double cuanto = importe(l);
    const int base = baseDeIva(nota, l.iva);
    if (cuanto != 0 && base >= 0)
        nota.bases[base] = redondea(nota.bases[base] + signo * cuanto, 2);
}

// The tables a transaction works on: the note's header and lines, read within their key from the
// start (so that the whole of a large lines table is never read), and the article and supplier's
// price row it is working with, each opened on its key alone when it is asked for.
class Tablas {
public:
    Tablas(engine::Database& db, const ClaveAlbaranCompra& clave)
        : articulos(db, kArticulos), precios(db, kPreciosProveedor), lineas(db, kLineas), cabeceras(db, kCabeceras)
    {
        const QVariantList nota{clave.proveedor, clave.albaran};
        cabeceras.setRange(nota, nota);
        lineas.setIndexName(QStringLiteral("ialbaran"));
        lineas.setRange(nota, nota);
        cabeceras.open();
        lineas.open();
    }

    // Moves `articulos` to the article of a reference; false when there is none.
    bool articulo(const QString& ref)
    {
        return !ref.isEmpty() && articulos.rangeToKey({ref});
    }
    // Moves `precios` to the supplier's price row of an article; false when there is none.
    bool precioDe(const QString& ref, double proveedor) { return precios.rangeToKey({ref, proveedor}); }
    // Every supplier's price row in `precios`.
    void todosLosPrecios()
    {
        precios.cancelRange();
        if (!precios.isOpen())
            precios.open();
    }

    Nota nota(const ClaveAlbaranCompra& clave)
    {
        if (!cabeceras.findKey({clave.proveedor, clave.albaran}))
            throw engine::DbError(engine::ErrorCode::General, QStringLiteral("El albarán ya no existe"));
        return leeNota();
    }

    // The note taken for writing before anything of it is read: the changes of one note's lines,
    // on any desktop, take turns. The header stays in edit for escribeBases.
    Nota tomaNota(const ClaveAlbaranCompra& clave)
    {
        if (!cabeceras.findKey({clave.proveedor, clave.albaran}))
            throw engine::DbError(engine::ErrorCode::General, QStringLiteral("El albarán ya no existe"));
        cabeceras.edit();
        lineas.refresh(); // what another desktop wrote before the note was taken
        return leeNota();
    }

    Nota leeNota()
    {
        Nota n;
        n.fecha = cabeceras.field(QStringLiteral("Fecha")).asDate();
        n.mueveStock = texto(cabeceras, "Stock") == QLatin1String("S");
        n.muevePedidos = texto(cabeceras, "Pedidos") == QLatin1String("S");
        for (int i = 0; i < 3; ++i) {
            n.ivas[i] = cabeceras.field(QStringLiteral("Iva%1").arg(i + 1)).asFloat();
            n.bases[i] = cabeceras.field(QStringLiteral("Base%1").arg(i + 1)).asFloat();
        }
        n.factura = texto(cabeceras, "Factura");
        return n;
    }

    // Into the header taken with tomaNota.
    void escribeBases(const Nota& nota)
    {
        for (int i = 0; i < 3; ++i)
            cabeceras.field(QStringLiteral("Base%1").arg(i + 1)).setValue(nota.bases[i]);
        cabeceras.post();
    }

    bool vaALinea(double numlin) { return lineas.locate(QStringLiteral("Numlin"), numlin); }

    LineaGuardada lineaActual()
    {
        LineaGuardada g;
        g.linea = leeLineaCompra(lineas);
        if (!lineas.field(QStringLiteral("Stockmedio")).isNull())
            g.stockMedio = numero(lineas, "Stockmedio");
        return g;
    }

    std::vector<LineaGuardada> lineasDeLaNota()
    {
        std::vector<LineaGuardada> todas;
        for (lineas.first(); !lineas.eof(); lineas.next())
            todas.push_back(lineaActual());
        return todas;
    }

    double siguienteNumero()
    {
        double mayor = 0;
        for (const QVariant& n : lineas.columnValues(lineas.field(QStringLiteral("Numlin")).index()))
            mayor = std::max(mayor, n.toDouble());
        return mayor + 1;
    }

    void escribeLinea(const LineaCompra& l, std::optional<double> stockMedio)
    {
        escribeLineaCompra(lineas, l);
        lineas.field(QStringLiteral("Stockmedio")).setValue(stockMedio ? QVariant(*stockMedio) : QVariant());
        lineas.post();
    }

    // The supplier's price row of the article after a purchase: written unless it holds a later
    // purchase (an older note does not overwrite newer prices), appended when there is none.
    void anotaPrecioProveedor(double proveedor, const Nota& nota, const LineaCompra& l)
    {
        if (precioDe(l.ref, proveedor)) {
            precios.edit();
            const QDate ultima = precios.field(QStringLiteral("Ultcompra")).asDate();
            if (ultima.isValid() && (!nota.fecha.isValid() || ultima > nota.fecha)) {
                precios.cancel();
                return;
            }
        } else {
            precios.append();
            precios.field(QStringLiteral("Ref")).setValue(l.ref);
            precios.field(QStringLiteral("Proveedor")).setValue(proveedor);
        }
        precios.field(QStringLiteral("Pventa")).setValue(l.precio);
        precios.field(QStringLiteral("Dto")).setValue(l.dto);
        precios.field(QStringLiteral("Pcoste")).setValue(l.pcoste);
        precios.field(QStringLiteral("Ultcompra")).setValue(nota.fecha);
        precios.field(QStringLiteral("Refp")).setValue(l.refp);
        precios.post();
    }

    engine::Table articulos, precios, lineas, cabeceras;
};

// The stored line a save replaces: none for a new line.
std::optional<LineaGuardada> guardadaDe(Tablas& t, const LineaCompra& linea)
{
    if (linea.numlin <= 0)
        return std::nullopt;
    if (!t.vaALinea(linea.numlin))
        throw engine::DbError(engine::ErrorCode::General, QStringLiteral("La línea ya no existe"));
    return t.lineaActual();
}

// What the line is compared with to know whether it moves anything: the stored line, or an empty
// one for a new line.
LineaCompra anteriorDe(const std::optional<LineaGuardada>& guardada)
{
    return guardada ? guardada->linea : LineaCompra{};
}

} // namespace

LineaCompra leeLineaCompra(engine::Cursor& fila)
{
    LineaCompra l;
    l.numlin = numero(fila, "Numlin");
    l.ref = texto(fila, "Ref");
    l.refp = texto(fila, "Refp");
    l.concepto = fila.field(QStringLiteral("Concepto")).asString();
    l.cantidad = numero(fila, "Cantidad");
    l.precio = numero(fila, "Precio");
    l.dto = numero(fila, "Dto");
    l.pcoste = numero(fila, "Pcoste");
    l.iva = numero(fila, "Iva");
    return l;
}

void escribeLineaCompra(engine::Cursor& fila, const LineaCompra& l)
{
    const std::pair<const char*, QVariant> valores[] = {
        {"Ref", l.ref},           {"Refp", l.refp},   {"Concepto", l.concepto}, {"Cantidad", l.cantidad},
        {"Precio", l.precio},     {"Dto", l.dto},     {"Pcoste", l.pcoste},     {"Iva", l.iva}};
    for (const auto& [campo, valor] : valores)
        fila.field(QLatin1String(campo)).setValue(valor);
}

AlbaranesCompra::AlbaranesCompra(engine::Database& curso) : m_curso(curso) {}

double AlbaranesCompra::ivaDeClase(const QString& clase, const std::array<double, 3>& ivasNota)
{
    const QString c = clase.trimmed();
    if (c == QLatin1String("R"))
        return ivasNota[1];
    if (c == QLatin1String("S"))
        return ivasNota[2];
    return ivasNota[0];
}

bool AlbaranesCompra::completaPorReferencia(const ClaveAlbaranCompra& clave, LineaCompra& linea)
{
    Tablas t(m_curso, clave);
    const Nota nota = t.nota(clave);
    if (!t.articulo(linea.ref.trimmed()))
        return false;
    linea.ref = texto(t.articulos, "Ref");
    linea.concepto = t.articulos.field(QStringLiteral("Nombre")).asString();
    linea.precio = numero(t.articulos, "Pventa");
    linea.pcoste = numero(t.articulos, "Upcoste");
    linea.iva = ivaDeClase(texto(t.articulos, "Iva"), nota.ivas);
    if (t.precioDe(linea.ref, clave.proveedor)) {
        linea.refp = texto(t.precios, "Refp");
        linea.precio = numero(t.precios, "Pventa");
        linea.dto = numero(t.precios, "Dto");
        linea.pcoste = numero(t.precios, "Pcoste");
    }
    return true;
}

bool AlbaranesCompra::completaPorReferenciaProveedor(const ClaveAlbaranCompra& clave, LineaCompra& linea)
{
    Tablas t(m_curso, clave);
    const Nota nota = t.nota(clave);
    const QString refp = linea.refp.trimmed();
    t.todosLosPrecios();
    if (refp.isEmpty() || !t.precios.locate({QStringLiteral("Proveedor"), QStringLiteral("Refp")}, {clave.proveedor, refp}))
        return false;
    linea.ref = texto(t.precios, "Ref");
    linea.precio = numero(t.precios, "Pventa");
    linea.dto = numero(t.precios, "Dto");
    linea.pcoste = numero(t.precios, "Pcoste");
    if (t.articulo(linea.ref)) {
        linea.concepto = t.articulos.field(QStringLiteral("Nombre")).asString();
        linea.iva = ivaDeClase(texto(t.articulos, "Iva"), nota.ivas);
    }
    return true;
}

std::optional<CambioPvp> AlbaranesCompra::cambioPvp(const ClaveAlbaranCompra& clave, const LineaCompra& tecleada)
{
    const LineaCompra linea = normalizada(tecleada);
    Tablas t(m_curso, clave);
    const Nota nota = t.nota(clave);
    const std::optional<LineaGuardada> guardada = guardadaDe(t, linea);
    if (!mueveArticulo(anteriorDe(guardada), linea) || !t.articulo(linea.ref))
        return std::nullopt;
    const CifrasArticulo ahora = leeCifras(t.articulos);
    if (iguales(ahora.pventa, linea.precio))
        return std::nullopt;
    CifrasArticulo despues = ahora;
    if (guardada && guardada->linea.ref == linea.ref)
        quitaLinea(despues, nota, *guardada);
    anadeLinea(despues, nota, linea);

    CambioPvp cambio;
    cambio.ref = texto(t.articulos, "Ref");
    cambio.nombre = t.articulos.field(QStringLiteral("Nombre")).asString();
    cambio.pventa = ahora.pventa;
    cambio.pcostem = ahora.pcostem;
    cambio.upcoste = ahora.upcoste;
    cambio.stock = ahora.stock;
    cambio.pedicl = numero(t.articulos, "Pedicl");
    cambio.npvp = linea.precio;
    cambio.ncostem = despues.pcostem;
    cambio.nupcoste = despues.upcoste;
    cambio.nstock = despues.stock;
    return cambio;
}

double AlbaranesCompra::grabaLinea(const ClaveAlbaranCompra& clave, const LineaCompra& tecleada, std::optional<double> pventa)
{
    const LineaCompra linea = normalizada(tecleada);
    engine::TransactionGuard transaccion(m_curso);
    Tablas t(m_curso, clave);
    Nota nota = t.tomaNota(clave);
    const std::optional<LineaGuardada> guardada = guardadaDe(t, linea);
    const double numlin = guardada ? linea.numlin : t.siguienteNumero();

    std::optional<double> stockMedio = guardada ? guardada->stockMedio : std::nullopt;
    if (mueveArticulo(anteriorDe(guardada), linea)) {
        const bool mismoArticulo = guardada && guardada->linea.ref == linea.ref;
        if (guardada && !mismoArticulo && t.articulo(guardada->linea.ref)) {
            CifrasArticulo c = tomaCifras(t.articulos);
            quitaLinea(c, nota, *guardada);
            escribeCifras(t.articulos, c);
        }
        stockMedio.reset();
        if (t.articulo(linea.ref)) {
            CifrasArticulo c = tomaCifras(t.articulos);
            if (mismoArticulo)
                quitaLinea(c, nota, *guardada);
            if (pventa)
                c.pventa = *pventa;
            stockMedio = anadeLinea(c, nota, linea);
            escribeCifras(t.articulos, c);
            t.anotaPrecioProveedor(clave.proveedor, nota, linea);
        }
    }

    if (guardada)
        sumaBase(nota, guardada->linea, -1);
    sumaBase(nota, linea, +1);

    if (guardada) {
        t.lineas.edit(); // still on the line read first: only other tables were written since
    } else {
        t.lineas.append();
        t.lineas.field(QStringLiteral("Proveedor")).setValue(clave.proveedor);
        t.lineas.field(QStringLiteral("Albaran")).setValue(clave.albaran);
        t.lineas.field(QStringLiteral("Numlin")).setValue(numlin);
    }
    t.escribeLinea(linea, stockMedio);
    t.escribeBases(nota);
    transaccion.commit();
    return numlin;
}

void AlbaranesCompra::borraLinea(const ClaveAlbaranCompra& clave, double numlin)
{
    engine::TransactionGuard transaccion(m_curso);
    Tablas t(m_curso, clave);
    Nota nota = t.tomaNota(clave);
    if (!t.vaALinea(numlin))
        return;
    const LineaGuardada guardada = t.lineaActual();
    if (t.articulo(guardada.linea.ref)) {
        CifrasArticulo c = tomaCifras(t.articulos);
        quitaLinea(c, nota, guardada);
        escribeCifras(t.articulos, c);
    }
    sumaBase(nota, guardada.linea, -1);
    t.lineas.deleteRecord();
    t.escribeBases(nota);
    transaccion.commit();
}

AlbaranesCompra::Resultado AlbaranesCompra::borraAlbaran(const ClaveAlbaranCompra& clave)
{
    engine::TransactionGuard transaccion(m_curso);
    Tablas t(m_curso, clave);
    const Nota nota = t.tomaNota(clave);
    if (!nota.factura.isEmpty())
        return {false, QStringLiteral("Albaran ya está facturado")};
    const std::vector<LineaGuardada> lineas = t.lineasDeLaNota();

    // Each article's figures with its lines taken out, written once, the articles in the order of
    // their references. The last line first: an average is given back exactly when the entries
    // after it are out already.
    std::map<QString, std::vector<const LineaGuardada*>> porArticulo;
    for (auto g = lineas.rbegin(); g != lineas.rend(); ++g)
        porArticulo[g->linea.ref].push_back(&*g);
    for (const auto& [ref, suyas] : porArticulo) {
        if (!t.articulo(ref))
            continue;
        CifrasArticulo c = tomaCifras(t.articulos);
        for (const LineaGuardada* g : suyas)
            quitaLinea(c, nota, *g);
        escribeCifras(t.articulos, c);
    }

    t.lineas.deleteAll();
    t.cabeceras.deleteRecord(); // still on the note taken first
    transaccion.commit();
    return {true, {}};
}
