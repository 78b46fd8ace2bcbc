/*
 * Fills the window registry with the collection windows, each under its class name, and ties the
 * recovery of remittance files to the opening of a course. Registering creates no window: the
 * stored function does it when someone asks for that name. The names are the keys other code uses
 * to open them, so they must stay as they are.
 */
#include "receipts/ui/registro_cobros.h"

#include "data/modules.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "receipts/ui/brwbancb.h"
#include "receipts/ui/brwcuent.h"
#include "receipts/ui/brwfpag.h"
#include "receipts/ui/brwpena.h"
#include "receipts/ui/brwreci.h"
#include "receipts/ui/brwremesaa.h"
#include "receipts/ui/dlgborrarrecibos.h"
#include "receipts/ui/dlgdevol1.h"
#include "receipts/ui/dlgfacauto.h"
#include "receipts/ui/dlggenrecibo.h"
#include "receipts/ui/dlgreci.h"
#include "receipts/ui/dlgrecialuacti.h"
#include "receipts/ui/dlgrecicli.h"
#include "receipts/ui/feuro.h"
#include "receipts/ui/prnrecibodlg1.h"
#include "receipts/ui/remesadlga.h"

void registraVentanasCobros()
{
    registraBrowse<Tbrwfpag>(QStringLiteral("Tbrwfpag"));
    registraBrowse<Tbrwcuent>(QStringLiteral("Tbrwcuent"));
    registraBrowse<Tbrwbancb>(QStringLiteral("Tbrwbancb"));
    ventanas::registra(QStringLiteral("Tdlggenrecibo"), [] { abrirficha<Tdlggenrecibo>(); });
    // This one and Tfeuro bring their own static opener, because they need more than a plain
    // creation: Tfeuro, for one, opens nothing while a converter is already open.
    ventanas::registra(QStringLiteral("Tdlgreci"), &Tdlgreci::abre);
    ventanas::registra(QStringLiteral("Tremesadlga"), [] { abrirficha<Tremesadlga>(); });
    ventanas::registra(QStringLiteral("Tbrwpena"), [] { abrirventana<Tbrwpena>(); });
    ventanas::registra(QStringLiteral("Tbrwreci"), [] { abrirventana<Tbrwreci>(); });
    ventanas::registra(QStringLiteral("Tprnrecibodlg1"), [] { abrirficha<Tprnrecibodlg1>(); });
    ventanas::registra(QStringLiteral("Tdlgrecicli"), [] { abrirficha<Tdlgrecicli>(); });
    ventanas::registra(QStringLiteral("Tdlgrecialuacti"), [] { abrirficha<Tdlgrecialuacti>(); });
    ventanas::registra(QStringLiteral("Tdlgborrarrecibos"), [] { abrirficha<Tdlgborrarrecibos>(); });
    ventanas::registra(QStringLiteral("Tbrwremesaa"), [] { abrirventanamodal<Tbrwremesaa>(false); });
    ventanas::registra(QStringLiteral("Tdlgdevol1"), [] { abrirficha<Tdlgdevol1>(); });
    ventanas::registra(QStringLiteral("Tdlgfacauto"), [] { abrirficha<Tdlgfacauto>(); });
    ventanas::registra(QStringLiteral("Tfeuro"), &Tfeuro::abre);
    // Each course that opens (the one the program starts with included) settles first what an
    // interrupted remittance left. Connected once, however often the windows are registered.
    static const QMetaObject::Connection alAbrirCurso = QObject::connect(
        &DataModuleEvents::instance(), &DataModuleEvents::courseModuleCreated, &recuperaFicherosRemesa);
    // The static is there for its one-time initialisation, which C++ guarantees for a local
    // static; its value is not needed, and this quiets the warning about it.
    Q_UNUSED(alAbrirCurso);
}
