/*
 * Gives the window registry the functions that open three browsers by class name, so callers need
 * not include their headers.
 */
#include "reports/ui/registro_bibliotecas.h"

#include "framework/openers.h"
#include "framework/window_registry.h"
#include "reports/ui/brwrepor.h"
#include "reports/ui/brwreporflat.h"
#include "reports/ui/brwreport.h"

namespace {

template <typename W>
void registraConSeleccion(const QString& clase)
{
    ventanas::registra(clase, [] { abrirbrowsestd<W>(); });
    // The same browser under the same name, with true passed to open it for picking.
    ventanas::registraSeleccion(clase, [] { abrirbrowsestd<W>(true); });
}

} // namespace

void registraBibliotecasInformes()
{
    ventanas::registra(QStringLiteral("Tbrwreporflat"), [] { abrirbrowsestd<Tbrwreporflat>(); });
    registraConSeleccion<Tbrwrepor>(QStringLiteral("Tbrwrepor"));
    registraConSeleccion<Tbrwreport>(QStringLiteral("Tbrwreport"));
}
