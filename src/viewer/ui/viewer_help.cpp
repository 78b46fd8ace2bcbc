/*
 * Turns each help request into a URL for the program folder and the language current at the call,
 * then returns the opener's result; an empty opener is replaced by QDesktopServices.
 */
#include "viewer/ui/viewer_help.h"

#include <QDesktopServices>

ViewerHelp::ViewerHelp(QString programFolder, Opener open)
    : m_folder(std::move(programFolder)),
      m_open(open ? std::move(open) : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })) {}

bool ViewerHelp::contents() const { return m_open(helpUrl(m_folder, currentLanguage())); }

bool ViewerHelp::topic(const QString &topic) const { return m_open(helpUrl(m_folder, currentLanguage(), topic)); }

bool ViewerHelp::homePage() const { return m_open(homePageUrl(m_folder, currentLanguage())); }
