#pragma once

#include <QDate>
#include <QString>

namespace engine {
class Database;
class Table;
} // namespace engine

// The collection of pending charges (pendientea.DB) into collections (cobrosa.db), in full or in
// part, with their cash-book rows.
class CobrosPendientes {
public:
    // Appends a pending charge of the student to `pendientes`, dated `hoy`; left inserting.
    static void nuevoPendiente(engine::Table& pendientes, const QDate& hoy, const QString& alumno,
                               const QString& nombre);

    // Starts the collection of the pending charge `pendiente` stands on: appends to `cobros` a
    // collection of the same student, series and number, with the charge's detail lines (monthly
    // "M": its concept and first three activity names; daily: its nine lines), kind of detail and
    // payment form, dated `hoy`, for the whole open amount (which the user may lower). `cobros`
    // is left inserting.
    static void preparaCobro(engine::Table& pendiente, engine::Table& cobros, const QDate& hoy);

    // Records the collection `cobros` is inserting for the pending charge `pendiente` stands on,
    // all in one transaction:
    // - the collection is posted;
    // - when its payment method exists and adds to the cash book (Caja "S"), a cash-book row
    //   "COBRO REC PEND " + series + number + " " + the charge's name with the amount in Debe,
    //   and for the method named "VISA" a second one with the amount in Haber (CajaAutomatica);
    // - the charge keeps Pendiente - Importe rounded to cents, or is deleted when that is 0.
    // When anything fails nothing of it stays: the transaction rolls back, `cobros` is inserting
    // the same collection again (so that OK can be pressed again) and `pendiente` is back in
    // browse on its unchanged row. The engine's error goes on to the caller.
    static void registra(engine::Table& cobros, engine::Table& pendiente);

    // The open amount of every pending charge of the course, whatever any window shows, rounded
    // to cents.
    static double saldo(engine::Database& curso);
};
