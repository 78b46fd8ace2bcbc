#include "support/locale_espanol.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>

namespace {

const char *const kLocale = "es_ES.UTF-8";

// The folder for LOCPATH holding es_ES.UTF-8, built when missing; empty with `problema` set when it
// cannot be built. Several test processes may build it at once: each builds its own copy and
// renames it into place, and whoever finds the place taken uses the copy already there.
QString carpetaLocales(std::string *problema) {
    const QString carpeta = QDir::temp().filePath(QStringLiteral("pumbrel-locales-%1").arg(qEnvironmentVariable("USER")));
    const QString destino = QDir(carpeta).filePath(QLatin1String(kLocale));
    if (QFileInfo::exists(QDir(destino).filePath(QStringLiteral("LC_NUMERIC"))))
        return carpeta;
    QDir().mkpath(carpeta);
    QTemporaryDir obra(QDir(carpeta).filePath(QStringLiteral("obra-XXXXXX")));
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("es_ES"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     obra.filePath(QLatin1String(kLocale))});
    if (!localedef.waitForFinished(120000) || localedef.exitStatus() != QProcess::NormalExit ||
        localedef.exitCode() != 0) {
        *problema = "localedef no ha podido hacer es_ES.UTF-8 (el paquete locales de scripts/setup): " +
                    localedef.readAllStandardError().toStdString() + localedef.errorString().toStdString();
        return {};
    }
    if (!QDir().rename(obra.filePath(QLatin1String(kLocale)), destino) &&
        !QFileInfo::exists(QDir(destino).filePath(QStringLiteral("LC_NUMERIC")))) {
        *problema = "no se puede dejar es_ES.UTF-8 en " + destino.toStdString();
        return {};
    }
    return carpeta;
}

} // namespace

LocaleEspanol::LocaleEspanol() : m_qtAnterior(QLocale()) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    if (const char *anterior = std::setlocale(LC_ALL, nullptr))
        m_cAnterior = anterior;
    if (std::setlocale(LC_ALL, kLocale))
        return;
    const QString carpeta = carpetaLocales(&m_problema);
    if (carpeta.isEmpty())
        return;
    m_locpath.emplace("LOCPATH", carpeta);
    if (!std::setlocale(LC_ALL, kLocale))
        m_problema = "la biblioteca de C no acepta es_ES.UTF-8 de " + carpeta.toStdString();
}

LocaleEspanol::~LocaleEspanol() {
    std::setlocale(LC_ALL, m_cAnterior.c_str());
    m_locpath.reset();
    QLocale::setDefault(m_qtAnterior);
}
