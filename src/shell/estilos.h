#pragma once

#include <QString>
#include <QVector>

#include <optional>

// The ten visual styles of the main window, numbered as the style menu's entries, and the one
// stored in "pumbrel.ini" of the data root ([Estilos] Estilo, default 0).

// The colours of one style, as "#rrggbb": bars and ribbon from `claro` (top) to `oscuro`
// (bottom), their `texto`, the `borde` between groups, `resalte` under the mouse and `activa`
// for the chosen ribbon page.
struct EstiloVisual {
    QString nombre;
    QString claro;
    QString oscuro;
    QString texto;
    QString borde;
    QString resalte;
    QString activa;
};

// Index = the style's number, 0 "Office 2007 Luna" to 9 "Windows 7".
const QVector<EstiloVisual>& estilosVisuales();

// "pumbrel.ini" of the data root.
QString ficheroIniPrograma();
// The stored style; nullopt when the number is outside 0 to 9 (the designed style stays).
std::optional<int> estiloGuardado();
// Writes the number; false when the file cannot be written.
bool guardaEstilo(int numero);
