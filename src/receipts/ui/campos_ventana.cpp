/*
 * Builds a named line edit; read-only ones also refuse focus, so Tab and clicks pass them by.
 */
#include "receipts/ui/campos_ventana.h"

#include <QLineEdit>

QLineEdit* lineaTexto(QWidget* padre, const char* nombre, int maximo, bool soloLectura)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setReadOnly(soloLectura);
    if (soloLectura)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}
