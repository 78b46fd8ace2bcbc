#pragma once

#include "framework/ficha_codigo.h"

class DbEdit;

// "Familias": a family's code, typed by the user, and its name.
class Tdlgfam : public FichaCodigoTecleado {
    Q_OBJECT
public:
    explicit Tdlgfam(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
};
