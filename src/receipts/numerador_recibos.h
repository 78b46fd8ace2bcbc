#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace engine {
class RowStatement;
class Table;
}

// The numbers of the two receipt series. The company parameters keep the last number used in
// each series: Reciboa for series "A" (bank payers), Recibo for series "B" (cash payers). A new
// receipt takes the larger of that counter + 1 and the highest Factura of its series in
// recibos.db + 1, so a counter left behind by another path never repeats a number, and the
// counter moves only together with a written receipt.
class NumeradorRecibos {
public:
    // `params`: the dataset of PARAMS.DB of the course (its record lock guards the counters).
    explicit NumeradorRecibos(engine::Table& params);
    ~NumeradorRecibos();

    // "Reciboa" for series "A", "Recibo" for series "B"; DbError for any other series.
    static QString campoContador(const QString& serie);

    // The number the next receipt of the series would take now.
    double siguiente(const QString& serie);

    // Writes one receipt of the series in one transaction: `escribe` gets the number and writes
    // the receipt and its pending charge, then the series' counter becomes that number. When
    // anything fails nothing of it stays (the parameters leave edit state) and the error goes on
    // to the caller. Inside a caller's transaction it is a savepoint of it. Returns the number.
    double graba(const QString& serie, const std::function<void(double numero)>& escribe);

    // The numbers up to `numero` of the series are never given again (their receipts were
    // deleted): the counter becomes `numero` when it is lower, and never goes down. Inside the
    // caller's transaction (a savepoint of it); the parameters' row is edited only when the counter
    // moves. DbError goes on to the caller.
    void reservaHasta(const QString& serie, double numero);

private:
    // The highest Factura of a series in recibos.db, 0 when it has none.
    double mayorFactura(const QString& serie);

    engine::Table& m_params;
    std::unique_ptr<engine::RowStatement> m_mayorFactura;
};

// Keeps the counters (the row of the company parameters) locked by this desktop while it lives,
// for a run of many receipts: another desktop can neither edit the parameters nor number
// receipts until the run ends, and each receipt of the run spares taking the lock again.
// DbError 10241 when another desktop holds the row.
class ContadoresReservados {
public:
    explicit ContadoresReservados(engine::Table& params);
    ~ContadoresReservados();
    ContadoresReservados(const ContadoresReservados&) = delete;
    ContadoresReservados& operator=(const ContadoresReservados&) = delete;

private:
    engine::Table& m_params;
    qint64 m_fila = -1;
};
