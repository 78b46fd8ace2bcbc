#pragma once

// Receipts to delete, counters Reciboa 5 and Recibo 5, cash account 570000000:
//   A5 00001, A6 00002 (invoices note A1), A7 00003, A8 00004 (invoices note A2), B6 00005 (invoices
//   note A3); each with a pending charge, a collection and an automatic cash row of its number;
// and rows that are no receipt's own: a pending charge A6 of student 00009 that an earlier receipt
// A6 left behind, a cash row typed by hand with series A and number 6 (Tipo empty), and the
// uninvoiced note A4.

#include "backoffice/caja_automatica.h"
#include "engine/table.h"
#include "support/course_fixture.h"
#include "support/fallo_provocado.h"
#include "support/qt_printers.h"

#include <QDate>
#include <QStringList>

class BorradoFixture : public CourseFixture {
protected:
    static inline const QDate kFecha{2024, 3, 1};

    void SetUp() override {
        CourseFixture::SetUp();
        add(params(), {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}, {"Reciboa", 5}, {"Recibo", 5}});
        engine::Database& curso = session.database(kAliasCurso);
        engine::Table recibos(curso, "recibos.db"), pendientes(curso, "pendientea.DB"), cobros(curso, "cobrosa.db"),
            albaranes(curso, "CABALB.DB"), caja(curso, "caixa");
        for (engine::Table* t : {&recibos, &pendientes, &cobros, &albaranes, &caja})
            t->open();
        CajaAutomatica automatica(curso);
        struct Recibo {
            const char* serie;
            int factura;
            const char* alumno;
            int albaran; // the note it invoices, 0 none
        };
        for (const Recibo& r : {Recibo{"A", 5, "00001", 0}, Recibo{"A", 6, "00002", 1}, Recibo{"A", 7, "00003", 0},
                                Recibo{"A", 8, "00004", 2}, Recibo{"B", 6, "00005", 3}}) {
            add(recibos, {{"Serie", r.serie}, {"Factura", r.factura}, {"Cliente", r.alumno}, {"Fechafra", kFecha},
                          {"Total", 30}, {"Pendiente", 30}, {"Albaran", r.albaran ? "S" : "N"}});
            add(pendientes, {{"Serie", r.serie}, {"Factura", r.factura}, {"Cliente", r.alumno}, {"Fechafra", kFecha},
                             {"Total", 30}, {"Pendiente", 10}});
            add(cobros, {{"Serie", r.serie}, {"Factura", r.factura}, {"Cliente", r.alumno}, {"Fecha", kFecha},
                         {"Importe", 20}});
            MovimientoCaja movimiento;
            movimiento.fecha = kFecha;
            movimiento.concepto = CajaAutomatica::conceptoCobroRecibo(r.serie, r.factura, r.alumno);
            movimiento.debe = 20;
            movimiento.alumno = r.alumno;
            movimiento.serie = r.serie;
            movimiento.numero = r.factura;
            automatica.anota(movimiento);
            if (r.albaran)
                add(albaranes, {{"Serie", "A"}, {"Albaran", r.albaran}, {"Cliente", r.alumno}, {"Fecha", kFecha},
                                {"Serief", r.serie}, {"Factura", r.factura}, {"Fechafac", kFecha}, {"Marca", "S"}});
        }
        add(albaranes, {{"Serie", "A"}, {"Albaran", 4}, {"Cliente", "00001"}, {"Fecha", kFecha}});
        add(pendientes, {{"Serie", "A"}, {"Factura", 6}, {"Cliente", "00009"}, {"Fechafra", QDate(2023, 3, 1)},
                         {"Total", 15}, {"Pendiente", 15}});
        add(caja, {{"Fecha", kFecha}, {"Concept", "A MANO"}, {"Debe", 5}, {"Serie", "A"}, {"Numero", 6}});
    }

    static engine::Table& params() { return dm1()->dataset("params"); }
    engine::Database& curso() { return session.database(kAliasCurso); }

    // Every row the deletions may touch, table by table.
    static QStringList recibos() { return filas("recibos.db", {"Serie", "Factura", "Cliente"}); }
    static QStringList pendientes() { return filas("pendientea.DB", {"Serie", "Factura", "Cliente"}); }
    static QStringList cobros() { return filas("cobrosa.db", {"Serie", "Factura", "Cliente"}); }
    static QStringList caja() { return filas("caixa", {"Tipo", "Serie", "Numero", "Concept"}); }
    static QStringList albaranes() {
        return filas("CABALB.DB", {"Serie", "Albaran", "Serief", "Factura", "Fechafac", "Marca"});
    }
    // Reciboa and Recibo as "5 | 5".
    static QString contadores() { return filas("PARAMS.DB", {"Reciboa", "Recibo"}).value(0); }
    static QStringList todo() {
        return recibos() + pendientes() + cobros() + caja() + albaranes() + QStringList{contadores()};
    }
};
