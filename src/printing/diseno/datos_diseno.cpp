/*
 * Lists what a template can read, for the windows where a dataset or field is chosen. Names come
 * from the template's queries and the data modules; fields come from a test run, an open table or
 * a table definition, in that order. Failures come back as text in `error`.
 */
#include "printing/diseno/datos_diseno.h"

#include "data/modules.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "printing/diseno/consultas_diseno.h"

namespace printing::diseno {

QStringList datasetsDisponibles(const ReportTemplate& plantilla)
{
    QStringList nombres;
    for (const QuerySpec& consulta : plantilla.queries)
        nombres << consulta.name;
    QStringList modulos = datasetNames();
    modulos.sort(Qt::CaseInsensitive);
    return nombres + modulos;
}

CamposDataset camposDe(const ReportTemplate& plantilla, const QString& dataset)
{
    CamposDataset campos;
    for (const QuerySpec& consulta : plantilla.queries)
        if (consulta.name.compare(dataset, Qt::CaseInsensitive) == 0) {
            // Zero rows are kept because just the column names are wanted. The query is still
            // opened, so its parameters must be valid. A failing query returns here too, without
            // trying a module's dataset of the same name.
            PruebaConsulta prueba = pruebaConsulta(consulta, 0);
            campos.campos = prueba.columnas;
            campos.error = prueba.error;
            return campos;
        }
    engine::Table* tabla = resolveDataset(dataset);
    if (!tabla) {
        campos.error = QStringLiteral("No hay ningún conjunto de datos llamado %1.").arg(dataset);
        return campos;
    }
    if (tabla->active()) {
        campos.campos = tabla->fieldNames();
        return campos;
    }
    // A dataset the module keeps closed has the fields of its table.
    try {
        engine::Database& base = engine::Session::require().database(tabla->alias());
        for (const engine::FieldDef& campo : base.tableDef(tabla->tableName()).fields)
            campos.campos << campo.name;
    } catch (const engine::DbError& e) {
        campos.error = e.error().displayText();
    }
    return campos;
}

} // namespace printing::diseno
