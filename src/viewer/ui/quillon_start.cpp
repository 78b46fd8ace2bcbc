/*
 * Sets up what surrounds the main window and writes the settings back at the end. Construction
 * shows the splash before it reads the settings, keepRecent() feeds the stored list to the menu,
 * and save() overlays that list and the current language on the window's options.
 */
#include "viewer/ui/quillon_start.h"

#include "framework/iconos.h"
#include "viewer/language_switch.h"
#include "viewer/ui/help_menu.h"
#include "viewer/ui/reopen_menu.h"
#include "viewer/ui/tsplash_form.h"

#include <QApplication>

QuillonStart::QuillonStart(QString settingsPath, QString programFolder)
    : m_settingsPath(std::move(settingsPath)), m_help(std::move(programFolder)) {
    m_splash = std::make_unique<TSplashForm>(m_settingsPath);
    m_splash->show();
    // The event loop is not running yet, so pending events are handled here to let the splash
    // paint.
    QApplication::processEvents();
    QApplication::setWindowIcon(iconoPropio(QStringLiteral("quillon")));
    // PUMBREL_MENSAJES_CONSOLA sends the messages to the console (runs with nobody at the screen).
    if (!qEnvironmentVariableIsSet("PUMBREL_MENSAJES_CONSOLA"))
        m_installedMessages.emplace(m_messages);
    m_settings = ViewerSettings::read(m_settingsPath);
}

QuillonStart::~QuillonStart() = default;

ReopenMenu *QuillonStart::keepRecent(QMenu *reopenMenu) {
    // The menu is the parent and owner; save() reads this pointer and so needs the menu alive.
    m_recent = new ReopenMenu(reopenMenu);
    m_recent->setItems(m_settings.recent);
    return m_recent;
}

void QuillonStart::fillHelpMenu(QMenu *helpMenu, QWidget *window) { new HelpMenu(helpMenu, m_help, window); }

void QuillonStart::started() {
    if (m_splash)
        m_splash->hide();
    m_splash.reset();
}

bool QuillonStart::save(ViewerSettings fromWindow) const {
    if (m_recent)
        fromWindow.recent = m_recent->items();
    fromWindow.language = currentLanguage();
    return fromWindow.write(m_settingsPath);
}
