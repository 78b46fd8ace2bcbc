/*
 * Keeps the table of templates in step with the folder, by one row after a save or by a full
 * rebuild. Both ways open a transaction guard before the table, fill rows through ponFila and
 * commit as the last step, so an exception on the way leaves without committing.
 */
#include "reports/catalogo_informes.h"

#include "data/helpers_carpetas.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "engine/table.h"
#include "printing/imprime_plantilla.h"
#include "printing/template_title.h"

#include <QDir>

#include <stdexcept>

namespace informes {

namespace {

// Expects the caller to have called edit() or append() first, since it sets the fields and posts.
void ponFila(engine::Table& listados, const QString& archivo, const QString& fichero)
{
    listados.field(QStringLiteral("Informe")).setValue(archivo);
    listados.field(QStringLiteral("Titulo")).setValue(printing::tituloPlantilla(fichero).left(kLargoTitulo));
    listados.post();
}

} // namespace

void anotaInforme(engine::Database& comun, const QString& archivo)
{
    // Checked before the transaction starts; a name of 100 characters passes, one of 101 throws.
    if (!printing::esNombrePlantilla(archivo) || archivo.size() > kLargoInforme)
        throw std::invalid_argument("nombre de informe no válido");
    engine::TransactionGuard transaccion(comun);
    engine::Table listados(comun, kTablaListados);
    listados.open();
    if (listados.findKey({archivo}))
        listados.edit();
    else
        listados.append();
    ponFila(listados, archivo, printing::ficheroPlantilla(archivo));
    transaccion.commit();
}

void procesaCarpeta(engine::Database& comun, const std::function<void()>& porFichero)
{
    const QDir carpeta(rutas().dirinformes);
    const QStringList archivos = listaficheros(carpeta.filePath(QStringLiteral("*.qr2")));

    engine::TransactionGuard transaccion(comun);
    engine::Table listados(comun, kTablaListados);
    listados.open();
    listados.deleteAll();
    for (const QString& archivo : archivos) {
        // Runs for skipped files too, inside the open transaction: an exception from it abandons
        // the rebuild.
        if (porFichero)
            porFichero();
        if (archivo.size() > kLargoInforme)
            continue;
        listados.append();
        ponFila(listados, archivo, carpeta.filePath(archivo));
    }
    transaccion.commit();
}

} // namespace informes
