#pragma once

#include <QDate>

namespace engine {
class Cursor;
class Database;
class Query;
} // namespace engine

// The cash closing: the cash report's balances and the closings kept in saldos.DB, one row per
// closing day (FETXA) with the cash in hand at the end of that day (SALDO).

// The payment method whose movements are the cash in hand; the other methods (bank, card...) are
// listed and totalled, but they do not move the cash balance.
constexpr int kFormaPagoEfectivo = 1;

// A stored closing; no date when there is none.
struct SaldoCaja {
    QDate fecha;
    double saldo = 0;

    bool existe() const { return fecha.isValid(); }
};

// The figures of the cash report, movement by movement, in the order of the report (grouped by
// payment method): each group's debe and haber, the cash balance running from the opening balance
// over the cash movements only, and the grand sums of every method. The cash balance at the end is
// the final balance that the closing stores, whatever other methods the period holds.
class SaldosInformeCaja {
public:
    explicit SaldosInformeCaja(double saldoAnterior = 0) : m_saldo(saldoAnterior) {}

    // A group of one payment method starts: its sums back to 0.
    void empiezaGrupo(double formaPago);
    // A movement of the current group.
    void anota(double debe, double haber);
    // The group ends: its sums go to the grand sums.
    void cierraGrupo();

    bool efectivo() const { return m_efectivo; } // the current group is the cash
    double debeGrupo() const { return m_debeGrupo; }
    double haberGrupo() const { return m_haberGrupo; }
    // The cash balance so far: the opening balance + debe - haber of the cash movements.
    double saldo() const;
    double totalDebe() const { return m_totalDebe; }
    double totalHaber() const { return m_totalHaber; }

    // The cash balance after every row of `movimientos` (a cursor of abreMovimientos).
    static double saldoFinal(double saldoAnterior, engine::Cursor& movimientos);

private:
    bool m_efectivo = false;
    double m_debeGrupo = 0;
    double m_haberGrupo = 0;
    double m_saldo;
    double m_totalDebe = 0;
    double m_totalHaber = 0;
};

// The closings of the course: the opening balance of a period and the closing of its last day.
// Engine errors (DbError) go on to the caller.
class CierreCaja {
public:
    explicit CierreCaja(engine::Database& curso) : m_curso(curso) {}

    // The movements of the cash book from `desde` to `hasta` for the report, by payment method,
    // date and entry: autonum, fecha, concept, debe, haber, cuenta, fpago, tipocta and the method's
    // name nomfpago.
    static void abreMovimientos(engine::Query& caja, const QDate& desde, const QDate& hasta);

    // The latest closing before `desde`: the opening balance of a period that starts that day.
    SaldoCaja saldoAnterior(const QDate& desde);
    // The cash balance at the end of `hasta`: the opening balance of `desde` + debe - haber of the
    // cash movements from `desde` to `hasta` (the opening balance when there are none).
    double saldoFinal(const QDate& desde, const QDate& hasta);
    // Stores saldoFinal as the closing of `hasta`, replacing the one that day had, in one
    // transaction; the balance stored.
    double cierre(const QDate& desde, const QDate& hasta);

private:
    engine::Database& m_curso;
};
