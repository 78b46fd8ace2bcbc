/*
 * Shows the bank accounts in a browse window that can only pick. The constructor forces pick mode,
 * binds the grid to its columns and closes the editing routes before the list opens; a pick then
 * leaves the current row's keys in the session through guardaSeleccion.
 */
#include "receipts/ui/brwbancb.h"

#include "data/globales.h"
#include "data/modules.h"
#include "framework/margin_menu.h"

#include <QAction>

namespace {

// The base window picks on Enter and double click only in pick mode.
OpcionesVentana siempreEligiendo(OpcionesVentana opciones)
{
    // The options come by value, so the caller's own copy keeps its mode.
    opciones.seleccion = true;
    return opciones;
}

} // namespace

Tbrwbancb::Tbrwbancb(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(siempreEligiendo(opciones), parent)
{
    setWindowTitle(QStringLiteral("Entidades bancarias"));
    configura(dm1()->dataSource(QStringLiteral("dsbancosb")),
              {{QStringLiteral("Entidad"), QStringLiteral("Entidad"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, true, {}},
               {QStringLiteral("Oficina"), QStringLiteral("Oficina"), 60, true, {}},
               {QStringLiteral("Dc"), QStringLiteral("DC"), 40, true, {}},
               {QStringLiteral("Ccclib"), QStringLiteral("Cuenta"), 100, true, {}},
               {QStringLiteral("Titular"), QStringLiteral("Titular"), 200, true, {}},
               {QStringLiteral("Nif"), QStringLiteral("NIF"), 90, true, {}}},
              {{QStringLiteral("Tarifa"), QString(), false, QString()}});
    soloLista();
    preparaApertura();
}

void Tbrwbancb::soloLista()
{
    for (QAction* comando : {nuevo, editar, borrar})
        comando->setEnabled(false);
    // Entries are told apart by their visible text: renaming "Salir" in the menu would disable it
    // here.
    for (QAction* item : RxPopupMenu1->actions())
        if (item->text() != QLatin1String("Salir") && !item->isSeparator())
            item->setEnabled(false);
    // The grid's insert and delete requests reach these slots without passing through the actions,
    // so disabling the actions alone would still let rows be added or deleted from the grid.
    disconnect(DBGrid1, &DataGrid::insertRequested, this, &Twndbrowers::nuevoClick);
    disconnect(DBGrid1, &DataGrid::deleteRequested, this, &Twndbrowers::borrarClick);
}

void Tbrwbancb::guardaSeleccion()
{
    engine::Table& bancos = *table();
    sesion().entidadseleccionada = bancos.field(QStringLiteral("Entidad")).asString();
    sesion().bancoseleccionado = static_cast<int>(bancos.field(QStringLiteral("Autonum")).asInteger());
}
