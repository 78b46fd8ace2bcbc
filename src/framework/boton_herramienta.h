#pragma once

#include <QStyle>
#include <QToolButton>

// A small button of a record dialog's own toolbar (añadir, editar, borrar...): named for its
// control, with a standard icon and its hint, never taking the focus from the grid it acts on.
QToolButton* botonHerramienta(QWidget* parent, const char* nombre, const QString& hint, QStyle::StandardPixmap icono);

// The buttons "añadir", "editar" and "borrar" of a list inside a record dialog, bound to its
// commands.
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
        QToolButton* b = botonHerramienta(parent, nombre, hint, icono);
        QObject::connect(b, &QToolButton::clicked, ventana, orden);
        return b;
    };
    return {boton("nuevo", QStringLiteral("añadir"), QStyle::SP_FileIcon, nuevo),
            boton("editar", QStringLiteral("editar"), QStyle::SP_FileDialogDetailedView, editar),
            boton("borrar", QStringLiteral("borrar"), QStyle::SP_TrashIcon, borrar)};
}
