#pragma once

#include "engine/data_source.h"
#include "engine/query.h"
#include "framework/record_dialog.h"

class DataGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class ResultadoBusqueda;

// "Buscar arituclos que contengan ...": the articles whose description holds both fragments, in
// either order, case and accents ignored, optionally only those in stock. A double click on a row
// gives its reference in articuloseleccionado and closes.
class Tdlgart1 : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgart1(QWidget* parent = nullptr);
    ~Tdlgart1() override;

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* mstock = nullptr;
    QPushButton* bbuscar = nullptr;
    DataGrid* DBGrid1 = nullptr;
    engine::Query& art1() { return m_art1; }

    void bbuscarClick();
    void DBGrid1DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    engine::Query m_art1;
    engine::DataSource m_fuente;
    ResultadoBusqueda* m_resultado = nullptr;
};
