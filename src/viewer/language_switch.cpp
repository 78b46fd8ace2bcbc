/*
 * Loads the Ukrainian catalogues once, on the first switch, and installs or removes them as the
 * language changes.
 */
#include "viewer/language_switch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

struct Catalogues {
    QTranslator viewer;
    QTranslator qt;
    bool viewerLoaded = false;
    bool qtLoaded = false;
};

Catalogues &catalogues() {
    // Never deleted: the application holds pointers to installed translators, so these must stay
    // alive as long as it does.
    static Catalogues *loaded = [] {
        auto *c = new Catalogues;
        c->viewerLoaded = c->viewer.load(QStringLiteral(":/i18n/quillon_uk.qm"));
        c->qtLoaded = c->qt.load(QStringLiteral("qtbase_uk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return c;
    }();
    return *loaded;
}

} // namespace

bool switchLanguage(Language language) {
    Catalogues &c = catalogues();
    setCurrentLanguage(language);
    QLocale::setDefault(language == Language::Ukrainian ? QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                                                        : QLocale(QLocale::English, QLocale::UnitedKingdom));
    if (language == Language::English) {
        QCoreApplication::removeTranslator(&c.qt);
        QCoreApplication::removeTranslator(&c.viewer);
        return true;
    }
    if (c.qtLoaded)
        QCoreApplication::installTranslator(&c.qt);
    // Installed after Qt's catalogue, so it is searched first: Qt asks the most recently installed
    // translator before the earlier ones.
    if (c.viewerLoaded)
        QCoreApplication::installTranslator(&c.viewer);
    // Qt's catalogue has no part in the result.
    return c.viewerLoaded;
}

const RunFormats &runFormats() {
    static const RunFormats formats;
    return formats;
}
