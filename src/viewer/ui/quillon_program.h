#pragma once

#include <QStringList>

// The table viewer from its start to its end, once the QApplication exists: the splash, the main
// window with its Reopen list, help and language switch, the message loop, and the settings written
// back when the window is gone. `arguments`: the command line without the program's name (a table
// path, opened at the window's first paint). Returns the message loop's result.
int runQuillon(const QStringList &arguments);
