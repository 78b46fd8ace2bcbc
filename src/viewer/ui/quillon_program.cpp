/*
 * Joins the main window to the Reopen list, the help and the language switch through callbacks,
 * then runs the event loop and saves the settings. The callbacks hold references to locals of this
 * function, so they are good only while it runs.
 */
#include "viewer/ui/quillon_program.h"

#include "engine/session.h"
#include "viewer/language_switch.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/quillon_start.h"
#include "viewer/ui/reopen_menu.h"

#include <QApplication>

int runQuillon(const QStringList &arguments) {
    QuillonStart start(ViewerSettings::defaultPath(), QCoreApplication::applicationDirPath());
    engine::Session session;
    engine::Session::setCurrent(&session);
    int result = 0;
    {
        // The inner block destroys the form while the session is still alive and current.
        TForm1 form(session, start.settings());
        ReopenMenu *recent = start.keepRecent(form.reopenMenu());
        recent->setSession(
            [&form] {
                // Reports at most one open database, under the name its alias is shown by.
                return form.database() ? QStringList{form.accessAliases().shown(form.databaseName())} : QStringList();
            },
            [&form](const QString &name) { return form.accessAliases().isTemporary(name); });
        QObject::connect(recent, &ReopenMenu::reopenRequested, &form,
                         [&form](const QString &database) { form.OpeningBase(database); });
        form.recentDatabase = [recent](const QString &previous, const QString &opened) {
            recent->SetRecentMenu(previous);
            if (!opened.isEmpty())
                recent->remove(opened);
            recent->updateChecks();
        };
        form.languageSwitch = [](Language language) { switchLanguage(language); };
        start.fillHelpMenu(form.helpMenu(), &form);
        form.openHelp = [&start](const QString &topic) { start.help().topic(topic); };
        form.openAtFirstPaint(arguments);
        form.show();
        start.started();
        result = QApplication::exec();
        // Must come before the block ends: it reads the form's settings and the Reopen list, which
        // is a child of the form's menu.
        start.save(form.settings());
    }
    engine::Session::setCurrent(nullptr);
    return result;
}
