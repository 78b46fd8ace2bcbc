#pragma once

#include "framework/browse_window.h"

// The price lists, by code or by name, with their twelve prices; codes are typed by the user. In
// pick mode the chosen code goes into precioseleccionado.
class Tbrwprec : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Precios"); }

    explicit Tbrwprec(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
};
