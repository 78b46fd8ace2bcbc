#pragma once

#include "framework/ventana_rejilla.h"

class QAction;
class QLineEdit;

// "Histórico de cobros de alumnos": the collections of one student, as "Histórico de cobros" of
// the pending charges left the collections (index "cobcli", ranged on the student). "Suprimir"
// deletes the current collection alone (right "B"); "Imprimir Recibo" places the students'
// table on the collection's student and prints nothing.
class Tbrwcoba : public VentanaRejilla {
    Q_OBJECT
public:
    explicit Tbrwcoba(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwcoba() override;

    QLineEdit* Edit1 = nullptr;
    QAction* borrar = nullptr;
    QAction* irecibo = nullptr;
    QAction* bsalir = nullptr;

    // The student's name shown over the grid.
    void setTitulo(const QString& titulo);
    void borrarClick();
    void ireciboClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void alCerrar() override;                   // FormClose
};
