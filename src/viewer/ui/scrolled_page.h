#pragma once

#include <QWidget>

class QLabel;
class QPixmap;
class QScrollBar;

// A page picture in a panel with a scroll bar on each side. Each scroll-bar unit moves the picture
// ten pixels; a bar is enabled only while the picture exceeds the panel its way, and both come back
// to the picture's origin whenever the picture or the panel changes size.
class ScrolledPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int scrollStep = 10; // picture pixels a scroll-bar unit moves

    explicit ScrolledPage(QWidget *parent = nullptr);

    // The panel the picture is seen through; other pictures may lie over it as its children.
    QWidget *panel() const { return Panel1; }

    // The picture's size, whatever is drawn on it; the scrolling starts again at its origin.
    void setPictureSize(const QSize &size);
    // What the picture shows, drawn from its origin and cut to its size.
    void setPicture(const QPixmap &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetScrolling();
    void scrollPicture();

    QWidget *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QScrollBar *ScrollBar1 = nullptr; // horizontal
    QScrollBar *ScrollBar2 = nullptr; // vertical
};
