#pragma once

#include "engine/data_source.h"
#include "engine/table.h"

#include <QWidget>

#include <memory>

class DataGrid;
class DbNavigator;
class QModelIndex;
class QPushButton;
class QToolButton;

// The supplier prices of the article a dataset stands on (artprov, linked by Ref), on a table of
// its own, typed into a grid. The columns follow the order of the office's typing: the supplier
// first (no other column takes input until the row names a known one), its name skipped, the cost
// derived from the list price while the discount is not 0. Rows are posted as the cost-related
// columns are left, whatever the article's own dialog does afterwards.
class RejillaArtprov : public QWidget {
    Q_OBJECT
public:
    enum Columna { ColProveedor, ColNombre, ColRefp, ColPvp, ColDto, ColCoste, ColUltcompra, NumColumnas };

    RejillaArtprov(engine::Table& articulos, QWidget* parent = nullptr);
    ~RejillaArtprov() override;

    engine::Table& artprov() { return *m_artprov; }

    DataGrid* DBGrid1 = nullptr;
    DbNavigator* navegador = nullptr;
    QPushButton* nuevo1 = nullptr;
    QPushButton* borrar = nullptr;
    QToolButton* bproveedor = nullptr; // the ellipsis of the supplier column

    // Settles the row being typed as the page is left: posted when it names a known supplier,
    // dropped when it is a new row that names none. False, the row still open, when the post fails.
    bool cierraFila();

    void nuevo1Click();
    void borrarClick();
    void proveedorElipsisClick();

private:
    void alCambiarCelda(const QModelIndex& actual, const QModelIndex& anterior);
    void alSalirDeColumna(int columna);
    // The column the cursor is sent to on entering `columna` from `anterior`; -1: it stays.
    int destinoAlEntrar(int columna, int anterior);
    void llevaAColumna(int columna);
    bool editando() const;
    void recalculaCoste();

    std::unique_ptr<engine::Table> m_artprov;
    engine::DataSource m_fuente;
};
