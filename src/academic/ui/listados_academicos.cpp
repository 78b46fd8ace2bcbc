/*
 * Registers six listings under their keys, each with a form resource, a title for alphabetical
 * order, a title for numeric order and an optional hook. A hook gets the report, the cursor of the
 * listed rows and the band about to be printed. Both hooks here act on the band "detalle" alone
 * and answer true for the others. The registration has to run before a listing can be found by its
 * key.
 */
#include "academic/ui/listados_academicos.h"

#include "academic/periodicidades.h"
#include "engine/cursor.h"
#include "printing/listado_compilado.h"

namespace {

// Case does not matter, so a template that spells the band "Detalle" or "DETALLE" is matched too.
bool esDetalle(const printing::Band& banda) { return banda.name.compare(QLatin1String("detalle"), Qt::CaseInsensitive) == 0; }

// The activities listing spells the second periodicity "Bi mensual".
QString periodicidadListada(int numero)
{
    // Number 2 is the one exception; 1 or 3, for example, get the name nombrePeriodicidad gives
    // them.
    return numero == 2 ? QStringLiteral("Bi mensual") : nombrePeriodicidad(numero);
}

// Sets "pago" just before the detail band prints, so that each row carries the periodicity of its
// own student. It changes text only and keeps every row.
bool actividadesAntesDeBanda(printing::Informe& informe, engine::Cursor& alumnos, printing::Band& banda)
{
    if (esDetalle(banda))
        informe.ponTexto(QStringLiteral("pago"), periodicidadListada(alumnos.field(QStringLiteral("Pc")).asInteger()));
    return true;
}

// Only the students who pay by bank.
bool bancariosAntesDeBanda(printing::Informe&, engine::Cursor& alumnos, printing::Band& banda)
{
    // The order of the test matters: a heading or footer passes before "Eb" is looked at, whatever
    // student the cursor is on. On a detail band the match is exact, so an empty "Eb" or a "b"
    // leaves the student out.
    return !esDetalle(banda) || alumnos.field(QStringLiteral("Eb")).asString() == QLatin1String("B");
}

} // namespace

void registraListadosAcademicos()
{
    using printing::ListadoCompilado;
    // The empty last member means that no hook runs for this listing.
    printing::registraListadoCompilado(
        QStringLiteral("Trepsoc"), ListadoCompilado{QStringLiteral(":/informes/trepsoc.xml"),
                                                    QStringLiteral("Listado alfabético de alumnos"),
                                                    QStringLiteral("Listado numérico de alumnos"),
                                                    {}});
    printing::registraListadoCompilado(
        QStringLiteral("Trepsoctel"),
        ListadoCompilado{QStringLiteral(":/informes/trepsoctel.xml"),
                         QStringLiteral("Informe alfabético de alumnos - Teléfonos"),
                         QStringLiteral("Informe numérico de alumnos - Teléfonos"),
                         {}});
    printing::registraListadoCompilado(
        QStringLiteral("Trepsocacti"),
        ListadoCompilado{QStringLiteral(":/informes/trepsocacti.xml"),
                         QStringLiteral("Listado alfabético de actividades alumnos"),
                         QStringLiteral("Listado numérico de actividades alumnos"), actividadesAntesDeBanda});
    printing::registraListadoCompilado(
        QStringLiteral("Trepsocdb"),
        ListadoCompilado{QStringLiteral(":/informes/trepsocdb.xml"),
                         QStringLiteral("Listado alfabético de alumnos - datos bancarios"),
                         QStringLiteral("Listado numérico de alumnos - datos bancarios"), bancariosAntesDeBanda});
    printing::registraListadoCompilado(
        QStringLiteral("Trepprof"), ListadoCompilado{QStringLiteral(":/informes/trepprof.xml"),
                                                     QStringLiteral("Listado alfabético de profesores"),
                                                     QStringLiteral("Listado numérico de profesores"),
                                                     {}});
    printing::registraListadoCompilado(
        QStringLiteral("Trepproftel"),
        ListadoCompilado{QStringLiteral(":/informes/trepproftel.xml"),
                         QStringLiteral("Informe alfabético de profesores - Teléfonos"),
                         QStringLiteral("Informe numérico de profesores - Teléfonos"),
                         {}});
}
