#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace engine {
class Table;
}

// The monthly marks sheets of the groups' members (notas.db) and the work copy a group's month
// prints from (tmpnotas.db).
namespace notas {

// "ENERO" to "DICIEMBRE"; empty outside 1 to 12.
QString nombreMes(int mes);

// The months in school order, October first: what the sheet's month buttons offer.
const QVector<int>& mesesCurso();

// A tick of a sheet and the picture of the marks template that shows it.
struct Marca {
    const char* campo;
    const char* dibujo;
};
// The 49 ticks, group by group, in the order of the sheet.
const QVector<Marca>& marcas();

// A tick prints ticked only when it was ticked ("S"); cleared or never touched prints empty.
bool marcada(const QString& valor);

// Starts a sheet of the members' current row of `lgru` on `hoy`: the member's group and code, the
// student's name (read by code from alumnos.db of `lgnota`'s database, the student list the
// windows share left where it stands), the day, its month number and name. `lgnota` is left in
// insert mode.
void nuevaHoja(engine::Table& lgnota, engine::Table& lgru, const QDate& hoy);

// Empties `tmpn` (opening it when closed) and copies into it, field by field (`Auto` excepted), every sheet of group
// `grupo` whose month is `mes`, read from notas.db of `notas`'s database; all or nothing. The
// number of sheets copied.
int copiaHojasMes(engine::Table& tmpn, engine::Table& notas, double grupo, int mes);

} // namespace notas
