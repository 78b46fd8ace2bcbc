/*
 * Fills a mail merge from a query over the students. The query is opened and its columns checked
 * before the merge is touched, so a bad query leaves the merge's earlier data in place. After that
 * the merge is cleared, given its template and columns, and fed one record per row.
 */
#include "reports/combinacion_alumnos.h"

#include "data/catalogue.h"
#include "engine/query.h"
#include "reports/mail_merge.h"

#include <utility>

namespace {

// Each column and the student field it is taken from; "nombreempresa" comes from the parameters.
const std::pair<const char*, const char*> kCamposAlumno[] = {
    {"nombrepadre", "Nombrepadres"}, {"direccion", "DOMICILIO"}, {"cp", "CPOSTAL"},
    {"poblacion", "POBLACION"},      {"provincia", "PROVINCIA"}, {"nombre", "Nombre"},
};
const QString kColumnaEmpresa = QStringLiteral("nombreempresa");

} // namespace

QString columnasCombinacion()
{
    // These names must match the first names in kCamposAlumno plus kColumnaEmpresa, because
    // SetFieldValue throws for a column that is not defined.
    return QStringLiteral("nombrepadre;direccion;cp;poblacion;provincia;nombre;nombreempresa");
}

QStringList camposCombinables()
{
    using engine::FieldKind;
    QStringList campos;
    // Without a catalogue entry for the table the result is an empty list, not an error.
    if (const CatalogueEntry* alumnos = catalogueEntry(QStringLiteral("alumnos")))
        for (const engine::FieldDef& campo : alumnos->def.fields)
            switch (campo.kind) {
            case FieldKind::Alpha:
            case FieldKind::Short:
            case FieldKind::LongInt:
            case FieldKind::Logical:
            case FieldKind::Number:
            case FieldKind::Money:
            case FieldKind::Date:
                campos << campo.name;
                break;
            // A field of a kind not named above is left out of the list.
            default:
                break;
            }
    campos.sort(Qt::CaseInsensitive);
    return campos;
}

void cargaCombinacionAlumnos(TMailMerge& combinacion, const QString& alias, const QString& sql,
                             const QString& plantilla, const QString& nombreEmpresa)
{
    engine::Query consulta(alias);
    consulta.takeFieldsFrom(QStringLiteral("alumnos"));
    consulta.setSql(sql);
    consulta.open();
    // The fields are looked up once and read again on each row, so the pointers are needed for as
    // long as the loop below runs.
    std::vector<engine::Field*> campos;
    for (const auto& [columna, campo] : kCamposAlumno) {
        engine::Field* encontrado = consulta.findField(QLatin1String(campo));
        if (!encontrado)
            throw EMailMergeError(QStringLiteral("La consulta no devuelve la columna %1").arg(QLatin1String(campo)));
        campos.push_back(encontrado);
    }

    // The order matters: ClearData also drops the template, and SetColumns appends to whatever
    // columns exist, so both calls must come after it.
    combinacion.ClearData();
    combinacion.SetDocumentFile(plantilla);
    combinacion.SetColumns(columnasCombinacion());
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        // The new record becomes the current one, which the SetFieldValue calls below write to.
        combinacion.AddRecord();
        for (size_t i = 0; i < campos.size(); ++i)
            combinacion.SetFieldValue(QLatin1String(kCamposAlumno[i].first), campos[i]->asString());
        combinacion.SetFieldValue(kColumnaEmpresa, nombreEmpresa);
    }
}
