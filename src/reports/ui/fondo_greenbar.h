#pragma once

#include <QImage>
#include <QString>

// The background of the predefined listings' tree: continuous listing paper with pale green bands
// ("greenbar.bmp"), our own drawing, kept in the program folder's "bmp" folder, where the office may
// put its own. The picture is one period of the pattern, tiled by whoever shows it.

QImage dibujaGreenbar();

// "bmp/greenbar.bmp" of the program folder.
QString ficheroGreenbar();

// Writes the picture when it is not there; one already there is left as it is.
void instalaFondoListados();
