/*
 * Shows a small modal box with a ProductPanel above a centred OK button; showAbout builds it on
 * the stack, so it is destroyed as soon as exec returns.
 */
#include "viewer/ui/tabout_box.h"

#include "viewer/ui/product_panel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent), m_panel(new ProductPanel(false, this)), m_ok(new QPushButton(QStringLiteral("OK"), this)) {
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(buttons);
    setWindowTitle(tr("About Quillon"));
    resize(340, 170);
}

void TAboutBox::showAbout(QWidget *parent) {
    TAboutBox box(parent);
    // move takes the top-left corner, so half the box is subtracted: a free area of 1920 by 1040
    // and a box of 340 by 170 give (959, 519) - (169, 84) = (790, 435).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.exec();
}

// The title is the one text this class passes through tr(); the OK caption is a fixed literal.
void TAboutBox::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("About Quillon"));
    QDialog::changeEvent(event);
}
