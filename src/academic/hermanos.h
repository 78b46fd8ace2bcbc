#pragma once

#include <QString>

namespace engine {
class Database;
}

// The siblings of a student: rows of lalumnos under the student that owns the list (Codigo), one
// per sibling (Codh).
namespace hermanos {

// Why `hermano` cannot be entered in the list of `propietario` (the row `autoEditado` being
// edited, 0 for a new one): "Alumno ya introducido" when it owns a list of its own, is the owner
// itself, or is already in the list; empty when it can.
QString motivoRechazo(engine::Database& base, const QString& propietario, const QString& hermano, qint64 autoEditado);

} // namespace hermanos
