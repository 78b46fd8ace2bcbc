#pragma once

#include "framework/browse_window.h"

// "Hermanos": every student of the course, by code or by name, to pick a sibling from. Nothing
// is added, edited or deleted here; a double click or Enter picks the row's code (into
// alumnoseleccionado) and closes the list, opened to pick or not.
class Tbrwhermanos : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Alumnos"); }

    explicit Tbrwhermanos(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void haceEditar() override;
    void guardaSeleccion() override;
};
