/*
 * Recalculates Totalc for a run of students. The codes are collected first without moving the
 * list; then a second cursor finds and writes each row, with one sum query per student, inside a
 * single transaction. The caller's list is refreshed only after the commit.
 */
#include "academic/totales_cargos.h"

#include "data/helpers_numeros.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/table.h"

#include <QSqlQuery>

namespace {

double sumaCargos(engine::Database& curso, const QString& alumno)
{
    QSqlQuery query = curso.runCached(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ?")
                                          .arg(curso.backend().columnName(QStringLiteral("Total")),
                                               engine::quoteName(engine::tableKey(QStringLiteral("lincon.DB"))),
                                               curso.backend().columnName(QStringLiteral("Codigo"))),
                                      {alumno});
    const double suma = query.next() ? query.value(0).toDouble() : 0;
    // Releases the result set so that the cached statement can be run again for the next student.
    query.finish();
    return suma;
}

} // namespace

int calculaTotalesCargos(engine::Table& alumnos)
{
    if (alumnos.isEmpty())
        return 0;
    // The codes from the current row to the end of the list, read without moving it.
    const int codigo = alumnos.field(QStringLiteral("Codigo")).index();
    const int total = alumnos.recordCount();
    QStringList codigos;
    // recNo counts from 1 and valueAt from 0: standing on row 3 of 5, the loop reads positions 2,
    // 3 and 4.
    for (int posicion = alumnos.recNo() - 1; posicion < total; ++posicion)
        codigos << engine::variantToText(alumnos.valueAt(posicion, codigo));

    engine::Database& curso = alumnos.database();
    engine::Table filas(curso, QStringLiteral("alumnos.db"));
    filas.open();
    engine::TransactionGuard transaccion(curso);
    int escritos = 0;
    try {
        for (const QString& alumno : codigos) {
            // A code that can no longer be found is passed over and not counted; it does not stop
            // the others.
            if (!filas.findKey({alumno}))
                continue;
            filas.edit();
            filas.field(QStringLiteral("Totalc")).setValue(redondea(sumaCargos(curso, alumno), 2));
            filas.post();
            ++escritos;
        }
        transaccion.commit();
    } catch (...) {
        // Runs before the transaction guard is destroyed, so the cursor is out of edit mode by the
        // time the transaction ends.
        if (filas.isEditing())
            filas.cancel();
        throw;
    }
    alumnos.refresh();
    alumnos.last();
    return escritos;
}
