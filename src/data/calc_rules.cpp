#include "data/calc_rules.h"

#include "data/cuota_alumno.h"
#include "data/modules.h"
#include "data/totales_documento.h"
#include "engine/database.h"
#include "engine/table.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

using engine::CalcRow;

// A numbered field name: campo("P", 1, 2) is "P01". The rules ask for the same few names for
// every row they calculate, so each name is made once (keyed by the literal's address).
const QString &campo(const char *prefijo, int n, int ancho = 1) {
    static std::map<std::tuple<const char *, int, int>, QString> nombres;
    auto [it, nuevo] = nombres.try_emplace({prefijo, n, ancho});
    if (nuevo)
        it->second = QLatin1String(prefijo) + QString::number(n).rightJustified(ancho, QLatin1Char('0'));
    return it->second;
}

// Today, for the students' age: asked for every student row read, so the date is worked out
// again only once the clock leaves the day it gave last.
QDate hoy() {
    static QDate dia;
    static qint64 desde = 0, hasta = 0; // the day's bounds, in milliseconds since the epoch
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    if (ahora < desde || ahora >= hasta) {
        dia = QDate::currentDate();
        desde = dia.startOfDay().toMSecsSinceEpoch();
        hasta = dia.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    return dia;
}

// A field without a number reads as 0 (a null as 0 or the empty text, as the engine reads it).
double numero(const CalcRow &row, const QString &field) {
    const double v = row.asFloat(field);
    return std::isfinite(v) ? v : 0.0;
}

QString texto(const CalcRow &row, const QString &field) {
    return row.asString(field);
}

template <size_t N>
std::array<double, N> numeros(const CalcRow &row, const char *prefijo, int desde, int ancho = 1) {
    std::array<double, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = numero(row, campo(prefijo, desde + int(i), ancho));
    return out;
}

void escribe(CalcRow &row, const QString &field, const std::optional<double> &value) {
    row.setValue(field, value ? QVariant(*value) : QVariant());
}

// A dataset of the course module that can be read now, or nullptr.
engine::Table *abierto(const char *nombre) {
    Tdm1 *module = dm1();
    if (!module)
        return nullptr;
    engine::Table *table = module->findDataset(QLatin1String(nombre));
    return table && table->active() ? table : nullptr;
}

// The value of `resultado` in the row of `nombre` whose `clave` is `valor`, without moving it.
QVariant busca(const char *nombre, const char *clave, const QVariant &valor, const QString &resultado) {
    try {
        if (engine::Table *table = abierto(nombre))
            return table->lookup({QLatin1String(clave)}, {valor}, resultado);
    } catch (const std::exception &) {
    }
    return {};
}

// The price of an activity in a column of its price list: the activity names its list (Precio),
// the list holds the price. Both are read without moving the shared cursors and through each
// table's own rows, so a change of either is seen: one made in this program at once, one from
// another desktop once that table has been refreshed.
double buscaPrecioActividad(const QString &codigo, const QString &columna) {
    const QVariant lista = busca("acti", "Codigo", codigo, QStringLiteral("Precio"));
    if (lista.isNull())
        return 0;
    const double precio = engine::variantToDouble(busca("prea", "Codigo", lista, columna));
    return std::isfinite(precio) ? precio : 0.0;
}

// Reading a list of students asks for the same few prices over and over: each price is kept until
// this program writes anything or a table is refreshed (the engine's write generation moves), as
// the engine keeps the answers of lookup fields, and while the same two datasets stay open.
double precioActividad(const QString &codigo, const QString &columna) {
    struct Recordados {
        quint64 generacion = 0;
        const engine::Table *acti = nullptr;
        const engine::Table *prea = nullptr;
        QHash<QString, double> precios; // by code and column
    };
    static Recordados recordados;
    const engine::Table *acti = abierto("acti");
    const engine::Table *prea = abierto("prea");
    const quint64 generacion = engine::Database::writeGeneration();
    if (generacion != recordados.generacion || acti != recordados.acti || prea != recordados.prea)
        recordados = Recordados{generacion, acti, prea, {}};
    const QString clave = codigo + QChar(0x1F) + columna;
    auto it = recordados.precios.constFind(clave);
    if (it == recordados.precios.constEnd())
        it = recordados.precios.insert(clave, buscaPrecioActividad(codigo, columna));
    return *it;
}

void alumnos(CalcRow &row) {
    DatosCuota d;
    d.diario = texto(row, QStringLiteral("Diario"));
    // The periodicity is read as a whole number; anything outside 1..6 selects no price column.
    d.pc = static_cast<int>(std::clamp(std::round(numero(row, QStringLiteral("Pc"))), -1.0, 99.0));
    d.eb = texto(row, QStringLiteral("Eb"));
    for (int i = 0; i < 7; ++i)
        d.acti[i] = texto(row, campo("Acti", i + 1));
    d.dto = numeros<7>(row, "Dto", 1);
    d.recargo = numero(row, QStringLiteral("Recargo"));
    d.cant = numeros<9>(row, "Cant", 1, 2);
    d.pr = numeros<9>(row, "Pr", 1, 2);
    d.totalc = numero(row, QStringLiteral("Totalc"));
    d.sc = texto(row, QStringLiteral("Sc"));
    d.cuotaampa = numero(row, QStringLiteral("Cuotaampa"));
    d.seg = texto(row, QStringLiteral("Seg"));
    d.cuotaseguro = numero(row, QStringLiteral("Cuotaseguro"));
    d.fecnac = row.asDate(QStringLiteral("Fecnac"));

    const ResultadoCuota r = calculaCuota(d, precioActividad, hoy());
    row.setValue(QStringLiteral("edad"), r.edad);
    escribe(row, QStringLiteral("cuota"), r.cuota);
    escribe(row, QStringLiteral("cuotasacti"), r.cuotasacti);
    for (int i = 0; i < 9; ++i)
        escribe(row, campo("atotal", i + 1, 2), r.atotal[i]);
}

void lineasRecibo(CalcRow &row) {
    const auto total = totalesLineasRecibo(numeros<9>(row, "P", 1, 2), numeros<9>(row, "D", 1, 2));
    for (int i = 0; i < 9; ++i)
        row.setValue(campo("atotal", i + 1, 2), total[i]);
}

DatosLinea linea(const CalcRow &row) {
    DatosLinea d;
    d.cantidad = numero(row, QStringLiteral("Cantidad"));
    d.precio = numero(row, QStringLiteral("Precio"));
    d.dto = numero(row, QStringLiteral("Dto"));
    d.pcoste = numero(row, QStringLiteral("Pcoste"));
    return d;
}

void lineaVenta(CalcRow &row) {
    const TotalesLinea t = calculaLineaVenta(linea(row));
    row.setValue(QStringLiteral("pneto"), t.pneto);
    row.setValue(QStringLiteral("importe"), t.importe);
    row.setValue(QStringLiteral("impcoste"), t.impcoste);
}

void lineaCompra(CalcRow &row) {
    row.setValue(QStringLiteral("importe"), importeLineaCompra(linea(row)));
}

void cabecera(Cabecera clase, CalcRow &row) {
    const bool baseExenta = clase == Cabecera::Albaran || clase == Cabecera::FacturaDirecta;
    const bool delAlumno = clase != Cabecera::AlbaranCompra;
    DatosCabecera d;
    if (baseExenta)
        d.base[0] = numero(row, QStringLiteral("Base0"));
    for (int n = 1; n <= 3; ++n)
        d.base[n] = numero(row, campo("Base", n));
    d.iva = numeros<3>(row, "Iva", 1);
    if (delAlumno) {
        d.re = numeros<3>(row, "Re", 1);
        d.cliiva = texto(row, QStringLiteral("cliiva"));
    }
    if (clase == Cabecera::FacturaDirecta) {
        d.anticipo = numero(row, QStringLiteral("Anticipo"));
        d.icobro1 = numero(row, QStringLiteral("Icobro1"));
        d.icobro2 = numero(row, QStringLiteral("Icobro2"));
        d.benef = numero(row, QStringLiteral("Benef"));
    }

    const TotalesCabecera t = calculaCabecera(clase, d);
    row.setValue(QStringLiteral("tbase"), t.tbase);
    for (int n = 1; n <= 3; ++n) {
        row.setValue(campo("iiva", n), t.iiva[n - 1]);
        if (delAlumno)
            row.setValue(campo("ire", n), t.ire[n - 1]);
        row.setValue(campo("total", n), t.totales[n - 1]);
    }
    if (baseExenta)
        row.setValue(QStringLiteral("total0"), t.total0);
    row.setValue(QStringLiteral("total"), t.total);
    if (clase == Cabecera::FacturaDirecta) {
        row.setValue(QStringLiteral("acobrar"), t.acobrar);
        row.setValue(QStringLiteral("pendiente"), t.pendiente);
        row.setValue(QStringLiteral("tpc"), t.tpc);
    }
}

void articulo(CalcRow &row) {
    escribe(
        row, QStringLiteral("priva"),
        precioConIva(texto(row, QStringLiteral("Iva")), numero(row, QStringLiteral("Pventa")), tiposIvaEmpresa()));
}

void caja(CalcRow &row) {
    using Tabla = OrigenNombreCuenta::Tabla;
    const OrigenNombreCuenta origen =
        origenNombreCuenta(texto(row, QStringLiteral("Tipocta")), texto(row, QStringLiteral("Cuenta")));
    QVariant nombre;
    if (origen.tabla == Tabla::Cuentas)
        nombre = busca("cta", "CODIGO", origen.codigo, QStringLiteral("NOMBRE"));
    else if (origen.tabla == Tabla::Alumnos)
        nombre = busca("alumnos", "Codigo", origen.codigo, QStringLiteral("Nombre"));
    row.setValue(QStringLiteral("nomcta"), nombre);
}

void registra(const char *dataset, engine::CalcFieldsEvent rule) {
    Tdm1::setCalcRule(QLatin1String(dataset), std::move(rule));
}

} // namespace

