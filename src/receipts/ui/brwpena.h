#pragma once

#include "framework/ventana_rejilla.h"

class FiltroAlumno;
class QAction;
class QLineEdit;
class QToolButton;

namespace engine {
class Table;
}

// "Cobros pendientes alumnos": the pending charges of every student, or of the student typed or
// picked in the filter, with "Saldo", the open total of every student whatever the filter shows.
// The office adds, edits and deletes pending charges (rights "M", "F", "B"), collects the current
// one in full or in part ("Cobrar", right "M") and opens the student's collection history.
class Tbrwpena : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Cobros pendientes"); }

    explicit Tbrwpena(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwpena() override;

    QLineEdit* codcli = nullptr;
    QLineEdit* nomcli = nullptr;
    QToolButton* bcliente = nullptr;
    QToolButton* btodos = nullptr;
    QLineEdit* saldo = nullptr;
    QAction* nuevo = nullptr;
    QAction* editar = nullptr;
    QAction* borrar = nullptr;
    QAction* cobrar = nullptr;
    QAction* cobros = nullptr;
    QAction* bsalir = nullptr;

    // Applies the student code typed in codcli; false (with "Alumno no existe") for an unknown
    // student, the list then staying as it was.
    bool codcliExit();
    void bclienteClick();
    void btodosClick();
    void nuevoClick();
    void editarClick();
    void borrarClick();
    void cobrarClick();
    void cobrosClick();
    void calculasaldo();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void alCerrar() override;                   // FormClose

private:
    static engine::Table& pendientes();
    void filtra(const QString& alumno, const QString& nombre);
    QWidget* panelFiltro();

    FiltroAlumno* m_filtroAlumno = nullptr;
    bool m_mostrada = false;
};
