#pragma once

#include "framework/browse_window.h"

// "Conceptos Grupos de gastos ": the expense groups by code or by description. New groups are
// numbered by the house rule for codes; in pick mode the chosen code goes into
// conceptoseleccionado.
class Tbrwcongi : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Conceptos de gastos"); }

    explicit Tbrwcongi(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
};
