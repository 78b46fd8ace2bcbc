#pragma once

#include "framework/form_rows.h"

#include <QStyle>
#include <QToolButton>

// The buttons "añadir", "editar" and "borrar" of a list inside a record dialog, bound to its
// commands; none takes the focus from the grid they act on.
struct BotonesLista {
    QToolButton* nuevo = nullptr;
    QToolButton* editar = nullptr;
    QToolButton* borrar = nullptr;
};

template <typename Ventana>
BotonesLista botonesLista(QWidget* parent, Ventana* ventana, void (Ventana::*nuevo)(), void (Ventana::*editar)(),
                          void (Ventana::*borrar)())
{
    const auto boton = [&](const char* nombre, const QString& hint, QStyle::StandardPixmap icono,
                           void (Ventana::*orden)()) {
        QToolButton* b = botonSinFoco(parent, QString::fromLatin1(nombre), hint, icono);
        QObject::connect(b, &QToolButton::clicked, ventana, orden);
        return b;
    };
    return {boton("nuevo", QStringLiteral("añadir"), QStyle::SP_FileIcon, nuevo),
            boton("editar", QStringLiteral("editar"), QStyle::SP_FileDialogDetailedView, editar),
            boton("borrar", QStringLiteral("borrar"), QStyle::SP_TrashIcon, borrar)};
}
