#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace engine {
class Table;
}

// Courses: one database per course, in the folder "db" + code of the data root, named in the
// course list of the shared folder.

// "" when the code can name a course (1 to 4 letters or digits; it is part of a folder name),
// else the message "Codigo no válido".
QString validaCodigoCurso(const QString& codigo);

using Progreso = std::function<void(int hecho, int total)>;

// Posts the new row of the course list (`empresas` in insert, its code already checked) and
// makes the course's database from the shared folder's templates, with the shared folder's other
// files, all or nothing: on any failure the row is not kept, no folder is left, and the error is
// thrown (a key violation goes through the course list's own error event first).
void creaCurso(engine::Table& empresas, const Progreso& progreso = {});

// Deletes the course of the list's current row with its folder. Frees the course module only
// when that course is the active one; refuses with "Error al borrar empresa" while another
// desktop has it open.
void borraCurso(engine::Table& empresas, const Progreso& progreso = {});

// The alias parameters of an existing course's database, on the shared alias's server if it names
// one. Throws, naming the course and its file (or schema), when the code cannot name a course or
// the database is missing or empty: opening it would make an empty course in its place.
QStringList parametrosCursoExistente(const QStringList& parametrosComun, const QString& codigo);

// Points the course alias at the course, brings its database up to date, creates the course
// module again and stores the code as the working course. Throws on failure; a course that
// cannot be opened (see parametrosCursoExistente) leaves the active one as it was.
void activarempresa(const QString& codigo);
// The working course stored in the desktop settings ([General] Empresa), and setting it.
QString empresaDeTrabajo();
bool fijaEmpresaDeTrabajo(const QString& codigo);
// The code of the active course ("" when none).
QString cursoActivo();
