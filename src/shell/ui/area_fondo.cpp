/*
 * Paints an optional centred picture behind the MDI children and arranges those children, either
 * lining up the minimised ones or tiling the rest.
 */
#include "shell/ui/area_fondo.h"

#include <QMdiSubWindow>
#include <QPainter>

AreaFondo::AreaFondo(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("MDIWallpaper1"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool AreaFondo::cargaFondo(const QString& fichero)
{
    QPixmap picture;
    if (!picture.load(fichero))
        return false;
    // Replaced only after a successful load, so a failed one keeps the picture already shown.
    m_fondo = picture;
    viewport()->update();
    return true;
}

void AreaFondo::paintEvent(QPaintEvent* event)
{
    // The base class paints the background first; the picture would be covered if it came earlier.
    QMdiArea::paintEvent(event);
    if (m_fondo.isNull())
        return;
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.drawPixmap(area.center() - m_fondo.rect().center(), m_fondo);
}

void AreaFondo::organizaIconos()
{
    int x = 0;
    for (QMdiSubWindow* w : subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        w->move(x, viewport()->height() - size.height());
        x += size.width();
    }
}

void AreaFondo::mosaico(Qt::Orientation orientacion)
{
    QList<QMdiSubWindow*> abiertas;
    for (QMdiSubWindow* w : subWindowList())
        if (!w->isMinimized())
            abiertas << w;
    if (abiertas.isEmpty())
        return;
    const QRect area = viewport()->rect();
    const int n = static_cast<int>(abiertas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = abiertas[i];
        // Brings a maximised child back to its normal state before it is given its tile.
        w->showNormal();
        // Each width is the difference of two rounded edges, so the tiles fill the area exactly:
        // 100 pixels among three give 33, 33 and 34.
        if (orientacion == Qt::Vertical)
            w->setGeometry(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n, area.height());
        else
            w->setGeometry(0, area.height() * i / n, area.width(), area.height() * (i + 1) / n - area.height() * i / n);
    }
}
