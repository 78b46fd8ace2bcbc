#pragma once

#include "backup/grabacion_opciones.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

// "Opciones avanzadas": the writer's settings and the page's options. Made once with the page and
// shown again by "Avanzado"; after "OK" its choices are in opciones() and sesionImportar().
class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);

    // Fills the dialog before it is shown; "Protección Underrun" is offered only when the drive has it.
    void carga(const OpcionesGrabacion &opciones, bool underrunDisponible);
    const OpcionesGrabacion &opciones() const { return m_opciones; }
    // The session "OK" asked to import: the field's number with "Importar sessión" checked, else 0.
    int sesionImportar() const { return m_sesionImportar; }

    // The boot image chooser (empty when cancelled), replaceable by tests.
    std::function<QString(QWidget *, const QString &actual)> eligeImagenArranque;

    void accept() override;

private:
    void arranqueCambiado(bool marcado);
    void muestraCache(int megas);

    OpcionesGrabacion m_opciones;
    int m_sesionImportar = 0;

    QCheckBox *m_joliet, *m_isoRapido, *m_cerrarDisco, *m_prueba, *m_opc, *m_arranque, *m_importar, *m_archivar,
        *m_underrun, *m_expulsar, *m_mostrar;
    QLineEdit *m_volumen, *m_sesion;
    QLabel *m_imagen, *m_cache;
    QSlider *m_tamanoCache;
};

// An open dialog for the boot image.
QString eligeImagenArranqueConDialogo(QWidget *parent, const QString &actual);
