#pragma once

#include <QApplication>

// The one QApplication of a widget test program, made on first use (offscreen under CTest).
inline QApplication& guiApplication()
{
    static int argc = 1;
    static char name[] = "pruebas";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}
