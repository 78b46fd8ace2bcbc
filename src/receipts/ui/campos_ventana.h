#pragma once

#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;

// Controls that the receipt windows build alike.

// A line edit named for its control, of at most `maximo` characters (0: any); a read-only one
// never takes the focus.
QLineEdit* lineaTexto(QWidget* padre, const char* nombre, int maximo = 0, bool soloLectura = false);

// A date named for its control, today to begin with, shown dd/MM/yyyy with its calendar.
QDateEdit* fechaConCalendario(QWidget* padre, const char* nombre);

// The report template the user chooses in the open dialog, from the folder and with the name
// proposed; empty when none was chosen.
QString eligePlantillaInforme(QWidget* parent, const QString& carpeta, const QString& propuesto);
