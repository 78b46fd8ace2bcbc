#pragma once

#include "framework/ficha_maestra.h"

// "Conceptos Grupos de gastos": an expense group's code and description. Leaving an empty code
// (except for "cancelar") returns to it without a message; a code that exists says so and keeps
// the dialog open.
class Tdlgcongi : public FichaMaestra {
    Q_OBJECT
public:
    explicit Tdlgcongi(QWidget* parent = nullptr);
};
