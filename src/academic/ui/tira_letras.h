#pragma once

#include "academic/pestanas_letra.h"

#include <QTabBar>

class Twndbrowers;

// The tab strip under a browse window's grid: "*" shows every row, a letter the rows whose name
// begins with it. Choosing a tab selects the window's name index and ranges it; when anything
// else drops the range (another index, a print, New), the strip goes back to "*" so that it
// always says what the grid shows.
class TiraLetras : public QTabBar {
    Q_OBJECT
public:
    // `indiceNombre`: the entry of the window's index selector that orders by name.
    TiraLetras(Twndbrowers* ventana, int indiceNombre, Alfabeto alfabeto);

    // Applies a tab (the strip's currentChanged does it for the user's clicks).
    void aplica(int pestana);

private:
    void sigueRango();

    Twndbrowers* m_ventana;
    int m_indiceNombre;
    bool m_aplicando = false;
};
