#pragma once

#include "framework/ficha_maestra.h"

// "Cuentas": a ledger account's code and description.
class Tdlgcuent : public FichaMaestra {
    Q_OBJECT
public:
    explicit Tdlgcuent(QWidget* parent = nullptr);
};
