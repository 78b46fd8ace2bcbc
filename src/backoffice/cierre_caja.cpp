/*
 * Works out the cash balance at the end of a period and stores it as the closing of its last day.
 * The opening balance is taken from the last closing before the period, the movements of caixa are
 * run through SaldosInformeCaja, and the rounded result goes into saldos. Each closing can so
 * become the opening balance of a later period; storing an earlier day again does not recalculate
 * the closings after it.
 */
#include "backoffice/cierre_caja.h"

#include "data/helpers_numeros.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/table.h"

namespace {

const QString kSaldos = QStringLiteral("saldos");
const QString kFecha = QStringLiteral("FETXA");
const QString kSaldo = QStringLiteral("SALDO");

} // namespace

// Must be called before the movements of the group, since it decides whether they move the cash
// balance. The balance and the grand sums carry on from group to group.
void SaldosInformeCaja::empiezaGrupo(double formaPago)
{
    m_efectivo = formaPago == kFormaPagoEfectivo;
    m_debeGrupo = 0;
    m_haberGrupo = 0;
}

void SaldosInformeCaja::anota(double debe, double haber)
{
    m_debeGrupo += debe;
    m_haberGrupo += haber;
    // From an opening balance of 100, a cash movement with debe 50 and haber 20 gives 130; a card
    // movement of 80 leaves 130 and counts only in the sums.
    if (m_efectivo)
        m_saldo += debe - haber;
}

void SaldosInformeCaja::cierraGrupo()
{
    // Call it once per group: a group left open is missing from the grand sums, and one closed
    // twice is added twice.
    m_totalDebe += m_debeGrupo;
    m_totalHaber += m_haberGrupo;
}

double SaldosInformeCaja::saldo() const { return redondea(m_saldo, 2); }

double SaldosInformeCaja::saldoFinal(double saldoAnterior, engine::Cursor& movimientos)
{
    SaldosInformeCaja saldos(saldoAnterior);
    const int fpago = movimientos.field(QStringLiteral("fpago")).index();
    const int debe = movimientos.field(QStringLiteral("debe")).index();
    const int haber = movimientos.field(QStringLiteral("haber")).index();
    for (movimientos.first(); !movimientos.eof(); movimientos.next()) {
        // Each row is started as a group of its own, just to set whether it is cash. The group
        // sums are lost, but only the balance is read here.
        saldos.empiezaGrupo(movimientos.field(fpago).asFloat());
        saldos.anota(movimientos.field(debe).asFloat(), movimientos.field(haber).asFloat());
    }
    return saldos.saldo();
}

void CierreCaja::abreMovimientos(engine::Query& caja, const QDate& desde, const QDate& hasta)
{
    caja.close();
    // The left join keeps movements whose payment method is not in fpago, and the order keeps each
    // method's rows together for the report's groups.
    caja.setSql(QStringLiteral("select c.autonum,c.fecha,c.concept,c.debe,c.haber,c.cuenta,c.fpago,c.tipocta,\n"
                               "f.nombre as nomfpago\n"
                               "from caixa c left join fpago f on f.codigo = c.fpago\n"
                               "where c.fecha >= :fecha1\n"
                               "and c.fecha <= :fecha2\n"
                               "order by c.fpago,c.fecha,c.autonum"));
    caja.clearParams();
    caja.setParam(QStringLiteral("fecha1"), desde);
    caja.setParam(QStringLiteral("fecha2"), hasta);
    caja.takeFieldsFrom(QStringLiteral("caixa"));
    caja.open();
}

SaldoCaja CierreCaja::saldoAnterior(const QDate& desde)
{
    engine::Table saldos(m_curso, kSaldos);
    saldos.open();
    if (saldos.isEmpty())
        return {};
    // The nearest closing to the day before; a later one found steps back to the one before it.
    saldos.findNearest({desde.addDays(-1)});
    // With closings on 31 January and 28 February and a period from 15 February, landing on 28
    // February steps back to 31 January.
    if (saldos.field(kFecha).asDate() >= desde)
        saldos.prior();
    const QDate fecha = saldos.field(kFecha).asDate();
    // When no closing is earlier, stepping back finds none, so the date is checked again and the
    // period opens with 0.
    if (!fecha.isValid() || fecha >= desde)
        return {};
    return {fecha, saldos.field(kSaldo).asFloat()};
}

double CierreCaja::saldoFinal(const QDate& desde, const QDate& hasta)
{
    engine::Query caja(m_curso);
    abreMovimientos(caja, desde, hasta);
    return SaldosInformeCaja::saldoFinal(saldoAnterior(desde).saldo, caja);
}

double CierreCaja::cierre(const QDate& desde, const QDate& hasta)
{
    // The balance is read and stored within the same transaction, and the commit is reached only
    // after the row has been posted.
    engine::TransactionGuard transaccion(m_curso);
    const double saldo = saldoFinal(desde, hasta);
    engine::Table saldos(m_curso, kSaldos);
    saldos.open();
    try {
        if (saldos.findKey({hasta})) {
            saldos.edit();
        } else {
            saldos.append();
            saldos.field(kFecha).setValue(hasta);
        }
        saldos.field(kSaldo).setValue(saldo);
        saldos.post();
    } catch (...) {
        saldos.cancel();
        throw;
    }
    transaccion.commit();
    return saldo;
}
