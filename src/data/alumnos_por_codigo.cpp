/*
 * Reads student rows in batches with the codes bound as parameters; the single-field read takes
 * the same path with a list of one code.
 */
#include "data/alumnos_por_codigo.h"

#include "engine/query.h"

void leeAlumnosPorCodigo(engine::Database& curso, const QStringList& codigos, const QStringList& campos,
                         const std::function<void(engine::Query&)>& alumno)
{
    constexpr qsizetype kPorConsulta = 500;
    const QString columnas = (QStringList{QStringLiteral("Codigo")} + campos).join(QStringLiteral(", "));
    // 1200 codes make queries of 500, 500 and 200, and an empty list makes none. Rows arrive in
    // the order each query gives them, not that of codigos, and codes without a row are passed
    // over silently.
    for (qsizetype desde = 0; desde < codigos.size(); desde += kPorConsulta) {
        engine::Query consulta(curso);
        QStringList parametros;
        for (const QString& codigo : codigos.mid(desde, kPorConsulta)) {
            parametros << QStringLiteral(":c%1").arg(parametros.size());
            // The name is bound without its colon: ":c0" in the SQL, "c0" here.
            consulta.setParam(parametros.last().mid(1), codigo);
        }
        consulta.setSql(QStringLiteral("SELECT %1 FROM alumnos.db WHERE Codigo IN (%2)")
                            .arg(columnas, parametros.join(QStringLiteral(", "))));
        consulta.open();
        for (consulta.first(); !consulta.eof(); consulta.next())
            alumno(consulta);
    }
}

QVariant campoDeAlumno(engine::Database& curso, const QString& codigo, const QString& campo)
{
    // Stays an invalid QVariant when no row is found, because the callback never runs.
    QVariant valor;
    leeAlumnosPorCodigo(curso, {codigo}, {campo}, [&](engine::Query& alumno) { valor = alumno.field(campo).value(); });
    return valor;
}
