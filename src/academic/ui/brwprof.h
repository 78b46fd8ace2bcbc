#pragma once

#include "framework/browse_window.h"

class QTabBar;

// The teachers, by number or by name, with a tab strip under the grid that narrows the list to
// the names beginning with one letter. New teachers are numbered by the house rule for codes;
// in pick mode the chosen number goes into profesorseleccionado.
class Tbrwprof : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Profesores"); }

    explicit Tbrwprof(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    QTabBar* TabSet1 = nullptr;
    void TabSet1Change(int pestana);

protected:
    void abreFicha() override;
    void guardaSeleccion() override;

private:
    // The name index's range goes whenever the index changes (index selector, F5, New): the
    // strip then goes back to "*" so that it always says what the grid shows.
    void sigueRango();

    bool m_aplicandoPestana = false;
};
