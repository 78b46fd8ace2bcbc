/*
 * Scales a picture by a percent into a label inside a scroll area; a new picture, an emptied box
 * and a new zoom each store their value and redraw through muestra, starting from the unscaled
 * image, so repeated zooming loses no sharpness.
 */
#include "framework/caja_imagen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

CajaImagen::CajaImagen(QWidget* parent) : QScrollArea(parent), m_vista(new QLabel(this))
{
    m_vista->setAlignment(Qt::AlignCenter);
    setWidget(m_vista);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // A click on the picture is a click on the box.
    m_vista->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CajaImagen::ponImagen(const QImage& imagen)
{
    m_imagen = imagen;
    muestra();
}

void CajaImagen::limpia() { ponImagen({}); }

void CajaImagen::setZoom(int percent)
{
    m_zoom = std::max(percent, 1);
    muestra();
}

void CajaImagen::muestra()
{
    if (m_imagen.isNull()) {
        m_vista->clear();
        m_vista->resize(0, 0);
        return;
    }
    // An 800 x 600 picture at 50 % becomes 400 x 300. A 30 x 1 one at 10 % would round to 3 x 0,
    // an empty size; the expansion keeps it at 3 x 1.
    const QSize tamano = (QSizeF(m_imagen.size()) * m_zoom / 100.0).toSize().expandedTo(QSize(1, 1));
    m_vista->setPixmap(QPixmap::fromImage(m_imagen.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_vista->resize(tamano);
}

void CajaImagen::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pulsada();
    QScrollArea::mousePressEvent(event);
}
