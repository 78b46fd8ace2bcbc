#pragma once

#include "engine/table.h"
#include "receipts/alumno_recibo.h"

#include <array>

struct ReciboGenerado;

namespace engine {
class Database;
}

// Writes a generated receipt into recibos.db and its pending charge into pendientea.DB, through
// cursors of its own on the course database. Texts longer than their field are cut to it. A
// receipt of 0 is refused (DbError) before anything is written: it would only sit pending.
class GrabadorRecibos {
public:
    explicit GrabadorRecibos(engine::Database& curso);

    void graba(const ReciboGenerado& recibo);

    // DbError for a receipt of 0, which is never written.
    static void compruebaImporte(const ReciboGenerado& recibo);
    // The receipt row `recibos` is inserting takes the values of the receipt, its due date its date.
    static void llenaRecibo(engine::Table& recibos, const ReciboGenerado& recibo);
    // The nine daily lines DesNN, DNN, PNN of the row being edited.
    static void ponLineasDiarias(engine::Table& tabla, const std::array<AlumnoRecibo::LineaDiaria, 9>& lineas);
    // After a failure: neither cursor is left inserting.
    void cancela();

private:
    void grabaRecibo(const ReciboGenerado& recibo);
    void grabaPendiente(const ReciboGenerado& recibo);

    engine::Table m_recibos;
    engine::Table m_pendientes;
};
