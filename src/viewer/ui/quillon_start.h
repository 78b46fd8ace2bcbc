#pragma once

#include "core/message_service.h"
#include "viewer/ui/viewer_help.h"
#include "viewer/ui/viewer_message_service.h"
#include "viewer/viewer_settings.h"

#include <QString>

#include <memory>
#include <optional>

class QMenu;
class QWidget;
class ReopenMenu;
class TSplashForm;

// What the program does around its main window: at start the splash (which already speaks the
// stored language), the application title and picture, the viewer's messages, the run's formats
// and the settings; for the window the Reopen list and the Help menu; at the end the settings
// written back. Made right after the QApplication.
class QuillonStart {
public:
    // `settingsPath`: the settings file ("quillon.ini" in the user's settings folder);
    // `programFolder`: where the help files lie.
    QuillonStart(QString settingsPath, QString programFolder);
    ~QuillonStart();
    QuillonStart(const QuillonStart &) = delete;
    QuillonStart &operator=(const QuillonStart &) = delete;

    const ViewerSettings &settings() const { return m_settings; }
    const QString &settingsPath() const { return m_settingsPath; }
    TSplashForm *splash() const { return m_splash.get(); }
    const ViewerHelp &help() const { return m_help; }

    // Fills the window's Database > Reopen from the stored list and keeps it.
    ReopenMenu *keepRecent(QMenu *reopenMenu);
    ReopenMenu *recent() const { return m_recent; }
    // Fills the window's Help menu: Contents, Home Page, About.
    void fillHelpMenu(QMenu *helpMenu, QWidget *window);

    // The main window is up: the splash is hidden and freed.
    void started();

    // Write_Registry: the window's options, with the Reopen list, into the settings file; the
    // file's other sections (the search histories) stay. False when it cannot be written.
    bool save(ViewerSettings fromWindow) const;

private:
    QString m_settingsPath;
    ViewerHelp m_help;
    ViewerSettings m_settings;
    std::unique_ptr<TSplashForm> m_splash;
    ViewerMessageService m_messages;
    std::optional<ScopedMessageService> m_installedMessages;
    ReopenMenu *m_recent = nullptr;
};
