#pragma once

#include "framework/browse_window.h"

#include <QWidget>

class DataGrid;
class FiltroCodigo;
class QAction;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace engine {
class Table;
}

// The hours the teachers worked, all of them or one teacher's: the filter on top takes a teacher
// number (typed, or picked with F2 or the search button); 0 shows every teacher. New rows belong
// to the teacher of the filter and start on today. New, Edit and Delete check the rights "M", "F"
// and "B" of the option the window was opened with.
class Tbrwhorasprof : public QWidget {
    Q_OBJECT
public:
    explicit Tbrwhorasprof(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwhorasprof() override;

    FiltroCodigo* filtro = nullptr;
    QLineEdit* codprov = nullptr;
    QLineEdit* nomprov = nullptr;
    QToolButton* bproveedor = nullptr;
    QToolButton* btodos = nullptr;
    QToolButton* bsalir = nullptr;
    QToolBar* barra = nullptr;
    QAction* nuevo = nullptr;
    QAction* borrar = nullptr;
    QAction* editar = nullptr;
    DataGrid* DBGrid1 = nullptr;

    void btodosClick();
    // Applies the number in codprov; false (with "Profesor inexistente") for an unknown teacher,
    // the list then staying as it was.
    bool codprovExit();
    void bproveedorClick();
    void nuevoClick();
    void editarClick();
    void borrarClick();
    // The teacher whose hours show; 0 for all.
    double profesorFiltrado() const;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void closeEvent(QCloseEvent* event) override; // FormClose

private:
    FiltroCodigo* panelFiltro();
    bool derecho(const QString& letra) const;
    void ejecuta(const std::function<void()>& orden);
    void restauraTabla();

    engine::Table& horas() const;

    OpcionesVentana m_opciones;
    bool m_mostrada = false;
    bool m_cerrada = false;
};
