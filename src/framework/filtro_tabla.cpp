/*
 * Keeps a table's row filter and the criteria shown in the dialog in step, changing both together
 * in pide and quita.
 */
#include "framework/filtro_tabla.h"

#include "engine/database.h"
#include "engine/table.h"
#include "framework/dialogo_filtro.h"

bool FiltroTabla::pide(engine::Table& tabla, QWidget* parent)
{
    DialogoFiltro dialogo(tabla.definition(), tabla.database().backend(), m_criterios, parent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const QVector<CriterioFiltro> criterios = dialogo.criterios();
    if (criterios.isEmpty()) {
        quita(tabla);
        return true;
    }
    // The keys are queried before setFilter is called, so an error thrown there leaves the earlier
    // filter and m_criterios as they were.
    tabla.setFilter(filtroPorClaves(tabla.database(), tabla.tableName(), m_campoClave, dialogo.condicion()));
    tabla.setFiltered(true);
    m_criterios = criterios;
    return true;
}

void FiltroTabla::quita(engine::Table& tabla)
{
    tabla.setFiltered(false);
    tabla.setFilter({});
    m_criterios.clear();
}
