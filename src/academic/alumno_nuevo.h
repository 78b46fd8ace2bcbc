#pragma once

#include <QDate>

namespace engine {
class Table;
}

// What a new student row starts with, before the record dialog opens on it: registration date
// today, province and bank province the company's province, contract course the company's
// course, monthly periodicity and payment by bank. Everything else stays empty, the code too.
// `alumnos` in insert state; `params`: the company parameters (their first row; none, empty).
void ponValoresAlumnoNuevo(engine::Table& alumnos, engine::Table& params, const QDate& hoy);
