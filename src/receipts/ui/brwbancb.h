#pragma once

#include "framework/browse_window.h"

// "Entidades bancarias": the academy's own bank accounts, a list to choose one from (they are
// edited in the company parameters). Whether or not it was opened to pick, choosing a row fills
// entidadseleccionada (Entidad) and bancoseleccionado (Autonum) and closes the list; the bancosb
// cursor stays on the chosen row.
class Tbrwbancb : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Entidades bancarias"); }

    explicit Tbrwbancb(const OpcionesVentana& opciones, QWidget* parent = nullptr);

protected:
    void guardaSeleccion() override;
    // The list's only order, "Tarifa", has nothing to search.
    void claveChange(const QString&) override {}

private:
    void soloLista();
};
