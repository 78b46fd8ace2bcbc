#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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

    // The cursor through which `escribe` of graba writes each receipt with the number it is given.
    // While that cursor holds recibos.db (it wrote to it in the transaction that runs, and no
    // other session can until it ends), the highest Factura of a series moves only with the
    // numbers given here: read once under the hold, it is followed instead of read again.
    void escribeCon(const engine::Table& recibos);

    // The numbers up to `numero` of the series are never given again (their receipts were
    // deleted): the counter becomes `numero` when it is lower, and never goes down. Inside the
    // caller's transaction (a savepoint of it); the parameters' row is edited only when the counter
    // moves. DbError goes on to the caller.
    void reservaHasta(const QString& serie, double numero);

private:
    // The highest Factura of a series in recibos.db, 0 when it has none.
    double mayorFactura(const QString& serie);
    double leeMayorFactura(const QString& serie);

    // Whether the counters' row is still taken by a receipt numbered earlier in the transaction
    // that runs (its row lock lasts until that transaction ends; a rollback may have let it go).
    bool tieneLaFila() const;
    // After a receipt was numbered: inside the caller's transaction the row stays taken.
    void anotaFilaTomada();

    // The highest Factura of each series read under the hold `hold` of the receipts' cursor,
    // followed since with the numbers given.
    struct Mayores {
        quint64 hold = 0;
        QHash<QString, double> porSerie;
    };
    std::optional<quint64> holdDeRecibos() const;
    void sigueMayor(const QString& serie, double numero);

    struct FilaTomada {
        qint64 fila = -1;
        quint64 transaccion = 0;
        quint64 rewinds = 0;
    };

    engine::Table& m_params;
    std::unique_ptr<engine::RowStatement> m_mayorFactura;
    std::optional<FilaTomada> m_filaTomada;
    const engine::Table* m_recibos = nullptr;
    std::optional<Mayores> m_mayores;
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
