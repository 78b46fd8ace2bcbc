/*
 * Sets Spain's Spanish as the default locale, then loads and installs Qt's own translated texts
 * for the application.
 */
#include "framework/spanish_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installSpanishLanguage()
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QLocale::setDefault(spanish);
    // The static initialiser runs once, so later calls return the first outcome; the translator
    // belongs to the application, which must already exist.
    static QTranslator* qtTexts = [&spanish]() -> QTranslator* {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator))
            return translator;
        delete translator;
        return nullptr;
    }();
    return qtTexts != nullptr;
}
