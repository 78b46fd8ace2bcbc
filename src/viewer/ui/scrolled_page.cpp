/*
 * Shows a large picture through a smaller panel by moving the label to negative positions inside
 * it. The scroll bars drive scrollPicture(), while a new picture size or a resized panel goes
 * through resetScrolling(), which works out both ranges again and returns to the origin.
 */
#include "viewer/ui/scrolled_page.h"

#include "viewer/report_sketch_geometry.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

ScrolledPage::ScrolledPage(QWidget *parent) : QWidget(parent) {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // The layout sizes the panel, so its resizes are caught by a filter.
    Panel1->installEventFilter(this);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar2 = new QScrollBar(Qt::Vertical, this);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(Panel1, 0, 0);
    grid->addWidget(ScrollBar2, 0, 1);
    grid->addWidget(ScrollBar1, 1, 0);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, &ScrolledPage::scrollPicture);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &ScrolledPage::scrollPicture);
}

void ScrolledPage::setPictureSize(const QSize &size) {
    Image1->resize(size);
    resetScrolling();
}

void ScrolledPage::setPicture(const QPixmap &picture) {
    // The label keeps its size here; the scroll ranges follow setPictureSize() alone.
    Image1->setPixmap(picture);
}

void ScrolledPage::resetScrolling() {
    const auto range = [](QScrollBar *bar, int picture, int panel) {
        // Without the block, changing a bar could call scrollPicture() while the other bar still
        // holds its old value. The single move below does it for both.
        const QSignalBlocker block(bar);
        bar->setMaximum(viewer::scrollMaximum(picture, panel));
        bar->setEnabled(picture > panel);
        bar->setValue(0);
    };
    range(ScrollBar1, Image1->width(), Panel1->width());
    range(ScrollBar2, Image1->height(), Panel1->height());
    Image1->move(0, 0);
}

void ScrolledPage::scrollPicture() {
    // Example: bar values 3 and 5 put the label at (-30, -50), so picture pixel (30, 50) lies at
    // the panel's top-left corner.
    Image1->move(-ScrollBar1->value() * scrollStep, -ScrollBar2->value() * scrollStep);
}

bool ScrolledPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Panel1 && event->type() == QEvent::Resize)
        resetScrolling();
    return QWidget::eventFilter(watched, event);
}
