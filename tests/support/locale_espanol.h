#pragma once

#include <QLocale>

#include <optional>
#include <string>

#include "support/scoped_environment.h"

// The desktop of a Spanish office for the test's duration: Qt's default locale Spanish (Spain) and
// the C library's locale es_ES.UTF-8 (decimal comma in printf and strtod). A machine without that
// locale gets it built with localedef, once, into a folder of the temporary directory that LOCPATH
// names. Everything comes back as it was when the object goes away.
class LocaleEspanol {
public:
    LocaleEspanol();
    ~LocaleEspanol();
    LocaleEspanol(const LocaleEspanol &) = delete;
    LocaleEspanol &operator=(const LocaleEspanol &) = delete;

    // Whether the C library took es_ES.UTF-8; empty when it did, else why not.
    const std::string &problema() const { return m_problema; }

private:
    QLocale m_qtAnterior;
    std::string m_cAnterior = "C";
    std::optional<ScopedEnvironment> m_locpath;
    std::string m_problema;
};

// Skips the test when the C library's Spanish locale cannot be had.
#define REQUIRE_LOCALE_ESPANOL(locale)                                                                            \
    if (!(locale).problema().empty())                                                                             \
    GTEST_SKIP() << (locale).problema()
