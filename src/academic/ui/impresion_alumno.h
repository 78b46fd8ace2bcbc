#pragma once

#include <QString>

namespace engine {
class Table;
}
namespace printing {
class Informe;
}

// What the student card and the contract templates get from the student being printed.

// The template a company parameter names ("Palmacen" the card, "PfacturaB" the contract); the
// template shipped for it when the parameter is empty.
QString plantillaFichaAlumno(engine::Table& params, const QString& parametro);

// Once the template is loaded: when it has a band named "detalle", each printing of that band
// loads the student's photo into the picture "foto" (the photo folder + Photo; the picture the
// row holds when Photo is empty or is not a bare file name of that folder) and writes the hours line: "hm" "Horas Mensuales: " + Horas
// for monthly hours (Hms "M"), "hs" "Horas: " + Horas1 for hourly ones (Hms "H"), the other one
// empty. Components the template lacks are left alone.
void preparaFichaAlumno(printing::Informe& informe, engine::Table& alumnos);
