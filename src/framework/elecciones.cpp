/*
 * Lets the user pick a record in a browser window and returns what was picked. Each function gives
 * elige() a session variable and a window class name; that variable is the only way the choice
 * comes back, so the two must belong together.
 */
#include "framework/elecciones.h"

#include "data/globales.h"
#include "data/modules.h"
#include "framework/window_registry.h"

namespace eleccion {

namespace {

// Clears the browser's selection variable, opens it in pick mode and gives what it left there.
template <typename T> QVariant elige(T &seleccion, const char *clase)
{
    // Without this, closing the window with no choice would return the previous pick.
    seleccion = T{};
    ventanas::abreSeleccion(QString::fromLatin1(clase));
    // A default value means no choice, so a 0 or an empty text left in the variable comes back as
    // a null QVariant.
    return seleccion == T{} ? QVariant() : QVariant::fromValue(seleccion);
}

} // namespace

QVariant alumno() { return elige(sesion().alumnoseleccionado, "Tbrwalum"); }
QVariant formaPago() { return elige(sesion().formapagoseleccionada, "Tbrwfpag"); }
QVariant profesor() { return elige(sesion().profesorseleccionado, "Tbrwprof"); }
QVariant cuentaContable() { return elige(sesion().cuentaseleccionada, "Tbrwcuent"); }
QVariant grupo() { return elige(sesion().gruposeleccionado, "Tbrwgrupos"); }
QVariant proveedor() { return elige(sesion().proveedorseleccionado, "Tbrwprov"); }
QVariant grupoGastos() { return elige(sesion().conceptoseleccionado, "Tbrwcongi"); }
QVariant familia() { return elige(sesion().familiaseleccionada, "Tbrwfam"); }
QVariant informe() { return elige(sesion().informeseleccionado, "Tbrwreport"); }

// Shares its session variable with informe(); only the window differs.
QVariant informeDeBiblioteca() { return elige(sesion().informeseleccionado, "Tbrwrepor"); }

QVariant articulo()
{
    // The name is kept apart from the key that elige() clears, so it is emptied here; otherwise a
    // cancelled pick would leave the former article's name.
    sesion().nombrearticuloseleccionado.clear();
    return elige(sesion().articuloseleccionado, "Tbrwart");
}

QVariant bancoRemesa()
{
    // The pick only tells whether a bank was chosen. The value returned is Entidad in the current
    // record of "bancosb", so it depends on where that dataset stands once the window has closed.
    if (elige(sesion().bancoseleccionado, "Tbrwbancb").isNull())
        return {};
    return dm1()->dataset(QStringLiteral("bancosb")).field(QStringLiteral("Entidad")).value();
}

} // namespace eleccion
