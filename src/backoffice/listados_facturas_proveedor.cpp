/*
 * Builds the query of both listings, runs it for a filter and works out the extra columns of each
 * row. The constructor fixes the columns and the calculation hook once; abre then closes, binds
 * and reopens the same query as often as the filter changes. Supplier names are found while rows
 * are calculated, through a table opened at the first need, and are remembered by code until the
 * next abre.
 */
#include "backoffice/listados_facturas_proveedor.h"

#include "data/calc_rules.h"
#include "engine/table.h"

namespace {

// The ends of the dates the engine keeps: an empty date of the range binds them, so that it sets
// no bound.
const QDate kPrimerDia(1, 1, 1);
const QDate kUltimoDia(9999, 12, 31);

const QString kNombreProveedor = QStringLiteral("nomproveedor");

} // namespace

std::optional<std::pair<double, double>> codigosExtremos(engine::Database& curso, ListadoFacturas listado)
{
    engine::Query extremos(curso);
    extremos.setSql(listado == ListadoFacturas::PorProveedor
                        ? QStringLiteral("select min(codigo) as primero, max(codigo) as ultimo from proveedo")
                        : QStringLiteral("select min(codigo) as primero, max(codigo) as ultimo from conceptosgi"));
    extremos.open();
    const QVariant primero = extremos.field(QStringLiteral("primero")).value();
    // An aggregate without grouping gives one row even over an empty table, with null in it, so a
    // null minimum is what tells that there are no codes.
    if (extremos.isEmpty() || primero.isNull())
        return std::nullopt;
    return std::pair{engine::variantToDouble(primero), extremos.field(QStringLiteral("ultimo")).asFloat()};
}

QString sqlListadoFacturas(ListadoFacturas listado, bool agrupar)
{
    const bool proveedores = listado == ListadoFacturas::PorProveedor;
    // One of two fixed column names fills both %1, so the groups' listing reads "grupo>=:cli1 and
    // grupo<=:cli2". The four limits stay as parameters, and abre must bind them all under these
    // names.
    const QString campo = proveedores ? QStringLiteral("proveedor") : QStringLiteral("grupo");
    return QStringLiteral("select * from fraprov\n"
                          "where fecha >=:fecha1\n"
                          "and fecha <=:fecha2\n"
                          "and %1>=:cli1\n"
                          "and %1<=:cli2\n")
               .arg(campo) +
           (!agrupar ? QStringLiteral("order by fecha")
                     : proveedores ? QStringLiteral("order by proveedor,fecha") : QStringLiteral("order by grupo,fecha"));
}

FilasListadoFacturas::FilasListadoFacturas(engine::Database& curso, ListadoFacturas listado)
    : m_curso(curso), m_listado(listado), m_filas(curso)
{
    m_filas.takeFieldsFrom(QStringLiteral("fraprov"));
    for (const QString& campo : camposTotalesFacturaProveedor())
        m_filas.addCalculatedField(campo, engine::FieldKind::Money);
    if (listado == ListadoFacturas::PorProveedor)
        m_filas.addCalculatedField(kNombreProveedor, engine::FieldKind::Alpha, 35);
    // The hook holds `this` and works for as long as m_filas does, so it relies on the object
    // staying where it was built.
    m_filas.onCalcFields = [this](engine::CalcRow& fila) {
        totalesFacturaProveedor(fila);
        if (m_listado == ListadoFacturas::PorProveedor)
            fila.setValue(kNombreProveedor, nombreProveedor(fila.value(QStringLiteral("PROVEEDOR"))));
    };
}

// Defined here, where engine::Table is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
FilasListadoFacturas::~FilasListadoFacturas() = default;

void FilasListadoFacturas::abre(const FiltroListadoFacturas& filtro)
{
    m_filas.close();
    // Forgetting the names makes every run look them up again, so a supplier renamed since the
    // last listing shows its new name.
    m_nombres.clear();
    m_filas.setSql(sqlListadoFacturas(m_listado, filtro.agrupar));
    m_filas.clearParams();
    // With no start date and an end of 31 March, the range bound is 1-1-1 to 31 March; the query
    // text is the same with or without dates.
    m_filas.setParam(QStringLiteral("fecha1"), filtro.desde.isValid() ? filtro.desde : kPrimerDia);
    m_filas.setParam(QStringLiteral("fecha2"), filtro.hasta.isValid() ? filtro.hasta : kUltimoDia);
    m_filas.setParam(QStringLiteral("cli1"), filtro.desdeCodigo);
    m_filas.setParam(QStringLiteral("cli2"), filtro.hastaCodigo);
    m_filas.open();
}

QString FilasListadoFacturas::nombreProveedor(const QVariant& codigo)
{
    if (codigo.isNull())
        return {};
    const QString clave = engine::variantToText(codigo);
    if (const auto hallado = m_nombres.constFind(clave); hallado != m_nombres.constEnd())
        return *hallado;
    // Opened once, for the first row that needs a name, and kept open for later runs; the listing
    // by groups never gets here.
    if (!m_proveedores) {
        m_proveedores = std::make_unique<engine::Table>(m_curso, QStringLiteral("proveedo.DB"));
        m_proveedores->open();
    }
    const QString nombre =
        engine::variantToText(m_proveedores->lookup({QStringLiteral("CODIGO")}, {codigo}, QStringLiteral("NOMBRE")));
    // Whatever the lookup gave is kept, so a code with no supplier is not searched again for each
    // of its rows.
    m_nombres.insert(clave, nombre);
    return nombre;
}
