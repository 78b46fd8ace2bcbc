#pragma once

// A course for the receipt record: cash account 570000000 (students' sub-accounts of 9
// characters), counters Reciboa 125 and Recibo 40, teacher 3 PEDRO, and two students:
//   7 ANA GARCIA  bank, monthly: INGLES and MUSICA at 40 each (fee 80), teacher 3
//   8 LUIS PEREZ  cash, daily: 4 days of CLASE SUELTA at 10.125 (fee 40.50)

#include "data/calc_rules.h"
#include "data/modules.h"
#include "engine/table.h"
#include "receipts/alumno_recibo.h"

#include <vector>

inline void preparaFichaRecibo()
{
    registerCalcRules();
    const auto anade = [](const char* dataset, const std::vector<std::pair<QString, QVariant>>& valores) {
        engine::Table& tabla = dm1()->dataset(QLatin1String(dataset));
        tabla.append();
        for (const auto& [campo, valor] : valores)
            tabla.field(campo).setValue(valor);
        tabla.post();
    };
    anade("params", {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}, {"Reciboa", 125}, {"Recibo", 40}});
    anade("prof", {{"CODIGO", 3}, {"NOMBRE", "PEDRO"}});
    anade("prea", {{"Codigo", "P1"}, {"Pe1", 30}, {"Pd1", 40}});
    anade("acti", {{"Codigo", "ING"}, {"Nombre", "INGLES"}, {"Precio", "P1"}});
    anade("acti", {{"Codigo", "MUS"}, {"Nombre", "MUSICA"}, {"Precio", "P1"}});
    anade("alumnos", {{"Codigo", "7"}, {"Nombre", "ANA GARCIA"}, {"Activo", "S"}, {"Eb", "B"}, {"Diario", "M"},
                      {"Pc", 1}, {"Acti1", "ING"}, {"Acti2", "MUS"}, {"Prof", 3}, {"Sc", "N"}, {"Seg", "N"}});
    anade("alumnos", {{"Codigo", "8"}, {"Nombre", "LUIS PEREZ"}, {"Activo", "S"}, {"Eb", "E"}, {"Diario", "D"},
                      {"Pc", 1}, {"Nom01", "CLASE SUELTA"}, {"Cant01", 4}, {"Pr01", 10.125}, {"Sc", "N"},
                      {"Seg", "N"}});
}

// The student as the student list reads it.
inline AlumnoRecibo alumnoFicha(const QString& codigo)
{
    engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
    alumnos.locate(QStringLiteral("Codigo"), codigo);
    return AlumnoRecibo::lee(alumnos, alumnos.recNo() - 1);
}
