#include "reports/ui/fondo_greenbar.h"

#include "data/rutas.h"
#include "framework/dibujo_instalado.h"

#include <QDir>
#include <QPainter>

namespace {

constexpr int kAncho = 64; // the bands run across: any width tiles seamlessly
constexpr int kBanda = 36; // a green band and a white one make one period

} // namespace

QImage dibujaGreenbar()
{
    QImage imagen(kAncho, 2 * kBanda, QImage::Format_RGB32);
    imagen.fill(QColor(255, 255, 250));
    QPainter p(&imagen);
    p.fillRect(0, 0, kAncho, kBanda, QColor(214, 238, 212));
    // The faint rule between printed lines, as on the paper of line printers.
    p.setPen(QColor(188, 220, 186));
    for (int y = 12; y < 2 * kBanda; y += 12)
        p.drawLine(0, y, kAncho, y);
    p.setPen(QColor(160, 205, 158));
    p.drawLine(0, 0, kAncho, 0);
    p.drawLine(0, kBanda - 1, kAncho, kBanda - 1);
    p.end();
    return imagen;
}

QString ficheroGreenbar() { return QDir(rutas().dirprograma).filePath(QStringLiteral("bmp/greenbar.bmp")); }

void instalaFondoListados() { instalaDibujo(ficheroGreenbar(), dibujaGreenbar); }