TiposIva tiposIvaEmpresa() {
    TiposIva tipos;
    try {
        if (engine::Table *params = abierto("params")) {
            const auto tipo = [params](const char *name) {
                const double v = params->field(QLatin1String(name)).asFloat();
                return std::isfinite(v) ? v : 0.0;
            };
            tipos.ivan = tipo("IVAN");
            tipos.ivas = tipo("IVAS");
            tipos.ivar = tipo("IVAR");
        }
    } catch (const std::exception &) {
    }
    return tipos;
}

const QStringList &camposTotalesFacturaProveedor() {
    static const QStringList campos = {"iretencion", "totalfra", "totb", "toti", "totr"};
    return campos;
}

void totalesFacturaProveedor(CalcRow &row) {
    DatosFacturaProveedor d;
    d.base = numeros<3>(row, "Base", 1);
    d.cuotaIva = numeros<3>(row, "Cuotai", 1);
    d.cuotaRe = numeros<3>(row, "Cuotar", 1);
    d.baseExenta = numero(row, QStringLiteral("Baseexe"));
    d.retencion = numero(row, QStringLiteral("Retencion"));
    const TotalesFacturaProveedor t = calculaFacturaProveedor(d);
    row.setValue(QStringLiteral("totb"), t.totb);
    row.setValue(QStringLiteral("toti"), t.toti);
    row.setValue(QStringLiteral("totr"), t.totr);
    row.setValue(QStringLiteral("iretencion"), t.iretencion);
    row.setValue(QStringLiteral("totalfra"), t.totalfra);
}

