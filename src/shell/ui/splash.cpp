/*
 * Builds the loading window and shows it from its own constructor, so creating the object is
 * enough; the QApplication must exist by then.
 */
#include "shell/ui/splash.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

Tfcarga::Tfcarga() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Cargando ..."));
    setStyleSheet(QStringLiteral("QWidget { background: #a6caf0; } QLabel { color: #00264d; }"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Pumbrel"), this);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(QStringLiteral("Gestión de academias"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    auto* loading = new QLabel(QStringLiteral("Cargando ..."), this);
    loading->setAlignment(Qt::AlignCenter);
    auto* busy = new QProgressBar(this);
    // Equal limits make the bar a moving busy sign, as the progress is not known.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addWidget(loading);
    layout->addWidget(busy);
    resize(380, 200);
    // Needs the size set just above to centre on the free area; without a screen the position is
    // left as it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The main loop may not be running yet: without this the window could stay unpainted while the
    // program loads.
    QApplication::processEvents();
}
