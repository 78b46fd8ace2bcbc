#pragma once

#include <QGroupBox>

#include <functional>

class CajaImagen;
class DbEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// Shows the student's stored photo `foto` (a file of the photo folder) in `caja`, zoomed to fit;
// an empty name shows nothing, one that cannot be read says " Error cargando imagen ".
void muestraFotoAlumno(CajaImagen& caja, const QString& foto);

// " Fotografia ": the student's photo in the student dialog. Loading a picture shrinks it into
// the photo frame, saves it in the photo folder under the student's code at once and names it
// in Photo; "Borrar imagen" empties Photo and leaves the file.
class PanelFotoAlumno : public QGroupBox {
    Q_OBJECT
public:
    explicit PanelFotoAlumno(QWidget* parent = nullptr);

    CajaImagen* foto1 = nullptr;
    QToolButton* babrir = nullptr;
    QToolButton* bborrar = nullptr;
    QSpinBox* ZoomEdit = nullptr;
    DbEdit* vfoto1 = nullptr;

    // The picture file the user chooses to load; empty when none. A file dialog unless told otherwise.
    std::function<QString(QWidget* parent)> eligeFichero;

    void Cargaimagen1Click();
    void Eliminarimagen1Click();
    void ZoomEditChange(int percent);
    void vfoto1Click();
    // The current student's photo, as the dialog opens on it.
    void muestra();

    // The box the zoom and the loading act on, once chosen; nullptr before.
    CajaImagen* destino() const { return m_destino; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CajaImagen* m_destino = nullptr;
};
