/*
 * Computes a student's fee and age from plain values, taking activity prices through a callback.
 * The payment system picks one of three branches: a fixed total, activities less discounts, or
 * daily lines plus activities. An unknown system leaves the fee fields empty and gives only the
 * age.
 */
#include "data/cuota_alumno.h"

#include "data/helpers_fechas.h"
#include "data/helpers_numeros.h"

#include <cmath>

namespace {

// A step that cannot give a number gives 0.
double oCero(double x) {
    return std::isfinite(x) ? x : 0.0;
}

// Sum of the prices of the first `cuantas` activities in the student's column.
double sumaActividades(const DatosCuota &d, int cuantas, const PrecioActividad &precio) {
    // An empty column or a missing callback makes the sum 0; `cuantas` may not exceed the 7 slots
    // of `acti`.
    const QString columna = columnaPrecio(d.eb, d.pc);
    double s = 0;
    if (columna.isEmpty() || !precio)
        return s;
    for (int i = 0; i < cuantas; ++i)
        if (!d.acti[i].isEmpty())
            s += precio(d.acti[i], columna);
    return s;
}

// The association and insurance charges, added without rounding again.
double conCargos(double cuota, const DatosCuota &d) {
    if (d.sc == QLatin1String("S"))
        cuota += d.cuotaampa;
    if (d.seg == QLatin1String("S"))
        cuota += d.cuotaseguro;
    return cuota;
}

} // namespace

QString columnaPrecio(const QString &eb, int pc) {
    if (pc < 1 || pc > 6)
        return {};
    if (eb == QLatin1String("E"))
        return QStringLiteral("Pe%1").arg(pc);
    if (eb == QLatin1String("B"))
        return QStringLiteral("Pd%1").arg(pc);
    return {};
}

ResultadoCuota calculaCuota(const DatosCuota &d, const PrecioActividad &precio, const QDate &hoy) {
    ResultadoCuota r;
    r.edad = calculaedad(d.fecnac, hoy);

    if (d.diario == QLatin1String("O")) {
        r.cuota = d.totalc;
    } else if (d.diario == QLatin1String("M")) {
        const double s = sumaActividades(d, 7, precio);
        // With surcharge 5, prices 30 and 20 and one discount of 10, the fee is 45; an association
        // charge of 12 makes `cuota` 57 while `cuotasacti` stays 45.
        const double cuota = oCero(redondea(d.recargo + (s - d.dto[0] - d.dto[1] - d.dto[2] - d.dto[3]), 2));
        r.cuotasacti = cuota;
        r.cuota = conCargos(cuota, d);
    } else if (d.diario == QLatin1String("D")) {
        double suma = 0;
        for (int i = 0; i < 9; ++i) {
            // Each line is rounded before it is summed, so the total agrees with the line amounts
            // shown.
            const double total = oCero(redondea(d.cant[i] * d.pr[i], 2));
            r.atotal[i] = total;
            suma += total;
        }
        const double t = redondea(suma, 2);
        // Only the first four activities count here, against seven in the monthly system.
        const double s = sumaActividades(d, 4, precio);
        const double cuota = oCero(t + s);
        r.cuota = conCargos(cuota, d);
        r.cuotasacti = cuota;
    }
    return r;
}
