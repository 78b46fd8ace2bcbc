/*
 * Keeps the run's language in one global that languageText() reads at each call, so a switch
 * affects only texts fetched afterwards.
 */
#include "viewer/language.h"

namespace {
Language g_language = Language::English;
}

Language currentLanguage() { return g_language; }

void setCurrentLanguage(Language language) { g_language = language; }

QString languageText(const QString &english, const QString &ukrainian) {
    return g_language == Language::Ukrainian ? ukrainian : english;
}

QString applicationTitle() { return QStringLiteral("Quillon"); }
