#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace viewer {

// A picture read from a file or a field: the image, or the reader's error text.
struct PictureRead {
    QImage image;
    QString error; // "" when read

    bool ok() const { return error.isEmpty(); }
};

// Reads a picture file (a bitmap, an icon, or any other format the image readers know).
PictureRead readPictureFile(const QString& path);

// A field's bytes as a picture. No bytes is an empty picture, not an error.
PictureRead decodePicture(const QByteArray& bytes);

// A picture made into the bytes a field stores, or the writer's error (and no bytes).
struct PictureBytes {
    QByteArray bytes;
    QString error; // "" when made

    bool ok() const { return error.isEmpty(); }
};

// What a picture field stores: the picture drawn onto a white bitmap of its own width and height
// (an icon's transparent parts become white), as the bytes of a BMP file. No bytes for a null
// picture; the writer's error when the bitmap cannot be made or written.
PictureBytes pictureFieldBytes(const QImage& picture);

// Writes the picture as a BMP file; the writer's error text, or "" when written.
QString writePictureFile(const QImage& picture, const QString& path);

enum class PictureFailure {
    Format, // a field's content is not a picture
    Load,   // a picture file cannot be read
    Write,  // a picture file cannot be written
};

// The message of a failure: in English the error text alone; in Ukrainian the failure's first
// line, "Повідомлення:" and the error text in double quotes, lines separated by a carriage return.
QString pictureFailureText(PictureFailure failure, const QString& error, bool ukrainian);

// Tells a failure in the current language, through LangMessage kind 0.
void tellPictureFailure(PictureFailure failure, const QString& error);

} // namespace viewer
