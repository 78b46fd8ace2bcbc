#pragma once

#include "academic/ui/tira_letras.h"
#include "framework/browse_window.h"

// The teachers, by number or by name, with a tab strip under the grid that narrows the list to
// the names beginning with one letter. New teachers are numbered by the house rule for codes;
// in pick mode the chosen number goes into profesorseleccionado.
class Tbrwprof : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Profesores"); }

    explicit Tbrwprof(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    TiraLetras* TabSet1 = nullptr;
    void TabSet1Change(int pestana);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;
};
