#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class DataGrid;

// Several rows of a grid marked at once, as in a list of files: a click marks the row alone,
// Ctrl and a click marks or unmarks one more, Shift and a click (or Shift and the arrows) marks a
// run. The rows are told by a field that names each alone, in the order they were marked. Moves
// of the dataset made by the program keep the marks; reading the rows again (another order, a
// range, a filter, a refresh) forgets them.
class MarcaFilas : public QObject {
    Q_OBJECT
public:
    MarcaFilas(DataGrid* grid, QString campoClave);

    // The marked rows' values of the key field, in the order they were marked.
    const QVariantList& marcadas() const { return m_marcadas; }
    void limpia();
    // Marks again the rows of these keys that the grid shows, in this order (after the rows were
    // read again); the dataset is left on the last of them.
    void marca(const QVariantList& claves);

private:
    void seleccionCambiada();

    DataGrid* m_grid;
    QString m_campoClave;
    QVariantList m_marcadas;
};
