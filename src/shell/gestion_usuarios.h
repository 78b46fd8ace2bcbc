#pragma once

#include <QString>

namespace engine {
class Table;
}

// Whether a user of that exact name exists (read through a table of its own, so that a users
// dataset being edited is not disturbed).
bool existeNombreUsuario(const QString& nombre);

// The name a copy gets from what was typed: trimmed, upper case, at most the field's 15 characters.
QString nombreUsuarioCopia(const QString& texto);

enum class ResultadoCopia { Copiado, NombreVacio, YaExiste };

// Copies user `origen` under a new name (see nombreUsuarioCopia): the same password, as stored,
// and one rights row per rights row of the original with the same letters, all in one
// transaction. An existing name is refused. The users dataset ends on the new user.
ResultadoCopia copiaUsuario(int origen, const QString& texto);

// Deletes the users dataset's current row and every rights row of that user in one transaction.
// The caller refuses ADMIN first.
void borraUsuario(engine::Table& usuarios);
