/*
 * Deletes receipts of a series, singly or by number range, together with the rows that depend on
 * them. borra and borraRango open the transaction and turn database errors into a Resultado;
 * borraRecibos does the work for both, releasing delivery notes, emptying the range in the
 * receipt, pending and collection tables, clearing the cash entries and finally informing the
 * numbering. It opens no transaction itself, so it has to be called inside one.
 */
#include "receipts/borrado_recibos.h"

#include "backoffice/caja_automatica.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/table.h"
#include "receipts/numerador_recibos.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace {

const QString kSerie = QStringLiteral("Serie");
const QString kFactura = QStringLiteral("Factura");

// A cursor of its own on a table of the course, in the order of `indice` (Serie, Factura first),
// limited to the series and the numbers from `desde` to `hasta`.
void abreRango(engine::Table& tabla, const QString& indice, const QString& serie, double desde, double hasta)
{
    // setRange matches its values to the index fields by position, so the index must be chosen
    // first and begin with series and number.
    tabla.setIndexName(indice);
    tabla.open();
    tabla.setRange({serie, desde}, {serie, hasta});
}

// The receipts of the series in the range, as the "serfac" index finds them: the highest number
// and the numbers of those that invoiced delivery notes. Read in one narrow statement: the rows are
// long and only two fields matter.
struct RecibosDelRango {
    // Stays 0 when the range holds no receipts.
    double mayor = 0;
    QList<double> conAlbaranes;
};

RecibosDelRango leeRecibos(engine::Database& curso, const QString& serie, double desde, double hasta)
{
    const engine::Backend& b = curso.backend();
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?%5 AND %1 BETWEEN ? AND ?")
                            .arg(b.columnName(kFactura), b.columnName(QStringLiteral("Albaran")),
                                 engine::quoteName(engine::tableKey(QStringLiteral("recibos.db"))), b.columnName(kSerie),
                                 b.collate(engine::Collation::Names));
    QSqlQuery query = curso.runCached(sql, {serie, desde, hasta});
    RecibosDelRango recibos;
    while (query.next()) {
        const double factura = query.value(0).toDouble();
        recibos.mayor = std::max(recibos.mayor, factura);
        if (query.value(1).toString() == QLatin1String("S"))
            recibos.conAlbaranes << factura;
    }
    // Closes the result set, so that the finished read does not stay open on the table whose rows
    // are deleted next.
    query.finish();
    return recibos;
}

// The delivery notes invoiced by the receipts `facturas` of the series (all of them from `desde` to
// `hasta`) become uninvoiced again.
void liberaAlbaranes(engine::Database& curso, const QString& serie, double desde, double hasta,
                     const QList<double>& facturas)
{
    // The range alone is too wide: with receipts 10 to 20 and `facturas` holding 12 and 15, a note
    // that points to 13 is in the range but must stay as it is. Declared before the table because
    // the filter refers to it.
    const QSet<double> deLosRecibos(facturas.cbegin(), facturas.cend());
    engine::Table albaranes(curso, QStringLiteral("CABALB.DB"));
    albaranes.setIndexName(QStringLiteral("ifactura")); // Serief, Factura, Cliente
    albaranes.open();
    albaranes.setRange({serie, desde}, {serie, hasta});
    albaranes.setFilter([&](const engine::RowView& nota) { return deLosRecibos.contains(nota.asFloat(kFactura)); });
    albaranes.setFiltered(true);
    albaranes.updateAll({{QStringLiteral("Serief"), QVariant()},
                         {QStringLiteral("Fechafac"), QVariant()},
                         {QStringLiteral("Marca"), QVariant()},
                         {kFactura, 0}});
}

} // namespace

const QString BorradoRecibos::kErrorBorrado = QStringLiteral("Error al borrar recibo");
const QString BorradoRecibos::kNumeroNoValido = QStringLiteral("Número de recibo no válido");

// Accepts whole numbers with spaces around them: " 12 " gives 12, while "", "12a" and "12.5" give
// nothing.
std::optional<double> BorradoRecibos::numeroRecibo(const QString& texto)
{
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<double>(static_cast<double>(numero)) : std::nullopt;
}

