#pragma once

#include "framework/browse_window.h"

// "Proveedores": the suppliers by code or by name. New suppliers are numbered by the house rule
// for codes; in pick mode the chosen code goes into proveedorseleccionado.
class Tbrwprov : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Proveedores"); }

    explicit Tbrwprov(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
    // On the code order the number made of the digits typed, on the name order the text.
    void claveChange(const QString& texto) override;
};
