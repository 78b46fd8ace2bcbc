#pragma once

#include <QDate>
#include <QString>

struct AlumnoRecibo;

namespace engine {
class Table;
}

// The receipt the office completes by hand for one student in the receipt record "Recibos
// alumnos": the student list proposes it, the office completes it and saves it either collected
// in cash ("Pagado") or left pending.
//
// The receipt is the row that `recibos` (the course's receipt dataset) is inserting. Its series
// follows its payment form Eb ("B": series "A", any other: "B") and its number is the next of that
// series (NumeradorRecibos): the number shown while it is completed is only a proposal; the one it
// keeps is taken when it is saved, together with the counter. A receipt that is not saved spends
// no number.
class FichaRecibo {
public:
    // `params`: the dataset of PARAMS.DB of the course.
    FichaRecibo(engine::Table& recibos, engine::Table& params);

    // Appends the receipt of the student dated `hoy`, composed as ReciboSuelto composes it, with
    // the student's teacher `profesor` on a monthly receipt (0: none), no due date, numbered for now
    // and paid (Pendiente 0). Left inserting.
    void nuevo(const AlumnoRecibo& alumno, double profesor, const QDate& hoy);

    // Serie and the proposed Factura, for the receipt's payment form as it stands.
    void numera();

    // Pendiente as "Pagado" says: nothing when paid, the receipt's Total otherwise.
    void ponPendiente(bool pagado);

    // Saves the receipt with its number, its amount in words and Pendiente as `pagado` says, in one
    // transaction with everything that hangs from it and the series' counter:
    // - the cash-book rows already booked under its series and number are deleted;
    // - paid: the cash-book row "COB REC Nº " + series + number + " " + name, method 1, on the
    //   student's sub-account (CajaAutomatica), and its collection in cobrosa.db dated `hoy`;
    // - not paid: its pending charge in pendientea.DB.
    // A receipt of 0 is refused. When anything fails nothing of it stays, `recibos` is inserting the
    // same receipt again (so that OK can be pressed again) and the engine's error goes on to the
    // caller. Returns the number saved.
    double graba(bool pagado, const QDate& hoy);

private:
    engine::Table& m_recibos;
    engine::Table& m_params;
};
