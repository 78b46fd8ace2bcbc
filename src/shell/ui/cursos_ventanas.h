#pragma once

#include "framework/record_dialog.h"

#include <QDialog>

class DataGrid;
class DbEdit;
class QProgressBar;
class QToolButton;

// "Crear nuevo curso": code, name and year of a new course; OK creates its database.
class Tdlgemp : public TWndDatos {
    Q_OBJECT
public:
    Tdlgemp();
    DbEdit* DBEdit1; // code
    DbEdit* DBEdit2; // name
    DbEdit* DBEdit3; // year
    QProgressBar* pbar1;

protected:
    bool FormCloseQuery(bool aceptado) override;
    void showEvent(QShowEvent* event) override;
};

// The course selector "Pumbrel 2014": choose, create, delete or fix the working course.
class Tbrwemp : public QDialog {
    Q_OBJECT
public:
    enum Resultado { Seleccionado = 1, Salir = 2 };

    Tbrwemp();
    ~Tbrwemp() override;

    DataGrid* DBGrid1;
    QToolButton* seleccionar;
    QToolButton* nuevo;
    QToolButton* borrar;
    QToolButton* salir;
    QToolButton* fijar;
    QProgressBar* pbar1;

    // Activates the course of the current row; false (with the message shown) when it failed.
    bool activarempresa();
    void seleccionarClick();
    void nuevoClick();
    void borrarClick();
    void fijarClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
