/*
 * Carries a picture both ways between a field and the label. storePicture() encodes and writes,
 * clearPicture() writes a null value, and showField() decodes what the field holds and fits the
 * label to it.
 */
#include "viewer/ui/picture_field_image.h"

#include "engine/field.h"
#include "viewer/picture_field.h"

#include <QPixmap>

PictureFieldImage::PictureFieldImage(QWidget *parent) : QLabel(parent), DataControl(this) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PictureFieldImage::storePicture(const QImage &picture) {
    const viewer::PictureBytes encoded = viewer::pictureFieldBytes(picture);
    if (!encoded.ok())
        return encoded.error;
    writeValue(encoded.bytes);
    refresh();
    return {};
}

bool PictureFieldImage::clearPicture() {
    const bool written = writeValue(QVariant());
    refresh();
    return written;
}

void PictureFieldImage::showField(const engine::Field *field) {
    // A missing or null field skips decoding and yields a default result, so the image and error
    // of the previous record are both replaced.
    const viewer::PictureRead read =
        field && !field->isNull() ? viewer::decodePicture(field->asBytes()) : viewer::PictureRead{};
    m_picture = read.image;
    m_readError = read.error;
    if (m_picture.isNull()) {
        QLabel::clear();
        resize(0, 0);
    } else {
        setPixmap(QPixmap::fromImage(m_picture));
        resize(m_picture.size());
    }
    emit pictureShown();
}
