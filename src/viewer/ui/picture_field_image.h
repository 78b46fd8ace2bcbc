#pragma once

#include "framework/db_data_control.h"

#include <QImage>
#include <QLabel>

// The picture viewer's image: the picture of one field of the current record at its own size, at
// the top-left corner with no border; the control takes the picture's size. A field whose content
// is not a picture shows nothing (readError() tells why).
class PictureFieldImage : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit PictureFieldImage(QWidget *parent = nullptr);

    // The picture shown; null when the field is empty, not a picture or unbound.
    const QImage &picture() const { return m_picture; }
    // The reader's error for a field whose content is not a picture; "" otherwise.
    const QString &readError() const { return m_readError; }

    // Stores the picture in the field as a bitmap of its own size (the dataset goes into edit).
    // A picture that cannot be made a bitmap writes nothing and gives the writer's error; "" when
    // it was made (a field refusing the value tells why itself).
    QString storePicture(const QImage &picture);
    // Empties the field; false when nothing was written.
    bool clearPicture();

signals:
    // The field was shown again (another record, another field, a write).
    void pictureShown();

protected:
    void showField(const engine::Field *field) override;

private:
    QImage m_picture;
    QString m_readError;
};
