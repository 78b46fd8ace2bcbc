#pragma once

#include <QString>
#include <QStringList>

class TMailMerge;

// The letters to the students' families: the columns every template may name, in order.
QString columnasCombinacion();

// The names of the student table's fields a template may show (texts, whole numbers, logicals,
// numbers, amounts and dates), sorted.
QStringList camposCombinables();

// Runs the user's query over the course (read-only: a query that would write is refused by the
// engine) and gives the merge one record per row, in the query's order, with the company's name in
// "nombreempresa". The merge's data are cleared first and its template set. Throws engine::DbError
// for the query, EMailMergeError for the merge, and "La consulta no devuelve la columna <campo>"
// when the result lacks a field the columns are taken from.
void cargaCombinacionAlumnos(TMailMerge& combinacion, const QString& alias, const QString& sql,
                             const QString& plantilla, const QString& nombreEmpresa);
