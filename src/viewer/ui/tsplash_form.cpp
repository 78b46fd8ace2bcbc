/*
 * Builds the start-up window, taking the language straight from the settings file.
 */
#include "viewer/ui/tsplash_form.h"

#include "viewer/language_switch.h"
#include "viewer/ui/product_panel.h"
#include "viewer/viewer_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TSplashForm::TSplashForm(const QString &settingsPath)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    // The switch comes before the titles and the panel are made, so they are created under the
    // stored language.
    switchLanguage(ViewerSettings::readLanguage(settingsPath));
    QGuiApplication::setApplicationDisplayName(applicationTitle());
    setWindowTitle(applicationTitle());
    setStyleSheet(QStringLiteral("TSplashForm { background: #f4f1e6; border: 1px solid #5b4a2e; }"));
    // A QWidget subclass needs this attribute to paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    m_panel = new ProductPanel(true, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    setFixedSize(360, 170);
    // Centring relies on the fixed size set just above.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
