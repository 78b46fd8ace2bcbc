/*
 * Sets up the price grid on the base browse window, generating the price columns in a loop, and
 * supplies the card and the picked code.
 */
#include "academic/ui/brwprec.h"

#include "academic/periodicidades.h"
#include "academic/ui/dlgprec.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

Tbrwprec::Tbrwprec(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Precios actividades"));
    GridLayout columnas = {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 60, true, {}},
                           {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, true, {}}};
    // Field names are built from prefix and number: Pe1, Pe2 and so on up to kPeriodicidades, then
    // Pd1 onwards. The table needs a field for each, so raising the constant calls for new fields
    // too.
    for (const QString& prefijo : {QStringLiteral("Pe"), QStringLiteral("Pd")})
        for (int columna = 1; columna <= kPeriodicidades; ++columna) {
            const QString campo = prefijo + QString::number(columna);
            columnas << GridColumn{campo, campo, 70, true, QStringLiteral("#,0.00")};
        }
    configura(dm1()->dataSource(QStringLiteral("dsprea")), columnas,
              {{QStringLiteral("Codigo"), QString(), true, QStringLiteral("Codigo")},
               {QStringLiteral("Nombre"), QStringLiteral("NOM"), false, QStringLiteral("Nombre")}});
    preparaApertura();
}

void Tbrwprec::abreFicha()
{
    abrirficha<Tdlgprec>();
    DBGrid1->setFocus();
}

// Kept as text, since the user types these codes.
void Tbrwprec::guardaSeleccion() { sesion().precioseleccionado = table()->field(QStringLiteral("Codigo")).asString(); }
