/*
 * Builds a tool button that belongs to `parent`, whose style supplies the icon, so `parent` must
 * not be null.
 */
#include "framework/boton_herramienta.h"

QToolButton* botonHerramienta(QWidget* parent, const char* nombre, const QString& hint, QStyle::StandardPixmap icono)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icono));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
