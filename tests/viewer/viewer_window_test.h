#pragma once

#include "core/scripted_message_service.h"
#include "engine/database.h"
#include "engine/session.h"
#include "support/temp_folder.h"
#include "viewer/ui/main_window.h"
#include "support/gui_application.h"
#include "viewer/language_switch.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

#include <memory>

#include <gtest/gtest.h>

// A test of the viewer's windows: the application exists before the fixture's own widgets, and the
// run is English again afterwards (a test may switch to Ukrainian).
class ViewerWindowTest : public testing::Test {
protected:
    ViewerWindowTest() { guiApplication(); }
    void TearDown() override { toLanguage(Language::English); }

    // Switches and lets every window relabel itself, as the event loop would.
    static void toLanguage(Language language) {
        switchLanguage(language);
        QCoreApplication::sendPostedEvents();
    }
};

// An engine session on a motor.ini, the program's current one while the object lives (declare it
// before the windows that use it).
struct CurrentViewerSession {
    explicit CurrentViewerSession(const QString &motorIni) : session(motorIni) { engine::Session::setCurrent(&session); }
    ~CurrentViewerSession() { engine::Session::setCurrent(nullptr); }
    CurrentViewerSession(const CurrentViewerSession &) = delete;
    CurrentViewerSession &operator=(const CurrentViewerSession &) = delete;
    engine::Session session;
};

// The main window over a folder the test makes: scripted messages, the engine session on the
// folder's motor.ini and the window, torn down window first.
class ViewerFormTest : public ViewerWindowTest {
protected:
    void TearDown() override
    {
        ViewerWindowTest::TearDown();
        form.reset();
        engine::Session::setCurrent(nullptr);
        session.reset();
    }
    // <tmp>/<name>, made; its engine database for the test to fill (let it go before the window
    // opens the folder).
    std::unique_ptr<engine::Database> makeFolder(const QString &name)
    {
        folder = tmp.path() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        return engine::Database::openFolder(folder);
    }
    void makeForm(const ViewerSettings &settings = {})
    {
        if (!session) {
            session = std::make_unique<engine::Session>(tmp.filePath(QStringLiteral("motor.ini")));
            engine::Session::setCurrent(session.get());
        }
        form.reset();
        form = std::make_unique<TForm1>(*session, settings);
    }
    QAction *action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest &m : messages.messages())
            texts << m.text;
        return texts;
    }

    TempFolder tmp;
    QString folder;
    ScriptedMessageService messages;
    ScopedMessageService scoped{messages};
    std::unique_ptr<engine::Session> session;
    std::unique_ptr<TForm1> form;
};
