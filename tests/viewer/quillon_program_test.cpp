/*
 * Runs the whole program through runQuillon against a settings folder inside a temporary folder,
 * and checks what a command line and a stored settings file do to the main window and to the
 * settings left behind. runQuillon returns only when the program ends, so a polling timer started
 * beforehand finds the window, hands it to the test and closes it. Checks on the settings file
 * come after run returns, because the program saves on its way out.
 */
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "viewer/ui/quillon_program.h"
#include "viewer/viewer_settings.h"
#include "viewer_window_test.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class QuillonProgram : public ViewerWindowTest {
protected:
    // Declared first: the environment values below are built from its path, and members are
    // destroyed in reverse order, so the folder goes last.
    TempFolder folder;
    ScopedEnvironment settings{"PUMBREL_CONFIG_DIR", folder.filePath(QStringLiteral("settings"))};
    ScopedEnvironment engine{"PUMBREL_ENGINE_CONFIG", folder.filePath(QStringLiteral("settings/motor.ini"))};
    ScopedEnvironment console{"PUMBREL_MENSAJES_CONSOLA", QStringLiteral("1")};

    QString settingsFile() const { return folder.filePath(QStringLiteral("settings/quillon.ini")); }

    // Runs the program with a command line; `onShown` sees its main window once the window shows
    // the caption asked for (or the window as it stands after a while), and closes it.
    void run(const QStringList &arguments, const QString &caption, const std::function<void(QMainWindow &)> &onShown) {
        QTimer watch;
        // Counts only turns with a visible window under another caption. 500 turns of 10 ms give
        // about five seconds before the window is taken as it stands.
        int turns = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMainWindow *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
                    window = main;
            }
            if (!window || (window->windowTitle() != caption && ++turns < 500))
                return;
            // Stopped first, so a nested event loop in onShown or close cannot bring a second
            // timeout here.
            watch.stop();
            onShown(*window);
            window->close();
        });
        watch.start(10);
        runQuillon(arguments);
    }
};

} // namespace

TEST_F(QuillonProgram, ACommandLineFolderIsShownAndRememberedAtExit) {
    QDir(folder.path()).mkpath(QStringLiteral("My Data"));
    const QString data = folder.filePath(QStringLiteral("My Data"));
    QString shown;
    // The path with a space arrives as two arguments, ".../My" and "Data/orders.db". The caption
    // expects them joined by a space, with the file name dropped.
    run({folder.path() + QStringLiteral("/My"), QStringLiteral("Data/orders.db")}, QStringLiteral("Quillon - ") + data,
        [&shown](QMainWindow &window) { shown = window.windowTitle(); });
    EXPECT_EQ(shown, QStringLiteral("Quillon - ") + data);
    EXPECT_EQ(ViewerSettings::read(settingsFile()).recent, QStringList{data});
}

TEST_F(QuillonProgram, Language1AtStartShowsTheUkrainianMenu) {
    QDir().mkpath(folder.filePath(QStringLiteral("settings")));
    // No database is opened in this run, so the stored entry must come back unchanged.
    folder.writeFile(QStringLiteral("settings/quillon.ini"), "[Settings]\r\nLanguage=1\r\n[Recent]\r\n0=/nowhere\r\n");
    QStringList menus;
    run({}, QStringLiteral("Quillon"), [&menus](QMainWindow &window) {
        for (QAction *menu : window.menuBar()->actions())
            menus << menu->text();
    });
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.front(), QString::fromUtf8("&База"));
    const ViewerSettings back = ViewerSettings::read(settingsFile());
    EXPECT_EQ(back.language, Language::Ukrainian);
    EXPECT_EQ(back.recent, QStringList{"/nowhere"});
}
