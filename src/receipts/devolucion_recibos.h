#pragma once

#include "receipts/lector_devoluciones.h"

#include <QDate>
#include <QString>

namespace engine {
class Database;
class Table;
} // namespace engine

// The returns of a bank's returns file: kept in the work table tmpdevol while the office chooses
// which to process, and each one processed against the collections of the remittances.
class DevolucionRecibos {
public:
    enum class Estado {
        Hecha,
        NoEncontrado,      // no remitted collection of that receipt and student
        ImporteNoCoincide, // the collection was of another amount
        VariosCobros,      // the bare number fits several remitted collections of the student
        Error,             // the database failed; nothing changed
    };

    // What processing one return did, and the collection it gave back as it was (for the letter and
    // the receipt that go to the student).
    struct Resultado {
        Estado estado = Estado::NoEncontrado;
        QString mensaje; // what to tell the office when it was not done
        QString cliente;
        QString serie;
        double factura = 0;
        QDate fechaCobro;
        double importe = 0;
        bool hecha() const { return estado == Estado::Hecha; }
    };

    // `curso`: the course's database; `trabajo`: the work database with tmpdevol.
    DevolucionRecibos(engine::Database& curso, engine::Database& trabajo);

    // Empties tmpdevol and writes the returns read, all in one transaction (DbError on failure,
    // tmpdevol then as it was).
    void guarda(const LecturaDevoluciones& lectura);

    // The return a row of tmpdevol stands for.
    static Devolucion deFila(engine::Table& tmpdevol);

    // Processes one return. Its collection is the remitted one (Remesa greater than 0) of the same
    // student whose series and number the return's reference gives ("A123"; a bare number takes the
    // series from the student's remitted collections of that number, and is refused when there are
    // several); its amount must be the returned one to the cent. In one transaction: a pending
    // charge of series "F" for the returned amount ("DEVOLUCION RECIBO Nº " + number, with the
    // receipt's first three texts, dated `fechaDevolucion`), the cash row the remittance wrote for
    // the collection deleted, and the collection deleted.
    Resultado procesa(const Devolucion& devolucion, const QDate& fechaDevolucion);

private:
    engine::Database& m_curso;
    engine::Database& m_trabajo;
};
