#pragma once

#include "engine/query.h"

#include <QDate>
#include <QHash>

#include <memory>
#include <optional>
#include <utility>

namespace engine {
class Database;
class Table;
} // namespace engine

// The two listings of the purchase and expense register (fraprov): "Facturas de proveedores",
// the invoices of a range of suppliers, and "Gastos por grupos", those of a range of expense
// groups. Both read the register's rows of a date range, by date, or by supplier (group) and date
// when the listing groups them; every value is bound and the order is one of two fixed lines.
enum class ListadoFacturas { PorProveedor, PorGrupo };

struct FiltroListadoFacturas {
    QDate desde; // no date: from the earliest invoice
    QDate hasta; // no date: to the latest
    // The supplier (or group) codes from and to, both included.
    double desdeCodigo = 0;
    double hastaCodigo = 0;
    bool agrupar = false;
};

// The lowest and the highest supplier (or expense group) code; nothing when there is none. Throws
// engine::DbError.
std::optional<std::pair<double, double>> codigosExtremos(engine::Database& curso, ListadoFacturas listado);

// The text of the listing's query for that order.
QString sqlListadoFacturas(ListadoFacturas listado, bool agrupar);

// The listing's rows: the register's fields with the totals each row calculates as the register
// does (totb, toti, totr, iretencion, totalfra) and, for the suppliers' listing, the supplier's name
// as proveedo.DB has it now (`nomproveedor`).
class FilasListadoFacturas {
public:
    FilasListadoFacturas(engine::Database& curso, ListadoFacturas listado);
    ~FilasListadoFacturas();

    // Runs the query again for the filter (the rows read before are let go). Throws engine::DbError.
    void abre(const FiltroListadoFacturas& filtro);
    engine::Query& filas() { return m_filas; }
    ListadoFacturas listado() const { return m_listado; }

private:
    QString nombreProveedor(const QVariant& codigo);

    engine::Database& m_curso;
    ListadoFacturas m_listado;
    engine::Query m_filas;
    std::unique_ptr<engine::Table> m_proveedores;
    QHash<QString, QString> m_nombres; // by supplier code, for one run of the query
};
