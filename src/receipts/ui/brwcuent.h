#pragma once

#include "framework/browse_window.h"

// "Cuentas": the ledger accounts in code or name order, both searched by text. A pick gives the
// account's code in cuentaseleccionada.
class Tbrwcuent : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Cuentas contables"); }

    explicit Tbrwcuent(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void haceNuevo() override;
    void abreFicha() override;
    void guardaSeleccion() override;
};
