/*
 * Adds up student fees by payment form and periodicity in one pass over a table. previsionIngresos
 * opens a separate copy and hands it to sumaPrevision; the two totals are computed on request from
 * the stored sums.
 */
#include "academic/prevision_ingresos.h"

#include "data/helpers_numeros.h"
#include "data/modules.h"
#include "engine/table.h"

#include <cmath>
#include <numeric>

namespace {

double total(const std::array<double, PrevisionIngresos::kPeriodicidades>& sumas)
{
    // Works on sums already rounded, so the total agrees with the six partial figures.
    return redondea(std::accumulate(sumas.begin(), sumas.end(), 0.0), 2);
}

} // namespace

double PrevisionIngresos::totalEfectivo() const { return total(efectivo); }

double PrevisionIngresos::totalBanco() const { return total(banco); }

PrevisionIngresos sumaPrevision(engine::Table& alumnos)
{
    PrevisionIngresos prevision;
    engine::Field& eb = alumnos.field(QStringLiteral("Eb"));
    engine::Field& pc = alumnos.field(QStringLiteral("Pc"));
    engine::Field& cuota = alumnos.field(QStringLiteral("cuota"));
    for (alumnos.first(); !alumnos.eof(); alumnos.next()) {
        const QString formaPago = eb.asString();
        std::array<double, PrevisionIngresos::kPeriodicidades>* sumas = nullptr;
        if (formaPago == QLatin1String("E")) {
            ++prevision.alumnosEfectivo;
            sumas = &prevision.efectivo;
        } else if (formaPago == QLatin1String("B")) {
            ++prevision.alumnosBanco;
            sumas = &prevision.banco;
        } else {
            continue;
        }
        // The periodicity as the fee reads it: a whole number.
        const double periodicidad = std::round(pc.asFloat());
        // The student has already been counted, so a Pc of 0 or 7 raises the head count without
        // adding a fee. The check also keeps the array index within 0 to 5: Pc 3 adds to position
        // 2.
        if (periodicidad >= 1 && periodicidad <= PrevisionIngresos::kPeriodicidades)
            (*sumas)[static_cast<size_t>(periodicidad) - 1] += cuota.asFloat();
    }
    // Rounding waits until the pass is over, so rounding errors do not build up from student to
    // student.
    for (auto* sumas : {&prevision.efectivo, &prevision.banco})
        for (double& suma : *sumas)
            suma = redondea(suma, 2);
    return prevision;
}

PrevisionIngresos previsionIngresos()
{
    const std::unique_ptr<engine::Table> alumnos = copiaDataset(QStringLiteral("alumnos"));
    // Without a copy of the student table the forecast comes back all zeros, with no error.
    if (!alumnos)
        return {};
    alumnos->open();
    return sumaPrevision(*alumnos);
}
