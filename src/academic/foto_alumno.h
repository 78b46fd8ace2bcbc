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
// proportions, never less than a pixel a side; a picture that already fits keeps its size.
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

// A picture loaded for a student still being edited. It waits, shrunk, in a file of its own in the
// photo folder and takes the place of the student's photo (replacing the file of that name) only
// when the student's row is saved; a cancelled or failed edit removes it, so the photo kept until
// then is never lost.
class FotoPendiente {
public:
    FotoPendiente() = default;
    FotoPendiente(const FotoPendiente&) = delete;
    FotoPendiente& operator=(const FotoPendiente&) = delete;
    ~FotoPendiente() { descarta(); }

    // Shrinks the picture of `origen` into a new waiting file of `carpeta` that is to become
    // `nombre`, in place of any picture waiting before. False, the picture waiting before left as
    // it was, when the new one cannot be read, has no pixels or cannot be written.
    bool prepara(const QString& origen, const QString& carpeta, const QString& nombre);
    bool pendiente() const { return !m_temporal.isEmpty(); }
    // The name the picture is to take, and the bare name it waits under in the folder.
    const QString& nombre() const { return m_nombre; }
    QString temporal() const;
    void cambiaNombre(const QString& nombre) { m_nombre = nombre; }
    // Puts the waiting picture in place under its name; false (the file removed) when it cannot.
    bool coloca();
    // Removes the waiting picture, if any.
    void descarta();

private:
    QString m_carpeta;
    QString m_temporal; // the whole path
    QString m_nombre;
};

// The stored photo `foto` of `carpeta`; a null picture when the name is not a bare file name or
// the file cannot be read.
QImage lee(const QString& carpeta, const QString& foto);

} // namespace foto_alumno
