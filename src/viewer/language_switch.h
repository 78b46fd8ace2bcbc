#pragma once

#include "viewer/language.h"

// Switches the run's language (Options > Language, and at start for the stored one): the current
// language changes first, then the viewer's Ukrainian catalogue (quillon_uk.qm, carried in the
// program) and Qt's own (qtbase_uk.qm: the buttons and texts of Qt's dialogs) are installed, or
// removed for English. Installing or removing a catalogue sends every widget a LanguageChange, on
// which each window redoes its texts.
// False when the viewer's catalogue cannot be loaded (its texts stay English); Qt's own catalogue
// missing from the system only leaves Qt's dialogs in English.
bool switchLanguage(Language language);

// The run's number and date formats, whatever the desktop's settings: decimal comma, dates
// "dd.MM.yy" with dots.
void setRunFormats();
