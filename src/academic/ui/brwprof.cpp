/*
 * Lists the teachers of dsprof, to be ordered by number or by name, narrowed by letter, opened or
 * picked. The constructor wires it all, columns and orders first and then the letter strip, which
 * it adds below what the base window has laid out. After that the methods only pass work on: the
 * strip's tab to aplica, the record to Tdlgprof, the current row's CODIGO to the session.
 */
#include "academic/ui/brwprof.h"

#include "academic/ui/dlgprof.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

#include <QLayout>

namespace {
// Zero-based place of Nombre in the list of orders given to configura below: Código is 0, Nombre
// is 1. Reordering that list means changing this number too.
constexpr int kIndiceNombre = 1;
}

Tbrwprof::Tbrwprof(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Profesores"));
    configura(dm1()->dataSource(QStringLiteral("dsprof")),
              {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 60, true, {}},
               {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 220, true, {}},
               {QStringLiteral("TELEFONO"), QStringLiteral("Tel #1"), 90, true, {}},
               {QStringLiteral("TELEFONO1"), QStringLiteral("Tel #2"), 90, true, {}},
               {QStringLiteral("FAX"), QStringLiteral("Fax"), 90, true, {}},
               {QStringLiteral("EMAIL"), QStringLiteral("e mail"), 160, true, {}}},
              {{QStringLiteral("Código "), QString(), true, QStringLiteral("CODIGO")},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("NOMBRE")}});
    // New numbers follow siguientecodigo: never one given before, so the activities, hours and
    // cash rows of a deleted teacher never attach to a new one.
    setCampoCodigo(QStringLiteral("CODIGO"));

    TabSet1 = new TiraLetras(this, kIndiceNombre, Alfabeto::Basico);
    layout()->addWidget(TabSet1);

    preparaApertura();
}

void Tbrwprof::TabSet1Change(int pestana) { TabSet1->aplica(pestana); }

void Tbrwprof::abreFicha()
{
    abrirficha<Tdlgprof>();
    DBGrid1->setFocus();
}

void Tbrwprof::guardaSeleccion() { sesion().profesorseleccionado = table()->field(QStringLiteral("CODIGO")).asFloat(); }
