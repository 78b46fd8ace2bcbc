#pragma once

#include "framework/ficha_codigo.h"

class DbEdit;

// A price list: its code, its name and its twelve prices, cash ("Efectivo") and direct debit
// ("Domiciliado") for each periodicity. A price left empty stays empty.
class Tdlgprec : public FichaCodigoTecleado {
    Q_OBJECT
public:
    explicit Tdlgprec(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
};
