/*
 * Turns the browse window into a picker: haceEditar, which elsewhere leads to a card, stores the
 * code and closes the list.
 */
#include "academic/ui/brwhermanos.h"

#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

#include <QAction>

Tbrwhermanos::Tbrwhermanos(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Hermanos"));
    configura(dm1()->dataSource(QStringLiteral("dscalu")),
              {{QStringLiteral("Codigo"), QStringLiteral("Código"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}}},
              {{QStringLiteral("Código"), QString(), false, QStringLiteral("Codigo")},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("Nombre")}});
    // With these toolbar actions off, a row is picked from the grid itself.
    for (QAction* orden : {nuevo, borrar, editar})
        orden->setEnabled(false);
    preparaApertura();
}

void Tbrwhermanos::haceEditar()
{
    // With no row there is no code to take, so the window stays open and the earlier selection is
    // kept.
    if (table()->isEmpty())
        return;
    guardaSeleccion();
    cierraVentanaDe(this, true);
}

void Tbrwhermanos::guardaSeleccion()
{
    sesion().alumnoseleccionado = table()->field(QStringLiteral("Codigo")).asString();
}
