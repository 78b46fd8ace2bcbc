#pragma once

#include "framework/browse_window.h"
#include "reports/biblioteca_informes.h"

#include <QWidget>

class QAction;
class QToolBar;

// The common part of the two template libraries, "Generador de informes": the templates of
// "REPORT" listed with their titles, created, edited, previewed and deleted through the designer
// the program registers (without one, those commands do nothing). In pick mode the chosen file
// name goes into informeseleccionado and the window closes.
class BibliotecaInformes : public QWidget {
    Q_OBJECT
public:
    bool modoSeleccion() const { return m_opciones.seleccion; }

    QToolBar* tbopciones = nullptr;
    QAction* nuevo = nullptr;
    QAction* editar = nullptr;
    QAction* previa = nullptr;
    QAction* borrar = nullptr;
    QAction* salir = nullptr;

    void nuevoClick();
    void editarClick();
    void previaClick();
    void borrarClick();
    void salirClick();

    // Lists the folder again.
    void CreaListaFiles();
    const QVector<informes::FilaInforme>& filas() const { return m_filas; }

protected:
    BibliotecaInformes(const OpcionesVentana& opciones, informes::VistaBiblioteca vista, QWidget* parent);

    // The list of the window: shows the rows, gives the index in filas() of the selected one (-1:
    // none), takes the focus back, and drops a deleted row.
    virtual void muestraFilas() = 0;
    virtual int filaSeleccionada() const = 0;
    virtual QWidget* lista() const = 0;
    // After the file of a row was deleted; by default the folder is listed again.
    virtual void quitaFila(int fila);
    // Drops a row from the list without reading the folder again.
    void olvidaFila(int fila);
    // Runs after each row read (the flat library lets the window repaint).
    virtual void trasCadaFila() {}

    void showEvent(QShowEvent* event) override;

private:
    void cierra(bool eleccionHecha);

    OpcionesVentana m_opciones;
    informes::VistaBiblioteca m_vista;
    QVector<informes::FilaInforme> m_filas;
    bool m_mostrada = false;
};
