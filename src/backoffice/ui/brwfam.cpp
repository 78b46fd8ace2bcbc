/*
 * Sets up the list of families over dsfam, with Twndbrowers doing the browsing; the overrides here
 * open the form and store the chosen code.
 */
#include "backoffice/ui/brwfam.h"

#include "backoffice/ui/dlgfam.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

Tbrwfam::Tbrwfam(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Familias"));
    // Family codes are handled as text: the column has no number format, guardaSeleccion reads
    // asString and no setCampoCodigo call is made.
    configura(dm1()->dataSource(QStringLiteral("dsfam")),
              {{QStringLiteral("Codigo"), QStringLiteral("Código"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}}},
              {{QStringLiteral("Código"), QString(), false, QStringLiteral("Codigo")},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("Nombre")}});
    preparaApertura();
}

void Tbrwfam::abreFicha()
{
    abrirficha<Tdlgfam>();
    DBGrid1->setFocus();
}

void Tbrwfam::guardaSeleccion() { sesion().familiaseleccionada = table()->field(QStringLiteral("Codigo")).asString(); }
