#pragma once

#include "framework/ventana_rejilla.h"

class DataGrid;

namespace engine {
class Table;
}

// "Albaranes alumnos. Horas, libros, comedor, etc.": the students' delivery notes of series "A",
// the last one current, with the lines of the current note below. Deleting a note gives its lines'
// quantities back to stock in one transaction, and is refused for an invoiced note ("Albaran ya
// está facturado"); printing previews the company's note template (Palbaran) on the documents'
// printer, with its footer after the last line.
class Tbrwalb : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Albaranes alumnos"); }

    explicit Tbrwalb(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwalb() override;

    QAction* borrar = nullptr;
    QAction* imprimiralb = nullptr;
    DataGrid* DBGrid2 = nullptr;

    void borrarClick();
    void imprimiralbClick();

protected:
    void showEvent(QShowEvent* event) override;
    void alCerrar() override;

private:
    static engine::Table& alb();
    bool m_mostrada = false;
};
