#pragma once

// The course of RemesaFixture after remittance 7 was made through the academy's bank: the monthly
// charges 1 (10,00 due of 50,00), 2 (20,50) and 6 (12,00) of student A1, with their AMPA and
// insurance texts, are its three collections, each with its cash row. Receipt 1 was collected in
// part in cash before (40,00, remittance 0, with its cash row), and an older remittance 5 left a cash
// row of its own.

#include "backoffice/caja_automatica.h"
#include "remesa_fixture.h"

class RemesaHechaFixture : public RemesaFixture {
protected:
    void SetUp() override {
        RemesaFixture::SetUp();
        cargo("A1", 6, 12.0, 12.0);
        engine::Table pendientes(kAliasCurso, "pendientea.DB");
        pendientes.open();
        for (pendientes.first(); !pendientes.eof(); pendientes.next()) {
            pendientes.edit();
            pendientes.field("Dca").setValue("AMPA");
            pendientes.field("Dseg").setValue("SEGURO");
            pendientes.field("Descripcion1").setValue(QStringLiteral("Recibo %1").arg(pendientes.field("Factura").asFloat()));
            pendientes.post();
        }
        const RemesaBancaria::Resultado r = run().ejecuta(opciones(true), {autonum(1), autonum(2), autonum(6)});
        ASSERT_TRUE(r.hecho) << r.error.toStdString();
        ASSERT_EQ(r.numero, 7);

        add(dm1()->dataset("coba"), {{"Cliente", "A1"}, {"Serie", "A"}, {"Factura", 1}, {"Importe", 40.0},
                                     {"Fecha", QDate(2026, 12, 5)}, {"Fpago", 5}, {"Remesa", 0}, {"Diario", "M"}});
        CajaAutomatica caja(curso());
        caja.anota({QDate(2026, 12, 5), "COBRO REC PEND A1 MUSICA", 40.0, 0, "A1", "A", 1, 5});
        MovimientoCaja antigua{QDate(2026, 11, 5), "COB REC Nº A9 OTRO", 9.0, 0, "A1", "A", 9, 2};
        antigua.remesa = 5;
        caja.anota(antigua);
    }

    engine::Database& curso() { return session.database(kAliasCurso); }

    // Every row of the tables a remittance touches, to compare before and after.
    QStringList todo() {
        QStringList filas = CourseFixture::filas("pendientea.DB", {"Serie", "Factura", "Cliente", "Total", "Pendiente",
                                                                 "Diario", "Descripcion", "Dca", "Dseg"});
        filas << CourseFixture::filas("cobrosa.db", {"Serie", "Factura", "Importe", "Remesa"});
        filas << CourseFixture::filas("caixa", {"Serie", "Numero", "Debe", "Remesa"});
        return filas;
    }
};
