#pragma once

#include "framework/browse_window.h"

// The activities (classes), by code or by name, with their two teachers; codes are typed by the
// user. In pick mode the chosen code goes into actividadseleccionada.
class Tbrwacti : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Actividades"); }

    explicit Tbrwacti(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
};
