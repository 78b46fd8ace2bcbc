#pragma once

#include <QVariant>

// The pickers of the academic dialogs: each clears its selection variable, opens its browser in
// pick mode and gives the code of the row picked (the browser's table stays on it), or a null
// value when nothing was picked.
QVariant eligeProfesor(); // Tbrwprof, profesorseleccionado
QVariant eligePrecio();   // Tbrwprec, precioseleccionado
// Tbrwgrupos, gruposeleccionado; opened through the window registry, as it lives elsewhere.
QVariant eligeGrupo();
bool hayEleccionGrupo();
QVariant eligeActividad(); // Tbrwacti, actividadseleccionada
QVariant eligeHermano();   // Tbrwhermanos, alumnoseleccionado
