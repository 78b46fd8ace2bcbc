/*
 * Opens a browser to pick from and turns the outcome into a code. The session variable only tells
 * whether something was picked; the code itself comes from the current row of the browser's
 * dataset, so it is read straight after the browser returns.
 */
#include "academic/ui/selecciones.h"

#include "academic/ui/brwacti.h"
#include "academic/ui/brwhermanos.h"
#include "academic/ui/brwprec.h"
#include "academic/ui/brwprof.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/elecciones.h"
#include "framework/openers.h"
#include "framework/window_registry.h"

namespace {

QVariant codigoActual(const char* dataset, const char* campo)
{
    return dm1()->dataset(QLatin1String(dataset)).field(QLatin1String(campo)).value();
}

const QString kBrowserGrupos = QStringLiteral("Tbrwgrupos");

} // namespace

QVariant eligeProfesor()
{
    // Reset first, or closing the browser without a choice would pass off an earlier pick as new.
    // Here 0 means none; the text selections below use an empty string.
    sesion().profesorseleccionado = 0;
    abrirbrowse<Tbrwprof>(true);
    return sesion().profesorseleccionado != 0 ? codigoActual("prof", "CODIGO") : QVariant();
}

QVariant eligePrecio()
{
    sesion().precioseleccionado.clear();
    abrirbrowse<Tbrwprec>(true);
    return !sesion().precioseleccionado.isEmpty() ? codigoActual("prea", "Codigo") : QVariant();
}

QVariant eligeGrupo() { return eleccion::grupo(); }

// True once "Tbrwgrupos" is registered for picking, which registraVentanasAcademicas takes care
// of.
bool hayEleccionGrupo() { return ventanas::seleccionRegistrada(kBrowserGrupos); }

QVariant eligeActividad()
{
    sesion().actividadseleccionada.clear();
    abrirbrowse<Tbrwacti>(true);
    return !sesion().actividadseleccionada.isEmpty() ? codigoActual("acti", "Codigo") : QVariant();
}


QVariant eligeHermano()
{
    sesion().alumnoseleccionado.clear();
    abrirbrowse<Tbrwhermanos>(true);
    return !sesion().alumnoseleccionado.isEmpty() ? codigoActual("calu", "Codigo") : QVariant();
}
