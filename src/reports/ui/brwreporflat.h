#pragma once

#include "reports/ui/biblioteca_ventana.h"

class QHeaderView;
class QListWidget;

// "Generador de Informes" of the main menu: the templates in an owner-drawn list under the
// header "Titulo", "Modificado", "Nombre archivo", "Tipo", each row's texts drawn within the
// sections of the header. A double click edits; deleting lists the folder again.
class Tbrwreporflat : public BibliotecaInformes {
    Q_OBJECT
public:
    explicit Tbrwreporflat(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    QHeaderView* HeaderControl1 = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void muestraFilas() override;
    int filaSeleccionada() const override;
    QWidget* lista() const override;
    void trasCadaFila() override;
};
