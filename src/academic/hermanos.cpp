/*
 * Refuses a sibling by running up to three checks and stopping at the first that fails. The
 * comparison with the owner needs no query, so it comes first; the other two count rows of
 * lalumnos through the same helper. It only reads and leaves saving the row to the caller.
 */
#include "academic/hermanos.h"

#include "engine/query.h"

namespace hermanos {

namespace {

const QString kYaIntroducido = QStringLiteral("Alumno ya introducido");

bool hayFilas(engine::Database& base, const QString& sql, const QVariantMap& parametros)
{
    engine::Query consulta(base);
    consulta.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        consulta.setParam(it.key(), it.value());
    consulta.open();
    const bool hay = consulta.field(QStringLiteral("n")).asInteger() > 0;
    consulta.close();
    return hay;
}

} // namespace

QString motivoRechazo(engine::Database& base, const QString& propietario, const QString& hermano, qint64 autoEditado)
{
    if (hermano == propietario)
        return kYaIntroducido;
    if (hayFilas(base, QStringLiteral("SELECT COUNT(*) AS n FROM lalumnos WHERE Codigo = :hermano"),
                 {{QStringLiteral("hermano"), hermano}}))
        return kYaIntroducido;
    // The row being edited is left out of the count; otherwise saving it unchanged would find
    // itself and be refused.
    if (hayFilas(base,
                 QStringLiteral("SELECT COUNT(*) AS n FROM lalumnos "
                                "WHERE Codigo = :propietario AND Codh = :hermano AND Auto <> :fila"),
                 {{QStringLiteral("propietario"), propietario},
                  {QStringLiteral("hermano"), hermano},
                  {QStringLiteral("fila"), autoEditado}}))
        return kYaIntroducido;
    return {};
}

} // namespace hermanos
