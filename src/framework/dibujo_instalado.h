#pragma once

#include <QImage>
#include <QString>

#include <functional>

// A picture of our own drawing that the program keeps as a file the office may replace (in the
// program folder's "bmp"): written whole (BMP) when the file is not there; a file already there is
// left as it is, and the picture is then not drawn at all.
void instalaDibujo(const QString& fichero, const std::function<QImage()>& dibuja);
