#pragma once

#include "framework/record_dialog.h"

#include <array>

class CodeLookup;
class DataGrid;
class DbEdit;
class DbNavigator;
class QLayout;
class QTabWidget;
class QToolButton;

// A group's number, name, timetable and teacher over its page " Alumnos " (`alumnos`), as the
// group dialogs lay them out in `ficha`; the pages' tab widget.
QTabWidget* disponeGrupo(TWndDatos& ficha, const std::array<DbEdit*, 3>& codigoNombreHorario, QLayout* profesor,
                         QWidget* alumnos);

// A group: number, name, timetable and teacher (0 for none; a teacher named must exist,
// "Profesor no válido"), with its members on the page " Alumnos ", added, edited and deleted
// one by one through the member dialog. The number is the one the house rule gave, so that a
// deleted group's number never comes back. Cancelling a new group also discards the members
// entered for it: they would otherwise join the next group given that number.
class Tdlggrupos : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlggrupos(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vhorario = nullptr;
    DbEdit* vprof = nullptr;
    QToolButton* bprof = nullptr;
    DbEdit* vnomprof = nullptr;
    QTabWidget* pc = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QToolButton* nuevo = nullptr;
    QToolButton* editar = nullptr;
    QToolButton* borrar = nullptr;
    DbNavigator* navegador = nullptr;

    void nuevoClick();
    // Edits the current member; with no members, starts a new one.
    void editarClick();
    void borrarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    QWidget* paginaAlumnos();
    DbEdit* edit(const char* nombre, const char* campo, bool mayusculas);

    CodeLookup* m_profesor = nullptr;
    bool m_profesorRechazado = false;
};
