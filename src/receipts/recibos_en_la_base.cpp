/*
 * Finds out which receipts of a run are stored by reading them back over a second connection. The
 * receipts are first reduced to one number range per series, so there is one query per series
 * instead of one per receipt. The rows found become text keys in a set, and each receipt is then
 * looked up there by the same key.
 */
#include "receipts/recibos_en_la_base.h"

#include "engine/database.h"
#include "engine/query.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Both sides of the comparison must build their key here. Written without decimals, a number gives
// the same text from the run and from the table: series A, number 15, customer 203 is "A|15|203".
QString clave(const QString& serie, double numero, const QString& cliente)
{
    return serie + QLatin1Char('|') + QString::number(numero, 'f', 0) + QLatin1Char('|') + cliente;
}

} // namespace

std::optional<QVector<bool>> recibosEnLaBase(const engine::Database& curso, const QVector<ReciboEscrito>& recibos)
{
    // The numbers of each series lie between the lowest and the highest the run wrote.
    QHash<QString, std::pair<double, double>> tramos;
    // Receipts 12, 10 and 15 of one series leave the range 10 to 15, whatever their order.
    for (const ReciboEscrito& r : recibos) {
        auto tramo = tramos.find(r.serie);
        if (tramo == tramos.end())
            tramos.insert(r.serie, {r.numero, r.numero});
        else
            *tramo = {std::min(tramo->first, r.numero), std::max(tramo->second, r.numero)};
    }
    QSet<QString> hallados;
    try {
        engine::Database lectura(curso.alias(), curso.params());
        for (auto tramo = tramos.cbegin(); tramo != tramos.cend(); ++tramo) {
            engine::Query query(lectura);
            // The range may also bring in receipts the run did not write, which do no harm: a flag
            // needs series, number and customer to match.
            query.setSql(QStringLiteral("SELECT Serie, Factura, Cliente FROM recibos.db "
                                        "WHERE Serie = :serie AND Factura >= :desde AND Factura <= :hasta"));
            query.setParam(QStringLiteral("serie"), tramo.key());
            query.setParam(QStringLiteral("desde"), tramo->first);
            query.setParam(QStringLiteral("hasta"), tramo->second);
            query.open();
            for (query.first(); !query.eof(); query.next())
                hallados.insert(clave(query.field(QStringLiteral("Serie")).asString(),
                                      query.field(QStringLiteral("Factura")).asFloat(),
                                      query.field(QStringLiteral("Cliente")).asString()));
            query.close();
        }
    } catch (const engine::DbError&) {
        // No value means "not known", which the caller must keep apart from a list of false flags,
        // meaning "not stored". Rows read before the error are dropped.
        return std::nullopt;
    }
    QVector<bool> enLaBase;
    enLaBase.reserve(recibos.size());
    for (const ReciboEscrito& r : recibos)
        enLaBase << hallados.contains(clave(r.serie, r.numero, r.cliente));
    return enLaBase;
}
