/*
 * Lists the activities in a browse window over the shared data source dsacti. The constructor sets
 * the columns and the two orders before preparaApertura is called; the two overrides open the
 * activity's record and keep the code of the current row in the session.
 */
#include "academic/ui/brwacti.h"

#include "academic/ui/dlgacti.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

Tbrwacti::Tbrwacti(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Actividades - Clases"));
    // The order by code carries no index name, while the order by name uses NOM; the teacher
    // columns have no order.
    configura(dm1()->dataSource(QStringLiteral("dsacti")),
              {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 220, true, {}},
               {QStringLiteral("nomprof"), QStringLiteral("Profesor "), 180, true, {}},
               {QStringLiteral("nomprof1"), QStringLiteral("Profesor #1"), 180, true, {}}},
              {{QStringLiteral("Codigo"), QString(), true, QStringLiteral("Codigo")},
               {QStringLiteral("Nombre"), QStringLiteral("NOM"), false, QStringLiteral("Nombre")}});
    preparaApertura();
}

void Tbrwacti::abreFicha()
{
    abrirficha<Tdlgacti>();
    DBGrid1->setFocus();
}

void Tbrwacti::guardaSeleccion() { sesion().actividadseleccionada = table()->field(QStringLiteral("Codigo")).asString(); }
