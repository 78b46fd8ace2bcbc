/*
 * Builds the SQL and the bound values of two receipt listings and runs them on a query the caller
 * supplies. Each builder gathers conditions in a list and their values in a map under the same
 * parameter names, joins the conditions into one where clause and appends its own order. The
 * result holds only text and values, so nothing reaches the database until abre is called.
 */
#include "receipts/listados_recibos.h"

#include "engine/query.h"

#include <QStringList>

namespace {

const QString kTablaRecibos = QStringLiteral("recibos");

// The conditions of a date range; an end without a date sets no bound.
void rangoFechas(const QString& campo, const QDate& desde, const QDate& hasta, QStringList& condiciones,
                 QVariantMap& parametros)
{
    // With only hasta given, one condition such as "f.vto <= :fecha2" is added and only fecha2 is
    // bound, so text and parameters stay in step.
    if (desde.isValid()) {
        condiciones << QStringLiteral("%1 >= :fecha1").arg(campo);
        parametros.insert(QStringLiteral("fecha1"), desde);
    }
    if (hasta.isValid()) {
        condiciones << QStringLiteral("%1 <= :fecha2").arg(campo);
        parametros.insert(QStringLiteral("fecha2"), hasta);
    }
}

QString donde(const QStringList& condiciones)
{
    // Without conditions the select runs straight into its order by; otherwise the closing line
    // break keeps the last condition apart from it.
    return condiciones.isEmpty() ? QString() : QStringLiteral("where ") + condiciones.join(QStringLiteral("\nand ")) + QLatin1Char('\n');
}

} // namespace

void ConsultaListado::abre(engine::Query& query) const
{
    query.close();
    query.setSql(sql);
    // Parameters of an earlier listing must go before this one's are set, as the two do not share
    // all their names.
    query.clearParams();
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        query.setParam(it.key(), it.value());
    query.takeFieldsFrom(kTablaRecibos);
    query.open();
}

ConsultaListado consultaRecibosAlumnos(const FiltroRecibosAlumnos& filtro)
{
    ConsultaListado consulta;
    QStringList condiciones;
    rangoFechas(filtro.fecha == FechaListado::Vencimiento ? QStringLiteral("f.vto") : QStringLiteral("f.fechafra"),
                filtro.desde, filtro.hasta, condiciones, consulta.parametros);
    // A null prof fails both comparisons, which is what leaves out receipts without a teacher; the
    // default limits 0 and 0 match only prof 0.
    condiciones << QStringLiteral("f.prof >= :prof1") << QStringLiteral("f.prof <= :prof2");
    consulta.parametros.insert(QStringLiteral("prof1"), filtro.profesorDesde);
    consulta.parametros.insert(QStringLiteral("prof2"), filtro.profesorHasta);
    if (filtro.soloDomiciliados) {
        condiciones << QStringLiteral("f.eb = :eb");
        consulta.parametros.insert(QStringLiteral("eb"), QStringLiteral("B"));
    }
    consulta.sql = QStringLiteral("select f.factura,f.cliente,f.vto,f.serie,f.descripcion,f.total,f.pendiente,f.fechafra,f.prof,\n"
                                  "f.eb,f.remesa,f.nomcli,f.diario\n"
                                  "from recibos f\n") +
                   donde(condiciones) + QStringLiteral("order by f.serie,f.factura");
    return consulta;
}

ConsultaListado consultaRecibosActividades(const QDate& desde, const QDate& hasta)
{
    ConsultaListado consulta;
    QStringList condiciones;
    rangoFechas(QStringLiteral("f.fechafra"), desde, hasta, condiciones, consulta.parametros);
    consulta.sql = QStringLiteral("select f.factura,f.cliente,f.des1,f.vto,f.serie,f.descripcion,f.total,f.pendiente,f.fechafra,\n"
                                  "f.eb,f.remesa,f.nomcli\n"
                                  "from recibos f\n") +
                   donde(condiciones) +
                   // Receipts without an activity first on every database, as empty values sort.
                   QStringLiteral("order by case when f.des1 is null then 0 else 1 end,f.des1,f.serie,f.factura");
    return consulta;
}
