#pragma once

#include "engine/table.h"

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
    // After a failure: neither cursor is left inserting.
    void cancela();

private:
    void grabaRecibo(const ReciboGenerado& recibo);
    void grabaPendiente(const ReciboGenerado& recibo);

    engine::Table m_recibos;
    engine::Table m_pendientes;
};
