#pragma once

#include <QString>

// The teacher number typed in the teacher filter of the hours window; a text that is not a number
// counts as 0, which means every teacher.
double profesorDelFiltro(const QString& texto);
