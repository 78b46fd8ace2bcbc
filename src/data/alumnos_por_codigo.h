#pragma once

#include <QStringList>

#include <functional>

namespace engine {
class Database;
class Query;
} // namespace engine

// Some fields of the students given by their codes. A student's row is long and only these fields
// are wanted: they come through queries of their own, five hundred students a query. `alumno` is called
// on each student found, with the query standing on its row: Codigo and the fields asked for
// (names of alumnos.db, which the program gives, never the user). Engine errors go on to the
// caller.
void leeAlumnosPorCodigo(engine::Database& curso, const QStringList& codigos, const QStringList& campos,
                         const std::function<void(engine::Query&)>& alumno);
