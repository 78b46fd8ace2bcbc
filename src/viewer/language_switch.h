#pragma once

#include "viewer/language.h"

#include <QChar>
#include <QString>

// Switches the run's language (Options > Language, and at start for the stored one): the current
// language changes first, then Qt's locale follows it (the names of months, days and file types
// Qt's own dialogs show), then the viewer's Ukrainian catalogue (quillon_uk.qm, carried in the
// program) and Qt's own (qtbase_uk.qm: the buttons and texts of Qt's dialogs) are installed, or
// removed for English. Installing or removing a catalogue sends every widget a LanguageChange, on
// which each window redoes its texts.
// False when the viewer's catalogue cannot be loaded (its texts stay English); Qt's own catalogue
// missing from the system only leaves Qt's dialogs in English.
bool switchLanguage(Language language);

// The run's number and date formats, whatever the desktop's settings and the language: decimal
// comma, dates "dd.MM.yy" with dots, times with their seconds.
struct RunFormats {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QChar(0x00A0);
    QString shortDate = QStringLiteral("dd.MM.yy");
    QString time = QStringLiteral("HH:mm:ss");
};
const RunFormats& runFormats();
