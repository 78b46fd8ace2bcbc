#pragma once

#include <QMdiArea>
#include <QPixmap>

// The main window's MDI area: its plain colour with, when one is given, a picture centred on it
// (the wallpaper).
class AreaFondo : public QMdiArea {
    Q_OBJECT
public:
    explicit AreaFondo(QWidget* parent = nullptr);

    // Loads the picture; a missing or unreadable file leaves the plain colour. True when loaded.
    bool cargaFondo(const QString& fichero);
    const QPixmap& fondo() const { return m_fondo; }

    // Places the minimised children side by side along the bottom edge.
    void organizaIconos();
    // Children that are not minimised, side by side (vertical) or one under the other.
    void mosaico(Qt::Orientation orientacion);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_fondo;
};
