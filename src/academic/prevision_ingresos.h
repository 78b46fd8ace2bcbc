#pragma once

#include <array>

namespace engine {
class Table;
}

// "Previsión ingresos": what one round of receipts of each periodicity would bring in, in cash and
// by bank. Every student counts, active or not: a student paying in cash ("E") or by bank ("B") is
// counted in its block, and its fee (the calculated `cuota`) goes to the sum of its periodicity
// `Pc` 1..6; a student with another periodicity adds nothing, one with another payment form is
// neither counted nor added.
struct PrevisionIngresos {
    static constexpr int kPeriodicidades = 6;

    // By periodicity: [0] "Mensual" (Pc 1) ... [5] "Semanal" (Pc 6); rounded to cents.
    std::array<double, kPeriodicidades> efectivo{};
    std::array<double, kPeriodicidades> banco{};
    int alumnosEfectivo = 0;
    int alumnosBanco = 0;

    double totalEfectivo() const;
    double totalBanco() const;
};

// The forecast over every row of `alumnos`, a cursor of the caller's own over the student table
// with its calculated fields; the cursor is left on its last row.
PrevisionIngresos sumaPrevision(engine::Table& alumnos);

// The forecast of every student of the course, read through a cursor of its own (copiaDataset),
// so that the shared student list and any window over it keep their order, range and row.
PrevisionIngresos previsionIngresos();
