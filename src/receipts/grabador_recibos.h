#pragma once

#include "engine/table.h"

#include <array>

struct ReciboGenerado;

namespace engine {
class Database;
}

// Writes a generated receipt into recibos.db and its pending charge in pendientea.DB, through
// cursors of its own on the course database. Texts longer than their field are cut to it. A
// receipt of 0 is refused (DbError) before anything is written: it would only sit pending.
class GrabadorRecibos {
public:
    explicit GrabadorRecibos(engine::Database& curso);

    void graba(const ReciboGenerado& recibo);
    // After a failure: neither cursor is left inserting.
    void cancela();

private:
    // The fields both rows share, found by name once.
    struct Comunes {
        explicit Comunes(engine::Table& tabla);
        void pon(const ReciboGenerado& r) const;

        engine::Field *serie, *factura, *cliente, *fechafra, *vto, *total, *pendiente, *nomcli, *eb, *dca, *dseg,
            *diario, *descripcion;
        std::array<engine::Field*, 9> lineas, dias, precios; // DesNN, DNN, PNN
    };

    void grabaRecibo(const ReciboGenerado& recibo);
    void grabaPendiente(const ReciboGenerado& recibo);

    engine::Table m_recibos;
    engine::Table m_pendientes;
    Comunes m_comunesRecibo;
    Comunes m_comunesPendiente;
    engine::Field *m_enLetra, *m_tg, *m_campa, *m_csegur;
    std::array<engine::Field*, 7> m_actividadesRecibo;    // Des1..Des7
    std::array<engine::Field*, 6> m_actividadesPendiente; // Descripcion1..Descripcion6: the seventh is not carried
};
