#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace engine {
class Cursor;
class Database;
class Table;
} // namespace engine

// The group fields of the student row, in the order the member rows are written: the groups of
// the monthly rows "#1" to "#5" (Nga1..Nga5), then those of the nine daily lines (Ngd1..Ngd9).
const QStringList& camposGrupoAlumno();
// The groups the current student row names: each non-zero group once, in field order.
QList<double> gruposDelAlumno(engine::Cursor& alumnos);

// Keeps a student's member rows of lgrupos.DB in step with the student's group fields. The member
// row holds the student code cut to its five characters.
class MatriculaGrupos {
public:
    explicit MatriculaGrupos(engine::Database& curso);

    // The student is a member of each group of `ahora` exactly once, under its current name; the
    // rows of groups of `antes` that `ahora` no longer names are removed. Member rows of other
    // groups (entered in the group's own window) stay as they are.
    void actualiza(const QString& alumno, const QString& nombre, const QList<double>& antes,
                   const QList<double>& ahora);

    static QString codigoMiembro(const QString& alumno);

private:
    void borra(double grupo, const QString& miembro);

    engine::Database& m_curso;
};

// What closing the student dialog does on the current student row, in one transaction: the stored
// fee Importe takes the calculated fee, and the member rows follow the group fields (`gruposAntes`
// are the groups the row named when it was opened). No current row: nothing.
void actualizargrupos(engine::Table& alumnos, const QList<double>& gruposAntes);
