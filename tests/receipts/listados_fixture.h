#pragma once

// A course for the receipt listings: teachers 1 LUIS, 2 MARÍA, 3 PEDRO, 4 ROSA and these receipts
// (entered out of number order):
//   serie nº  issued      due         Eb  Prof  total    student            first activity
//   A     12  05/01/2024  10/01/2024  B   1       40,00  ANA DOCE           INGLÉS
//   A     11  20/01/2024  05/02/2024  B   3       55,50  EVA ONCE           MÚSICA
//   A     13  31/01/2024  31/01/2024  B   2    1.200,25  JUAN TRECE         INGLÉS
//   B     20  15/01/2024  15/01/2024  E   2       30,00  LUIS EFECTIVO      INGLÉS (daily)
//   A     14  10/01/2024  10/01/2024  B   4       99,00  ROSA CATORCE       MÚSICA
//   A     15  12/01/2024  12/01/2024  B   -       77,00  SIN PROFESOR       -
//   A     10  28/12/2023  05/01/2024  B   1       45,00  ALBA DICIEMBRE     INGLÉS
//   A     16  01/02/2024  10/02/2024  B   1       33,00  FEBRERO DIECISEIS  INGLÉS

#include "engine/table.h"
#include "support/course_fixture.h"

#include <QStringList>

class ListadosFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        engine::Table& prof = dm1()->dataset("prof");
        for (const auto& [codigo, nombre] : {std::pair{1, "LUIS"}, {2, "MARÍA"}, {3, "PEDRO"}, {4, "ROSA"}})
            add(prof, {{"CODIGO", codigo}, {"NOMBRE", QString::fromUtf8(nombre)}});
        prof.first();
        struct Recibo {
            const char* serie;
            int numero;
            QDate emitido, vence;
            const char* eb;
            QVariant prof;
            double total;
            const char* cliente;
            const char* nombre;
            const char* actividad;
            const char* diario;
        };
        const Recibo recibos[] = {
            {"A", 12, {2024, 1, 5}, {2024, 1, 10}, "B", 1, 40, "00001", "ANA DOCE", "INGLÉS", "M"},
            {"A", 11, {2024, 1, 20}, {2024, 2, 5}, "B", 3, 55.5, "00002", "EVA ONCE", "MÚSICA", "M"},
            {"A", 13, {2024, 1, 31}, {2024, 1, 31}, "B", 2, 1200.25, "00003", "JUAN TRECE", "INGLÉS", "M"},
            {"B", 20, {2024, 1, 15}, {2024, 1, 15}, "E", 2, 30, "00004", "LUIS EFECTIVO", "INGLÉS", "D"},
            {"A", 14, {2024, 1, 10}, {2024, 1, 10}, "B", 4, 99, "00005", "ROSA CATORCE", "MÚSICA", "M"},
            {"A", 15, {2024, 1, 12}, {2024, 1, 12}, "B", QVariant(), 77, "00006", "SIN PROFESOR", "", "M"},
            {"A", 10, {2023, 12, 28}, {2024, 1, 5}, "B", 1, 45, "00007", "ALBA DICIEMBRE", "INGLÉS", "M"},
            {"A", 16, {2024, 2, 1}, {2024, 2, 10}, "B", 1, 33, "00008", "FEBRERO DIECISEIS", "INGLÉS", "M"},
        };
        engine::Table& pena = dm1()->dataset("pena");
        for (const Recibo& r : recibos)
            add(pena, {{"Serie", r.serie}, {"Factura", r.numero}, {"Fechafra", r.emitido}, {"Vto", r.vence},
                       {"Eb", r.eb}, {"Prof", r.prof}, {"Total", r.total}, {"Pendiente", 0}, {"Cliente", r.cliente},
                       {"Nomcli", r.nombre}, {"Des1", QString::fromUtf8(r.actividad)}, {"Diario", r.diario},
                       {"Descripcion", "ENERO 2024"}});
    }
};
