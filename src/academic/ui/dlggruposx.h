#pragma once

#include "framework/grid_layout.h"
#include "framework/record_dialog.h"

class DataGrid;
class DbEdit;
class DbNavigator;
class QTabWidget;
class QToolButton;

// A read-only grid of the marks windows over a data source of the data module.
DataGrid* rejillaNotas(QWidget* padre, const char* nombre, const QString& fuente, const GridLayout& columnas);

// "Notas alumnos por grupos": a group shown read-only, with its members and the current member's
// marks sheets on the page " Alumnos "; sheets are added for the current member, edited and
// deleted one by one through Tdlgnotas.
class Tdlggruposx : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlggruposx(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vhorario = nullptr;
    DbEdit* vprof = nullptr;
    DbEdit* vnomprof = nullptr;
    QTabWidget* pc = nullptr;
    DataGrid* DBGrid1 = nullptr; // members
    DataGrid* DBGrid2 = nullptr; // sheets
    QToolButton* nuevo = nullptr;
    QToolButton* editar = nullptr;
    QToolButton* borrar = nullptr;
    DbNavigator* navegador1 = nullptr;
    DbNavigator* navegador2 = nullptr;

    // A new sheet of the current member, dated today.
    void nuevoClick();
    // The current sheet, when the member has one.
    void editarClick();
    void borrarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    QWidget* paginaAlumnos();
};
