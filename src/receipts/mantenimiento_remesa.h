#pragma once

#include <QString>

#include <optional>

namespace engine {
class Database;
class Table;
} // namespace engine

// The upkeep of a bank remittance already made: its collections (cobrosa.db rows with the
// remittance's number in Remesa) and the cash-book rows it wrote (caixa rows with the same Remesa).
//
// Each operation is one transaction: what it puts back, deletes or changes goes together or not at
// all, and a failure leaves every table as it was (its DbError goes on to the caller).
class MantenimientoRemesa {
public:
    struct Resultado {
        bool hecho = false;
        QString error; // what to tell the office when nothing changed
        int cobros = 0; // collections put back as pending charges
    };

    explicit MantenimientoRemesa(engine::Database& curso);

    // The remittance typed by the office: a whole number greater than 0 (spaces around it allowed);
    // nothing for an empty text, "0" or anything else, which stand for every remittance.
    static std::optional<double> numeroRemesa(const QString& texto);

    // Cancels the remittance: each of its collections becomes a pending charge of the student again
    // (its series, number, detail lines, Dca and Dseg, the collected amount as Total and Pendiente,
    // dated as the collection), the remittance's cash rows go, and so do its collections.
    Resultado anula(double remesa);

    // Deletes one collection of a remittance (given by its Clave): its pending charge comes back as
    // anula puts it back, and the cash row the remittance wrote for it goes.
    Resultado suprimeCobro(double clave);

    // Records the amount of the collection of a remittance that `cobros` is editing, and the same
    // amount in the cash row the remittance wrote for it. When anything fails the transaction rolls
    // back and `cobros` is editing the same row again with the amount typed, so that OK can be
    // pressed again; the engine's error goes on to the caller.
    static void registraImporte(engine::Table& cobros);

private:
    engine::Database& m_curso;
};
