#pragma once

#include <QString>

// The table viewer speaks English or Ukrainian, switched at run time; the value is the one stored
// under "Language" in the settings.
enum class Language { English = 0, Ukrainian = 1 };

// The language of this run (English until a switch).
Language currentLanguage();
void setCurrentLanguage(Language language);

// The text of the current language.
QString languageText(const QString &english, const QString &ukrainian);

// The application title, the caption of every message and of the main window without a database.
QString applicationTitle();
