#pragma once

#include <QString>

struct EstiloVisual;

// The style sheet that dresses the main window's menus, ribbon and status bar in a visual style.
QString hojaEstilo(const EstiloVisual& estilo);
