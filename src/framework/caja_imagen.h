#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

// A picture box: shows a picture at a zoom in percent, scrolled when it is larger than the box.
class CajaImagen : public QScrollArea {
    Q_OBJECT
public:
    explicit CajaImagen(QWidget* parent = nullptr);

    void ponImagen(const QImage& imagen);
    void limpia();
    const QImage& imagen() const { return m_imagen; }

    // The picture's size on screen is its own times percent / 100 (at least 1 %).
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

Q_SIGNALS:
    void pulsada();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void muestra();

    QLabel* m_vista;
    QImage m_imagen;
    int m_zoom = 100;
};
