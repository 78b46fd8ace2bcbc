#pragma once

#include <QGroupBox>

class DataGrid;
class QToolButton;

// " Hermanos(as) ": the siblings linked to the student of the student dialog, added, changed and
// removed at once (not with the dialog's OK). Only a stored student has a list.
class PanelHermanos : public QGroupBox {
    Q_OBJECT
public:
    explicit PanelHermanos(QWidget* parent = nullptr);

    DataGrid* grid = nullptr;
    QToolButton* nuevo = nullptr;
    QToolButton* editar = nullptr;
    QToolButton* borrar = nullptr;

    void nuevoClick();
    void editarClick();
    void borrarClick();

    // Whether the student has been stored, so that rows can hang from its code.
    void setAlumnoGuardado(bool guardado);
};
