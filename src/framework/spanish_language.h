#pragma once

// The programs speak Spanish whatever the desktop's language: Qt's own texts (the file, print and
// colour dialogs, the buttons of message boxes) come from Qt's Spanish catalogue, and dates,
// numbers and calendars follow Spain's conventions. Called once, right after the application is
// made, before any window. False when Qt's Spanish catalogue is not installed (its texts stay in
// English; the locale is Spanish all the same).
bool installSpanishLanguage();
