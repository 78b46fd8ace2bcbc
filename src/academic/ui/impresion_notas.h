#pragma once

#include <QImage>
#include <QString>

namespace engine {
class Table;
}
namespace printing {
class Informe;
}

// The ticks of a printed marks sheet: "check1.bmp" (ticked) and "check2.bmp" (empty box) of the
// data root's "bmp" folder, our own drawings unless the office put its own there.

QImage dibujaMarca(bool marcada);
QString ficheroMarca(bool marcada);
// Writes both pictures when they are not there; pictures already there are left as they are.
void instalaDibujosNotas();

// Before each printing of the band "detalle", every tick picture the template has (by name, see
// notas::marcas) shows the tick of its field in the current row of `tmpn`. A template without
// that band, or without some of the pictures, prints without them.
void preparaMarcasNotas(printing::Informe& informe, engine::Table& tmpn);
