#pragma once

// Pending charges to collect: cash account 570000000 (students' sub-accounts of 9 characters),
// payment methods 1 CONTADO and 2 VISA that add to the cash book and 3 TALON that does not,
// students 7 ANA GARCIA and 8 LUIS PEREZ, and two pending charges:
//   A 101 of student 7, monthly, 50.50 open of 50.50
//   B 202 of student 8, daily,   20.00 open of 35.00

#include "data/data_module.h"
#include "engine/table.h"
#include "support/course_fixture.h"
#include "support/fallo_provocado.h"
#include "support/qt_printers.h"

#include <QDate>
#include <QStringList>

inline const QDate kDiaCobro{2024, 3, 15};

inline void anadeFila(engine::Table& tabla, const std::vector<std::pair<QString, QVariant>>& valores)
{
    tabla.append();
    for (const auto& [campo, valor] : valores)
        tabla.field(campo).setValue(valor);
    tabla.post();
}

// The two pending charges alone.
inline void anadeCargos(engine::Table& pendientes)
{
    anadeFila(pendientes, {{"Cliente", "7"}, {"Fechafra", QDate(2024, 3, 1)}, {"Serie", "A"}, {"Factura", 101},
                           {"Nomcli", "ANA GARCIA"}, {"Total", 50.5}, {"Pendiente", 50.5}, {"Eb", "E"}, {"Diario", "M"},
                           {"Descripcion", "N/Recibo:101 CUOTA MES DE MARZO"}, {"Descripcion1", "INGLES"},
                           {"Descripcion2", "MUSICA"}});
    anadeFila(pendientes, {{"Cliente", "8"}, {"Fechafra", QDate(2024, 3, 1)}, {"Serie", "B"}, {"Factura", 202},
                           {"Nomcli", "LUIS PEREZ"}, {"Total", 35}, {"Pendiente", 20}, {"Eb", "E"}, {"Diario", "D"},
                           {"Des01", "CLASE SUELTA"}, {"D01", 2}, {"P01", 17.5}});
}

inline void preparaPendientes(engine::Table& params, engine::Table& fpago, engine::Table& alumnos,
                              engine::Table& pendientes)
{
    anadeFila(params, {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}});
    anadeFila(fpago, {{"Codigo", 1}, {"Nombre", "CONTADO"}, {"Caja", "S"}});
    anadeFila(fpago, {{"Codigo", 2}, {"Nombre", "VISA"}, {"Caja", "S"}});
    anadeFila(fpago, {{"Codigo", 3}, {"Nombre", "TALON"}, {"Caja", "N"}});
    anadeFila(alumnos, {{"Codigo", "7"}, {"Nombre", "ANA GARCIA"}});
    anadeFila(alumnos, {{"Codigo", "8"}, {"Nombre", "LUIS PEREZ"}});
    anadeCargos(pendientes);
}

