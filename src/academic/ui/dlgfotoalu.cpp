/*
 * Shows the photo of the row current in `alumnos`, whose `Photo` field is read at the first show
 * and not at construction.
 */
#include "academic/ui/dlgfotoalu.h"

#include "academic/ui/panel_foto_alumno.h"
#include "data/modules.h"
#include "framework/caja_imagen.h"

#include <QPushButton>
#include <QVBoxLayout>

Tdlgfotoalu::Tdlgfotoalu(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Foto alumno"));
    foto = new CajaImagen(this);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(233, 167);
    body()->addWidget(foto, 0, Qt::AlignCenter);
    cancelar()->hide();
}

void Tdlgfotoalu::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Showing a hidden dialog again sends another show event; the flag keeps the first photo in
    // place.
    if (m_mostrada)
        return;
    m_mostrada = true;
    muestraFotoAlumno(
        *foto, dm1()->dataset(QStringLiteral("alumnos")).field(QStringLiteral("Photo")).asString().trimmed());
}