void registerCalcRules() {
    registra("alumnos", alumnos);
    // apena1 is the same receipt file read by series and number: its lines total as the others.
    for (const char *receipts : {"pena", "penda", "apena", "apena1"})
        registra(receipts, lineasRecibo);
    registra("fpro", totalesFacturaProveedor);
    for (const char *lines : {"lalb", "lalb1", "ldcli"})
        registra(lines, lineaVenta);
    registra("lcom", lineaCompra);
    registra("alb", [](CalcRow &row) { cabecera(Cabecera::Albaran, row); });
    registra("alb1", [](CalcRow &row) { cabecera(Cabecera::AlbaranFactura, row); });
    registra("com", [](CalcRow &row) { cabecera(Cabecera::AlbaranCompra, row); });
    registra("dcli", [](CalcRow &row) { cabecera(Cabecera::FacturaDirecta, row); });
    registra("art", articulo);
    registra("caixa", caja);

    // While a course module opens, rows are read before dm1() answers and before the datasets
    // that the rules consult are open; the rows read then are calculated again once it exists.
    static const bool conectado = [] {
        QObject::connect(&DataModuleEvents::instance(), &DataModuleEvents::courseModuleCreated,
                         [] { engine::Database::noteWrite(); });
        return true;
    }();
    Q_UNUSED(conectado);
    if (dm1())
        engine::Database::noteWrite();
}
