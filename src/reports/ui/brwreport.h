#pragma once

#include "framework/std_browse_window.h"

class QAction;

namespace printing {
class DisenadorInformes;
}

// "Generador de Informes" of the toolbar: the catalogue of templates (listados) by file name or by
// title. New and edit open the designer and record the file it saved (a name saved under that
// the catalogue lacks adds a row); delete removes the row only when the file went; "Procesar
// carpeta informe" rebuilds the catalogue from the folder, all or nothing. In pick mode the
// template's file name goes into informeseleccionado.
class Tbrwreport : public Tbrwstd {
    Q_OBJECT
public:
    explicit Tbrwreport(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    QAction* previa = nullptr;
    QAction* bdef = nullptr;
    QAction* bprocesar = nullptr;

    void previaClick();
    void bprocesarClick();

protected:
    void haceNuevo() override;
    void haceEditar() override;
    void haceBorrar() override;
    void guardaSeleccion() override;

private:
    // The current row's template name; empty on an empty table or for a name that is not a bare
    // file name.
    QString informeActual();
    // Records in the catalogue the file the designer saved; "Error al grabar listado" on failure.
    void anota(const QString& guardado);
    // Selects the index of the column whose title was clicked.
    void tituloPulsado(int columna);
};
