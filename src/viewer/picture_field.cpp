/*
 * Moves pictures between files, field bytes and QImage. Both readers end in readFrom, and both
 * writers first flatten the picture through asBitmap, so a stored field and a saved file hold the
 * same opaque BMP. Failures travel as error text in the results; only tellPictureFailure shows a
 * message.
 */
#include "viewer/picture_field.h"

#include "viewer/lang_message.h"
#include "viewer/status_texts.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace viewer {

namespace {

PictureRead readFrom(QImageReader& reader)
{
    PictureRead read;
    read.image = reader.read();
    if (read.image.isNull())
        read.error = reader.errorString();
    return read;
}

// The picture drawn onto an opaque white bitmap of the same size; null when no bitmap of that size
// can be made.
QImage asBitmap(const QImage& picture)
{
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    // A new QImage holds undefined pixels, so without the fill the transparent parts would show
    // garbage instead of white.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, picture);
    return bitmap;
}

} // namespace

PictureRead readPictureFile(const QString& path)
{
    QImageReader reader(path);
    return readFrom(reader);
}

PictureRead decodePicture(const QByteArray& bytes)
{
    // The result has a null image while ok() is true, so a caller that needs a picture must test
    // the image as well.
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return readFrom(reader);
}

PictureBytes pictureFieldBytes(const QImage& picture)
{
    PictureBytes encoded;
    if (picture.isNull())
        return encoded;
    QBuffer buffer(&encoded.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(asBitmap(picture))) {
        encoded.error = writer.errorString();
        // A write that fails midway may have left part of a file in the buffer; clearing it keeps
        // an error from coming with bytes.
        encoded.bytes.clear();
    }
    return encoded;
}

QString writePictureFile(const QImage& picture, const QString& path)
{
    QImageWriter writer(path, "bmp");
    if (writer.write(asBitmap(picture)))
        return {};
    return writer.errorString();
}

QString pictureFailureText(PictureFailure failure, const QString& error, bool ukrainian)
{
    if (!ukrainian)
        return error;
    switch (failure) {
    case PictureFailure::Format:
        return engineFailureText(QStringLiteral("Неправильний формат графіки."), error, true);
    case PictureFailure::Load:
        return engineFailureText(QStringLiteral("Не можу завантажити файл."), error, true);
    // Leaves the switch for the return below, which also ends the function for a value outside the
    // enum.
    case PictureFailure::Write:
        break;
    }
    return engineFailureText(QStringLiteral("Не можу записати файл."), error, true);
}

void tellPictureFailure(PictureFailure failure, const QString& error)
{
    LangMessage(LangMessageKind::Error, pictureFailureText(failure, error, false),
                pictureFailureText(failure, error, true));
}

} // namespace viewer
