#pragma once

#include "engine/session.h"
#include "support/gui_application.h"
#include "viewer/language_switch.h"

#include <QCoreApplication>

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
