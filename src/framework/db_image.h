#pragma once

#include "framework/db_data_control.h"

#include <QLabel>
#include <QPixmap>

// A picture stored in a blob field, shown scaled to the label keeping its proportions.
class DbImage : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit DbImage(engine::DataSource *source = nullptr, const QString &fieldName = {},
                     QWidget *parent = nullptr);

    // Stores the bytes of a GIF, BMP, ICO, PNG or JPEG file. Any other file, or one that cannot
    // be read, gives "Error al cargar imagen" and writes nothing.
    bool loadFromFile(const QString &path);
    // Stores the clipboard's picture as PNG; false when the clipboard holds none.
    bool pasteFromClipboard();
    // Empties the field (hides QLabel::clear, which only empties the label).
    bool clear();
    // Writes the stored bytes to a file; false when there is no picture or the file cannot be written.
    bool saveToFile(const QString &path);

    // The stored picture at its own size; null when there is none.
    const QPixmap &picture() const { return m_picture; }

    // The box's minimum size, whatever the picture.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showField(const engine::Field *field) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScaled();

    QPixmap m_picture;
};
