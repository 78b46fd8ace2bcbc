#pragma once

#include "framework/browse_window.h"

// "Familias": the article families by code or by name. A pick gives the family's code in
// familiaseleccionada.
class Tbrwfam : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Familias"); }

    explicit Tbrwfam(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
};
