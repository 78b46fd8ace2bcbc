#pragma once

#include "data/derechos.h"
#include "data/globales.h"
#include "framework/browse_window.h"
#include "framework/window_registry.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

// The program's MDI area, where browse windows open (set by the main window; without one they
// open as windows of their own).
QMdiArea* areaMdi();
void setAreaMdi(QMdiArea* area);

namespace openers_detail {

// The open window of a class, or nullptr.
template <typename W>
W* abierta()
{
    if (QMdiArea* area = areaMdi()) {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* w = dynamic_cast<W*>(sub->widget()))
                return w;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<W*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

QMdiSubWindow* subventana(QWidget* w);
void aFrente(QWidget* w);
void cierra(QWidget* w);
// Shows a window made for picking modally; returns when it closes.
void muestraSeleccion(QWidget* w);
void muestraEnArea(QWidget* w);

} // namespace openers_detail

// Closes a window as its "Salir" does: the dialog it was shown in to pick (accepted when a row was
// picked), its MDI sub-window, or the window itself.
void cierraVentanaDe(QWidget* w, bool eleccionHecha);

// Opens a window of the class once: an open one comes to the front (restored when minimised);
// to pick, the open one is closed first and a new one is shown modally until the pick is made.
template <typename W>
void abreUnica(const OpcionesVentana& opciones)
{
    using namespace openers_detail;
    if (W* open = abierta<W>()) {
        if (!opciones.seleccion) {
            aFrente(open);
            return;
        }
        cierra(open);
    }
    auto* w = new W(opciones);
    if (opciones.seleccion)
        muestraSeleccion(w);
    else
        muestraEnArea(w);
}

// Browse window with an option title: checks the right "V" first.
template <typename W>
void abrirbrowse(bool seleccion = false)
{
    if (!W::tituloOpcion().isEmpty())
        sesion().opcionactual = W::tituloOpcion();
    if (!tienederecho(sesion().usuarioactual, sesion().opcionactual, QStringLiteral("V")))
        return;
    abreUnica<W>(OpcionesVentana{sesion().opcionactual, seleccion});
}

// Browse window without title and rights (the customisable-grid windows and report libraries).
template <typename W>
void abrirbrowsestd(bool seleccion = false)
{
    abreUnica<W>(OpcionesVentana{QString(), seleccion});
}

// Any window, once.
template <typename W>
void abrirventana()
{
    abreUnica<W>(OpcionesVentana{sesion().opcionactual, false});
}

// The same, or shown modally to pick.
template <typename W>
void abrirventanamodal(bool seleccion)
{
    abreUnica<W>(OpcionesVentana{sesion().opcionactual, seleccion});
}

// A record dialog: created, centred, shown modally, freed; its result.
template <typename D, typename... Args>
int abrirficha(Args&&... args)
{
    D dialog(std::forward<Args>(args)...);
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    return dialog.exec();
}

// Registers a browse window by its class name: opened from the main window with abrirbrowse, and
// opened to pick from other windows.
template <typename W>
void registraBrowse(const QString& clase)
{
    ventanas::registra(clase, [] { abrirbrowse<W>(); });
    ventanas::registraSeleccion(clase, [] { abrirbrowse<W>(true); });
}
