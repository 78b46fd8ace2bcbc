/*
 * Moves pictures between a blob field and the label: files and the clipboard go in as bytes
 * through writeValue(), and showField() decodes what the field holds into m_picture. The label
 * shows a scaled copy made by showScaled(), while m_picture keeps the full size. Each write is
 * followed by refresh(), whether it succeeded or not, so that the label follows the field and not
 * the attempt.
 */
#include "framework/db_image.h"

#include "core/message_service.h"
#include "engine/field.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Letter case does not matter. The empty format that QImageReader gives for unrecognised data is
// not in the list, so it fails here too.
bool isStorableFormat(const QByteArray &format) {
    static const QList<QByteArray> formats = {"gif", "bmp", "ico", "png", "jpeg", "jpg"};
    return formats.contains(format.toLower());
}

// The file's bytes when they are a picture of a storable format; empty otherwise.
QByteArray readPictureFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The reader works on the bytes alone, so the content decides and not the file's extension.
    // read() decodes the picture as well, which refuses a file with a good header and unreadable
    // pixels. What is returned is the file as it was, not re-encoded.
    if (!isStorableFormat(reader.format()) || reader.read().isNull())
        return {};
    return bytes;
}

} // namespace

DbImage::DbImage(engine::DataSource *source, const QString &fieldName, QWidget *parent)
    : QLabel(parent), DataControl(this) {
    setAlignment(Qt::AlignCenter);
    // The picture follows the label's size, not the other way round: the box asks a layout for
    // its own minimum whatever the picture, and takes more when there is room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(16, 16);
    setDataSource(source, fieldName);
}

// QLabel's own hint follows its pixmap. With that hint, the new pixmap set on each resize could
// make the layout change the size again.
QSize DbImage::sizeHint() const { return minimumSize(); }

QSize DbImage::minimumSizeHint() const { return minimumSize(); }

bool DbImage::loadFromFile(const QString &path) {
    // Asked before the file is opened, so a control that cannot be modified shows no error
    // message.
    if (!canModify())
        return false;
    const QByteArray bytes = readPictureFile(path);
    if (bytes.isEmpty()) {
        mensajeError(QStringLiteral("Error al cargar imagen"));
        return false;
    }
    const bool written = writeValue(bytes);
    refresh();
    return written;
}

bool DbImage::pasteFromClipboard() {
    if (!canModify())
        return false;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const bool written = writeValue(png);
    refresh();
    return written;
}

bool DbImage::clear() {
    const bool written = writeValue(QVariant());
    refresh();
    return written;
}

bool DbImage::saveToFile(const QString &path) {
    const engine::Field *bound = field();
    // An unbound control and an empty field both give empty bytes and return false silently; only
    // a failed open or write shows the message.
    const QByteArray bytes = bound ? bound->asBytes() : QByteArray();
    if (bytes.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        mensajeError(QStringLiteral("Error al guardar imagen"));
        return false;
    }
    return true;
}

void DbImage::showField(const engine::Field *field) {
    // Emptied first, so a null field or bytes that do not decode never leave the previous record's
    // picture on show.
    m_picture = QPixmap();
    if (field && !field->isNull())
        m_picture.loadFromData(field->asBytes());
    showScaled();
}

void DbImage::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    showScaled();
}

void DbImage::showScaled() {
    if (m_picture.isNull()) {
        // The class name is needed: a plain clear() would call DbImage::clear() and write null to
        // the field.
        QLabel::clear();
        return;
    }
    // Scaled from m_picture each time, so shrinking and growing the box loses no detail. A 400x200
    // picture in a 100x100 box is shown at 100x50.
    setPixmap(m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
