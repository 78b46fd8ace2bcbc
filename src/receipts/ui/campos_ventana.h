#pragma once

#include "framework/form_rows.h" // fechaConCalendario

#include <QString>

class QLineEdit;
class QWidget;

// Controls that the receipt windows build alike.

// A line edit named for its control, of at most `maximo` characters (0: any); a read-only one
// never takes the focus.
QLineEdit* lineaTexto(QWidget* padre, const char* nombre, int maximo = 0, bool soloLectura = false);

