#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace engine {
class Database;
class Table;
} // namespace engine

// A receipt as the office names it: its series and number.
struct ReciboABorrar {
    QString serie;
    double factura = 0;
    bool operator==(const ReciboABorrar&) const = default;
};

// Deleting receipts with everything that hangs from them, found by series and number: their
// pending charges (pendientea.DB) and collections (cobrosa.db) by Serie + Factura, their cash-book
// rows (CajaAutomatica: Tipo "C" + Serie + Numero), and the delivery notes they invoiced (CABALB.DB
// by Serief + Factura, for a receipt whose Albaran is "S"), which become uninvoiced again (Serief,
// Fechafac and Marca empty, Factura 0) and can be invoiced anew.
//
// Each deletion is one transaction: the receipts, their dependants and the counter go together or
// not at all, and a failure half-way leaves every table as it was.
//
// The number of a deleted receipt is never given again: a deletion raises its series' counter
// (NumeradorRecibos: Reciboa, Recibo) to the highest number it deletes when the counter is lower,
// in the same transaction, and nothing lowers a counter. To number again from a lower number, the
// office sets the counter in the company parameters.
class BorradoRecibos {
public:
    struct Resultado {
        bool hecho = false;
        QString error;   // what to tell the office when nothing was deleted
        int recibos = 0; // receipts deleted
    };

    // "Error al borrar recibo": a receipt and its dependants could not be deleted.
    static const QString kErrorBorrado;
    // "Número de recibo no válido": "Desde" or "Hasta" of a range is not a whole number.
    static const QString kNumeroNoValido;

    // `params`: the dataset of PARAMS.DB of the course (its counters); the deletions work on
    // cursors of their own over the same database.
    explicit BorradoRecibos(engine::Table& params);

    // One receipt (every row of that series and number) with its dependants. On failure nothing
    // is deleted and `error` is kErrorBorrado, with what the database said on a second line.
    Resultado borra(const QString& serie, double factura);

    // Several receipts, in the order given: each one is offered to `confirma` (the question to the
    // office, asked with the receipt in front of it); a confirmed receipt is deleted with its
    // dependants in a transaction of its own, so that what the office confirmed and saw deleted
    // stays deleted whatever happens to the next one. A receipt that cannot be deleted stays whole
    // and goes to `alFallar` with the text to show, and the others go on. Returns the receipts
    // deleted.
    int borraVarios(const QList<ReciboABorrar>& recibos, const std::function<bool(const ReciboABorrar&)>& confirma,
                    const std::function<void(const ReciboABorrar&, const QString& error)>& alFallar);

    // The receipts of a series with numbers from `desde` to `hasta` (both included; none when
    // `desde` is greater) with their dependants, and the pending charges, collections and cash
    // rows of that series and range whose receipt no longer exists; other series are never
    // touched. One transaction; on failure `error` is the database's message. Numbers that are
    // not whole numbers: kNumeroNoValido and nothing is deleted.
    Resultado borraRango(const QString& serie, const QString& desde, const QString& hasta);

    // A receipt number typed by the office: a whole number, spaces around it allowed.
    static std::optional<double> numeroRecibo(const QString& texto);

private:
    // Deletes the receipts of the series in the range and everything that hangs from them, and
    // keeps their numbers from being given again; the receipts deleted. Inside the caller's
    // transaction.
    int borraRecibos(const QString& serie, double desde, double hasta);

    engine::Table& m_params;
    engine::Database& m_curso;
};