BorradoRecibos::BorradoRecibos(engine::Table& params) : m_params(params), m_curso(params.database()) {}

int BorradoRecibos::borraRecibos(const QString& serie, double desde, double hasta)
{
    // Must run before the deletion, which removes the rows that hold the highest number and the
    // delivery note marks.
    const RecibosDelRango delRango = leeRecibos(m_curso, serie, desde, hasta);
    if (!delRango.conAlbaranes.isEmpty())
        liberaAlbaranes(m_curso, serie, desde, hasta, delRango.conAlbaranes);
    engine::Table recibos(m_curso, QStringLiteral("recibos.db"));
    abreRango(recibos, QStringLiteral("serfac"), serie, desde, hasta);
    // The result counts receipts only, not the dependent rows deleted below.
    const int borrados = recibos.deleteAll();

    engine::Table pendientes(m_curso, QStringLiteral("pendientea.DB"));
    abreRango(pendientes, QStringLiteral("serfac"), serie, desde, hasta);
    pendientes.deleteAll();
    engine::Table cobros(m_curso, QStringLiteral("cobrosa.db"));
    abreRango(cobros, QStringLiteral("cobfac"), serie, desde, hasta);
    cobros.deleteAll();
    CajaAutomatica caja(m_curso);
    if (desde == hasta)
        caja.borra(serie, desde);
    else
        caja.borraRango(serie, desde, hasta);

    // Passes the highest number that existed, not `hasta`: deleting 1 to 9999 when the last
    // receipt was 120 reserves up to 120. With nothing deleted there is no such number, and the
    // numbering is left alone.
    if (borrados > 0)
        NumeradorRecibos(m_params).reservaHasta(serie, delRango.mayor);
    return borrados;
}

BorradoRecibos::Resultado BorradoRecibos::borra(const QString& serie, double factura)
{
    Resultado resultado;
    try {
        engine::TransactionGuard transaccion(m_curso);
        resultado.recibos = borraRecibos(serie, factura, factura);
        transaccion.commit();
        // Set after the commit, so an error in the commit itself also counts as not done.
        // `recibos` may be filled in by then, which is why callers must look at `hecho` first.
        resultado.hecho = true;
    } catch (const engine::DbError& e) {
        resultado.error = kErrorBorrado + QLatin1Char('\n') + e.error().displayText();
    }
    return resultado;
}

// Each receipt has its own transaction: one that fails is reported through alFallar, and the loop
// goes on without undoing the earlier ones. Receipts that are not confirmed are skipped and not
// counted.
int BorradoRecibos::borraVarios(const QList<ReciboABorrar>& recibos,
                                const std::function<bool(const ReciboABorrar&)>& confirma,
                                const std::function<void(const ReciboABorrar&, const QString&)>& alFallar)
{
    int borrados = 0;
    for (const ReciboABorrar& recibo : recibos) {
        if (!confirma(recibo))
            continue;
        const Resultado resultado = borra(recibo.serie, recibo.factura);
        if (resultado.hecho)
            borrados += resultado.recibos;
        else
            alFallar(recibo, resultado.error);
    }
    return borrados;
}

BorradoRecibos::Resultado BorradoRecibos::borraRango(const QString& serie, const QString& desde, const QString& hasta)
{
    Resultado resultado;
    const std::optional<double> primero = numeroRecibo(desde);
    const std::optional<double> ultimo = numeroRecibo(hasta);
    if (!primero || !ultimo) {
        resultado.error = kNumeroNoValido;
        return resultado;
    }
    // A reversed range such as 20 to 10 is empty, which counts as done with no receipts deleted,
    // not as an error.
    if (*primero > *ultimo) {
        resultado.hecho = true;
        return resultado;
    }
    try {
        engine::TransactionGuard transaccion(m_curso);
        resultado.recibos = borraRecibos(serie, *primero, *ultimo);
        transaccion.commit();
        resultado.hecho = true;
    } catch (const engine::DbError& e) {
        resultado.error = e.error().displayText();
    }
    return resultado;
}
