/*
 * Prints a form from the program's resources over the caller's rows: it loads the template, links
 * the cursor, sets title and groups by the chosen order, and hands the result to the request's
 * output function. Missing or empty rows end it before loading.
 */
#include "printing/listado_compilado.h"

#include "engine/cursor.h"

namespace printing {

bool imprimeListadoCompilado(const ListadoCompilado& forma, const ListadoAImprimir& listado)
{
    if (!listado.datos || listado.datos->isEmpty())
        return false;
    Informe informe;
    if (!informe.cargaRecurso(forma.recurso))
        return false;
    informe.enlazaDatos(QStringLiteral("listado"), listado.datos);
    const bool alfabetico = listado.alfabetico;
    informe.ponTexto(QStringLiteral("titulo"), alfabetico ? forma.tituloAlfabetico : forma.tituloNumerico);
    if (Band* grupo = informe.banda(QStringLiteral("grupo")))
        grupo->visible = alfabetico;
    ImpresionPlantilla peticion = listado.peticion;
    if (forma.antesDeBanda) {
        // Holds forma and the local informe by reference, so it may only be called before this
        // function returns, while imprimeInforme lays out the pages.
        peticion.antesDeBanda = [&forma, &informe, datos = listado.datos](Band& banda) {
            return forma.antesDeBanda(informe, *datos, banda);
        };
    }
    return listado.imprimeInforme(informe, peticion);
}

void registraListadoCompilado(const QString& nombre, ListadoCompilado forma)
{
    formulariosListado::registra(nombre, [forma = std::move(forma)](const ListadoAImprimir& listado) {
        return imprimeListadoCompilado(forma, listado);
    });
}

} // namespace printing
