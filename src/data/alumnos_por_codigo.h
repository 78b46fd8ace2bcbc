#pragma once

#include <QStringList>
#include <QVariant>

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

// One field of the student of code `codigo`, read from alumnos.db whatever range, order or row
// the shared student dataset stands on; null when there is no such student. `campo` is a name of
// alumnos.db that the program gives.
QVariant campoDeAlumno(engine::Database& curso, const QString& codigo, const QString& campo);
