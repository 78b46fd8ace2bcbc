#pragma once

#include "academic/foto_alumno.h"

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
// the photo frame, shows it and names the student's photo file in Photo; the picture waits in the
// photo folder and replaces that file only once the dialog tells the row was saved
// (`alumnoGuardado`), a cancelled edit dropping it (`edicionCancelada`). "Borrar imagen" empties
// Photo and leaves the file.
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

    // Just before the student's row is stored: a waiting picture follows the code typed since
    // (a new student's), Photo naming the file of that code.
    void antesDeGuardar();
    // The student's row was stored: the waiting picture, when Photo still names it, takes its place.
    void alumnoGuardado();
    // The edit was given up: the waiting picture is dropped.
    void edicionCancelada();

    // Whether the zoom acts on the photo yet: once the photo or its name was clicked, or a
    // picture loaded.
    bool elegida() const { return m_elegida; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    foto_alumno::FotoPendiente m_pendiente;
    bool m_elegida = false;
};
