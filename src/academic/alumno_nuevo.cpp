/*
 * Sets the starting fields of a new student row and leaves posting it to the caller.
 */
#include "academic/alumno_nuevo.h"

#include "engine/table.h"

void ponValoresAlumnoNuevo(engine::Table& alumnos, engine::Table& params, const QDate& hoy)
{
    // With no parameter row the text is empty, so the fields that depend on it are set empty.
    const auto parametro = [&](const char* campo) {
        return params.isEmpty() ? QString() : params.field(QString::fromLatin1(campo)).asString();
    };
    const QString provincia = parametro("PROVINCIA");
    alumnos.field(QStringLiteral("Falta")).setValue(hoy);
    alumnos.field(QStringLiteral("PROVINCIA")).setValue(provincia);
    alumnos.field(QStringLiteral("PRB")).setValue(provincia);
    alumnos.field(QStringLiteral("Curso1")).setValue(parametro("Curso"));
    alumnos.field(QStringLiteral("Pc")).setValue(1);
    alumnos.field(QStringLiteral("Eb")).setValue(QStringLiteral("B"));
}
