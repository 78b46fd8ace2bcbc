#pragma once

#include "engine/table.h"
#include "receipts/alumno_recibo.h"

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

    // DbError for a receipt of 0, which is never written.
    static void compruebaImporte(const ReciboGenerado& recibo);
    // The receipt row `recibos` is inserting takes the values of the receipt, its due date its date.
    static void llenaRecibo(engine::Table& recibos, const ReciboGenerado& recibo);
    // The nine daily lines DesNN, DNN, PNN of the row being edited.
    static void ponLineasDiarias(engine::Table& tabla, const std::array<AlumnoRecibo::LineaDiaria, 9>& lineas);
    // The cursor that writes the receipts.
    const engine::Table& recibos() const { return m_recibos; }
    // After a failure: neither cursor is left inserting.
    void cancela();

private:
    // The nine daily lines DesNN, DNN, PNN, found by name once.
    struct LineasDiarias {
        explicit LineasDiarias(engine::Table& tabla);
        void pon(const std::array<AlumnoRecibo::LineaDiaria, 9>& valores) const;

        std::array<engine::Field*, 9> lineas, dias, precios;
    };
    // The fields a receipt and its pending charge share.
    struct Comunes {
        explicit Comunes(engine::Table& tabla);
        void pon(const ReciboGenerado& r) const;

        engine::Field *serie, *factura, *cliente, *fechafra, *vto, *total, *pendiente, *nomcli, *eb, *dca, *dseg,
            *diario, *descripcion;
        LineasDiarias diarias;
    };
    // The fields of a receipt row.
    struct CamposRecibo {
        explicit CamposRecibo(engine::Table& tabla);
        void llena(const ReciboGenerado& r) const;

        Comunes comunes;
        engine::Field *enLetra, *tg, *campa, *csegur, *albaran;
        std::array<engine::Field*, 7> actividades; // Des1..Des7
    };

    void grabaRecibo(const ReciboGenerado& recibo);
    void grabaPendiente(const ReciboGenerado& recibo);

    engine::Table m_recibos;
    engine::Table m_pendientes;
    CamposRecibo m_camposRecibo;
    Comunes m_comunesPendiente;
    std::array<engine::Field*, 6> m_actividadesPendiente; // Descripcion1..Descripcion6: the seventh is not carried
};
