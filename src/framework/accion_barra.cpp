/*
 * Creates a toolbar action that belongs to the bar, so callers keep the pointer without deleting
 * it.
 */
#include "framework/accion_barra.h"

#include <QAction>
#include <QToolBar>

QAction* accionBarra(QToolBar* barra, const char* nombre, const QString& pista, const QIcon& icono)
{
    QAction* accion = barra->addAction(icono, pista);
    accion->setObjectName(QString::fromLatin1(nombre));
    accion->setToolTip(pista);
    return accion;
}
