/*
 * Adds three commands to a given menu, routes them to the help object and the about box, and
 * relabels them when the language changes.
 */
#include "viewer/ui/help_menu.h"

#include "viewer/ui/tabout_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

// Members are initialised in the order of their declaration, which puts Contents above Home Page
// in the menu.
HelpMenu::HelpMenu(QMenu *menu, ViewerHelp help, QWidget *window)
    : QObject(menu), m_help(std::move(help)), m_contents(menu->addAction(QString())),
      m_homePage(menu->addAction(QString())) {
    menu->addSeparator();
    m_about = menu->addAction(QString());
    connect(m_contents, &QAction::triggered, this, [this] { m_help.contents(); });
    connect(m_homePage, &QAction::triggered, this, [this] { m_help.homePage(); });
    connect(m_about, &QAction::triggered, this, [window] { TAboutBox::showAbout(window); });
    // The actions were created without text and get their first labels here.
    retranslate();
}

bool HelpMenu::event(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
}

void HelpMenu::retranslate() {
    // The main window's menu texts.
    const auto tr = [](const char *text) { return QCoreApplication::translate("TForm1", text); };
    m_contents->setText(tr("&Contents..."));
    m_homePage->setText(tr("&Home Page"));
    m_about->setText(tr("&About..."));
}
