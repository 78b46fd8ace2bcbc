#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The students' photos: JPEG files in the photo folder named after the student's code, shrunk to
// a fixed frame when loaded, and the zoom that fits one into a picture box.
namespace foto_alumno {

// The frame a loaded picture is shrunk into before it is saved.
inline constexpr QSize kMarco{400, 285};

// The size a picture of `imagen` is saved at: the largest that fits in `marco` keeping its
// proportions (heights first, then widths, each rounded to the nearest pixel); a picture that
// already fits keeps its size.
QSize tamanoEnMarco(QSize imagen, QSize marco = kMarco);

// The zoom in percent that fits a picture of `imagen` into a box of `caja`, one percent short of
// touching its sides; none for a picture without pixels.
std::optional<int> zoomAjustado(QSize imagen, QSize caja);

// "V_" + code + "_" + the box's number + ".jpg". Only a code of letters and digits names a file:
// an empty one (every new student without a code would share it) or one with other characters
// gives none.
std::optional<QString> nombreFichero(const QString& codigo, QChar caja = QLatin1Char('1'));

// The path of a stored photo name inside `carpeta`, when the name is a bare file name (no folder,
// no "..") that can only point into that folder; empty otherwise.
QString rutaEnCarpeta(const QString& carpeta, const QString& foto);

// Reads the picture of `origen`, shrinks it into the frame and writes it as JPEG to `destino`,
// whole or not at all (an earlier file of that name stays until the new one is complete). False
// when the picture cannot be read, has no pixels, or the file cannot be written.
bool guardaReducida(const QString& origen, const QString& destino);

// The stored photo `foto` of `carpeta`; a null picture when the name is not a bare file name or
// the file cannot be read.
QImage lee(const QString& carpeta, const QString& foto);

} // namespace foto_alumno
