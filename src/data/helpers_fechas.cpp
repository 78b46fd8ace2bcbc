/*
 * Counts whole years by comparing month and day as one number: 28 February is 228, 29 February
 * 229, 1 March 301.
 */
#include "data/helpers_fechas.h"

namespace {

int monthAndDay(const QDate &date) {
    return date.month() * 100 + date.day();
}

} // namespace

int calculaedad(const QDate &nacimiento, const QDate &hoy) {
    if (!nacimiento.isValid() || !hoy.isValid())
        return 0;
    const int years = hoy.year() - nacimiento.year();
    return monthAndDay(hoy) < monthAndDay(nacimiento) ? years - 1 : years;
}
