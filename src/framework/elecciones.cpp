#include "framework/elecciones.h"

#include "data/globales.h"
#include "data/modules.h"
#include "framework/window_registry.h"

namespace eleccion {

QVariant alumno()
{
    sesion().alumnoseleccionado.clear();
    ventanas::abreSeleccion(QStringLiteral("Tbrwalum"));
    return sesion().alumnoseleccionado.isEmpty() ? QVariant() : QVariant(sesion().alumnoseleccionado);
}

QVariant formaPago()
{
    sesion().formapagoseleccionada = 0;
    ventanas::abreSeleccion(QStringLiteral("Tbrwfpag"));
    return sesion().formapagoseleccionada != 0 ? QVariant(sesion().formapagoseleccionada) : QVariant();
}

QVariant profesor()
{
    sesion().profesorseleccionado = 0;
    ventanas::abreSeleccion(QStringLiteral("Tbrwprof"));
    return sesion().profesorseleccionado != 0 ? QVariant(sesion().profesorseleccionado) : QVariant();
}

QVariant cuentaContable()
{
    sesion().cuentaseleccionada.clear();
    ventanas::abreSeleccion(QStringLiteral("Tbrwcuent"));
    return sesion().cuentaseleccionada.isEmpty() ? QVariant() : QVariant(sesion().cuentaseleccionada);
}

QVariant grupo()
{
    sesion().gruposeleccionado = 0;
    ventanas::abreSeleccion(QStringLiteral("Tbrwgrupos"));
    return sesion().gruposeleccionado != 0 ? QVariant(sesion().gruposeleccionado) : QVariant();
}

QVariant bancoRemesa()
{
    sesion().bancoseleccionado = 0;
    ventanas::abreSeleccion(QStringLiteral("Tbrwbancb"));
    if (sesion().bancoseleccionado == 0)
        return {};
    return dm1()->dataset(QStringLiteral("bancosb")).field(QStringLiteral("Entidad")).value();
}

} // namespace eleccion
