#pragma once

#include "reports/ui/biblioteca_ventana.h"

class QTreeWidget;

// The template library as a list view, "Informes", "Creado", "Archivo", "Tipo", sorted by title.
// A double click or Enter edits (in pick mode, picks), "+" creates, "-" deletes; a deleted
// template's row goes only when its file is gone.
class Tbrwrepor : public BibliotecaInformes {
    Q_OBJECT
public:
    explicit Tbrwrepor(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    QTreeWidget* ListView1 = nullptr;

protected:
    void muestraFilas() override;
    int filaSeleccionada() const override;
    QWidget* lista() const override;
    void quitaFila(int fila) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
