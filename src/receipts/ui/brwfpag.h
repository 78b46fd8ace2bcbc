#pragma once

#include "framework/browse_window.h"

// "Formas de pago": the payment methods in code or name order. A pick gives the method's code in
// formapagoseleccionada.
class Tbrwfpag : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Formas de pago"); }

    explicit Tbrwfpag(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void haceNuevo() override;
    void abreFicha() override;
    void guardaSeleccion() override;
    void claveChange(const QString& texto) override;
};
