#pragma once

// A course for the receipt generation: two activities priced 30 cash / 40 bank in column 1,
// counters Reciboa 10 and Recibo 20, and four students:
//   00001 ANA BANCO      active, bank, monthly (both activities: 80), association fee 12.50 with Sc "S",
//                        insurance 7 with Seg "N"
//   00002 LUIS EFECTIVO  active, cash, daily (4 days at 10.125: 40.50), association fee 9 with
//                        Sc "N", insurance 6 with Seg "S"
//   00003 EVA INACTIVA   inactive, cash, monthly (one activity: 30)
//   00004 OTRO SISTEMA   active, no payment form, other charges (Totalc 25), one daily line
// and three groups: 1 (00001, 00003), 2 (00001, 00002), 3 (00004).

#include "data/calc_rules.h"
#include "engine/table.h"
#include "receipts/opciones_recibo.h"
#include "support/course_fixture.h"

#include <QStringList>

class GeneracionFixture : public CourseFixture {
protected:
    static inline const QDate kFecha{2024, 3, 15};

    void SetUp() override {
        CourseFixture::SetUp();
        registerCalcRules();
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"Reciboa", 10}, {"Recibo", 20}});
        add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Pe1", 30}, {"Pd1", 40}});
        add(dm1()->dataset("acti"), {{"Codigo", "ING"}, {"Nombre", "INGLES"}, {"Precio", "P1"}});
        add(dm1()->dataset("acti"), {{"Codigo", "MUS"}, {"Nombre", "MUSICA Y MOVIMIENTO"}, {"Precio", "P1"}});
        engine::Table& alumnos = dm1()->dataset("alumnos");
        add(alumnos, {{"Codigo", "00001"}, {"Nombre", "ANA BANCO"}, {"Activo", "S"}, {"Eb", "B"}, {"Diario", "M"},
                      {"Pc", 1}, {"Acti1", "ING"}, {"Acti2", "MUS"}, {"Sc", "S"}, {"Cuotaampa", 12.5},
                      {"Seg", "N"}, {"Cuotaseguro", 7}});
        add(alumnos, {{"Codigo", "00002"}, {"Nombre", "LUIS EFECTIVO"}, {"Activo", "S"}, {"Eb", "E"}, {"Diario", "D"},
                      {"Pc", 1}, {"Nom01", "CLASE SUELTA"}, {"Cant01", 4}, {"Pr01", 10.125}, {"Sc", "N"},
                      {"Cuotaampa", 9}, {"Seg", "S"}, {"Cuotaseguro", 6}});
        add(alumnos, {{"Codigo", "00003"}, {"Nombre", "EVA INACTIVA"}, {"Activo", "N"}, {"Eb", "E"}, {"Diario", "M"},
                      {"Pc", 1}, {"Acti1", "ING"}});
        add(alumnos, {{"Codigo", "00004"}, {"Nombre", "OTRO SISTEMA"}, {"Activo", "S"}, {"Diario", "O"},
                      {"Totalc", 25}, {"Nom01", "COMEDOR"}, {"Cant01", 1}, {"Pr01", 25}});
        engine::Table& grupos = dm1()->dataset("grupos");
        engine::Table& miembros = dm1()->dataset("lgrupos");
        const std::pair<int, QStringList> composicion[] = {
            {1, {"00001", "00003"}}, {2, {"00001", "00002"}}, {3, {"00004"}}};
        for (const auto& [codigo, socios] : composicion) {
            add(grupos, {{"Codigo", codigo}, {"Nombre", QStringLiteral("GRUPO %1").arg(codigo)}});
            for (const QString& socio : socios)
                add(miembros, {{"Codigo", codigo}, {"Alumno", socio}});
        }
    }

    static OpcionesRecibo opciones(DetalleRecibo detalle = DetalleRecibo::Actividades) {
        OpcionesRecibo o;
        o.fecha = kFecha;
        o.concepto = conceptoDelMes(kFecha);
        o.detalle = detalle;
        return o;
    }

    static QStringList recibos(const QStringList& campos) { return filas(QStringLiteral("recibos.db"), campos); }
    static QStringList pendientes(const QStringList& campos) { return filas(QStringLiteral("pendientea.DB"), campos); }

    // Reciboa and Recibo as "10 | 20".
    static QString contadores() { return filas(QStringLiteral("PARAMS.DB"), {"Reciboa", "Recibo"}).value(0); }

    // A pending charge of that student already on file, and a rule that allows one per student:
    // writing the student's next pending charge violates a key, without any trigger.
    void pendienteQueChocaCon(const QString& alumno) {
        engine::Database& curso = session.database(kAliasCurso);
        curso.run(QStringLiteral("CREATE UNIQUE INDEX _un_pendiente_por_alumno ON pendientea (Cliente)"));
        engine::Table pendientes(curso, QStringLiteral("pendientea.DB"));
        pendientes.open();
        add(pendientes, {{"Cliente", alumno}, {"Fechafra", QDate(2024, 1, 1)}, {"Serie", "B"}, {"Factura", 5}});
    }
};
