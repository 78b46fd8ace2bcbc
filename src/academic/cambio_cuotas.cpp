/*
 * Reads two typed amounts and writes them to all active students in one step. Both texts are
 * converted before the table is opened, so a bad amount returns without touching the database. The
 * outcome, engine errors included, comes back in the Resultado.
 */
#include "academic/cambio_cuotas.h"

#include "data/error_handlers.h"
#include "data/helpers_numeros.h"
#include "engine/database.h"
#include "engine/table.h"

const QString CambioCuotas::kCuotaNoValida = QStringLiteral("Cuota no válida");

CambioCuotas::CambioCuotas(engine::Database& curso) : m_curso(curso) {}

std::optional<double> CambioCuotas::leeCuota(const QString& texto)
{
    const std::optional<double> cuota = numeroTecleado(texto);
    return cuota ? std::optional<double>(redondea(*cuota, 2)) : std::nullopt;
}

CambioCuotas::Resultado CambioCuotas::aplica(const QString& cuotaAmpa, const QString& cuotaSeguro)
{
    Resultado resultado;
    const std::optional<double> ampa = leeCuota(cuotaAmpa);
    const std::optional<double> seguro = leeCuota(cuotaSeguro);
    if (!ampa || !seguro) {
        resultado.error = kCuotaNoValida;
        // If both amounts are bad, the Ampa box is the one reported.
        resultado.noValida = ampa ? Cuota::Seguro : Cuota::Ampa;
        return resultado;
    }
    engine::Table alumnos(m_curso, QStringLiteral("alumnos.db"));
    try {
        alumnos.open();
        alumnos.setFilter(
            [](const engine::RowView& alumno) { return alumno.asString(QStringLiteral("Activo")) == QLatin1String("S"); });
        alumnos.setFiltered(true);
        // Committed only after updateAll has returned; an exception skips the commit.
        engine::TransactionGuard transaccion(m_curso);
        resultado.alumnos = alumnos.updateAll(
            {{QStringLiteral("Cuotaampa"), *ampa}, {QStringLiteral("Cuotaseguro"), *seguro}});
        transaccion.commit();
        resultado.hecho = true;
    } catch (const engine::DbError& e) {
        // The table is declared outside the try so that the locked-record message can still be
        // built from it.
        resultado.alumnos = 0;
        resultado.error =
            e.is(engine::ErrorCode::RecordLocked) ? mensajeRegistroBloqueado(alumnos) : e.error().displayText();
    }
    return resultado;
}
