#pragma once

#include "viewer/ui/viewer_help.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

// Fills the main window's Help menu: "&Contents..." (the help file of the current language at its
// contents), "&Home Page" and "&About...". Lives as long as the menu.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    HelpMenu(QMenu *menu, ViewerHelp help, QWidget *window);

    QAction *contents() const { return m_contents; }
    QAction *homePage() const { return m_homePage; }
    QAction *about() const { return m_about; }

protected:
    // The menu passes its LanguageChange on to its children.
    bool event(QEvent *event) override;

private:
    void retranslate();

    ViewerHelp m_help;
    QAction *m_contents;
    QAction *m_homePage;
    QAction *m_about;
};
