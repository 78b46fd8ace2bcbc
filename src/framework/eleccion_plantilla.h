#pragma once

#include <QString>

class QWidget;

// The report template the user chooses in the open dialog, from the folder and with the name
// proposed; empty when none was chosen.
QString eligePlantillaInforme(QWidget* parent, const QString& carpeta, const QString& propuesto);
