/*
 * Keeps the keys of a grid's selected rows in the order of marking, which the selection model does
 * not record. Each selection change is read as row numbers, turned into keys through the cursor
 * and merged into m_marcadas. Keys outlive row numbers, so marca can rebuild a selection after a
 * reset has emptied the list.
 */
#include "framework/marca_filas.h"

#include "framework/data_grid.h"

#include <QItemSelectionModel>

MarcaFilas::MarcaFilas(DataGrid* grid, QString campoClave)
    : QObject(grid), m_grid(grid), m_campoClave(std::move(campoClave))
{
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Nothing is marked until the user marks it (the grid selected its current row so far).
    m_grid->clearSelection();
    // The grid needs its model before this point: setModel would bring another selection model,
    // which this connection does not follow.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MarcaFilas::seleccionCambiada);
    // A selection model resets without emitting selectionChanged, so the keys are cleared here.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, [this] { m_marcadas.clear(); });
}

void MarcaFilas::limpia()
{
    m_grid->clearSelection();
    m_marcadas.clear();
}

void MarcaFilas::marca(const QVariantList& claves)
{
    limpia();
    engine::Cursor* cursor = m_grid->tableModel() ? m_grid->tableModel()->dataset() : nullptr;
    if (!cursor || !cursor->active())
        return;
    // Keys not found are skipped. Each select runs seleccionCambiada, which appends that key and
    // so keeps the order of claves.
    for (const QVariant& clave : claves)
        if (cursor->locate(m_campoClave, clave))
            m_grid->selectionModel()->select(m_grid->model()->index(cursor->recNo() - 1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void MarcaFilas::seleccionCambiada()
{
    engine::Cursor* cursor = m_grid->tableModel() ? m_grid->tableModel()->dataset() : nullptr;
    if (!cursor || !cursor->active())
        return;
    const int campo = cursor->field(m_campoClave).index();
    QList<int> filas;
    for (const QModelIndex& indice : m_grid->selectionModel()->selectedRows())
        filas << indice.row();
    std::sort(filas.begin(), filas.end());
    QVariantList ahora;
    for (const int fila : std::as_const(filas))
        ahora << cursor->valueAt(fila, campo);
    // Rows still marked keep their place; the new ones follow, in the order of the grid.
    QVariantList marcadas;
    // With 7, 3 marked and 3, 5, 7 now selected, the result is 7, 3, 5.
    for (const QVariant& clave : std::as_const(m_marcadas))
        if (ahora.contains(clave))
            marcadas << clave;
    for (const QVariant& clave : std::as_const(ahora))
        if (!marcadas.contains(clave))
            marcadas << clave;
    m_marcadas = marcadas;
}
