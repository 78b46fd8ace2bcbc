/*
 * Finds the folders for settings and pictures, lists files and subfolders, and puts paths in a
 * form that can be compared. File masks are matched here rather than by QDir, to follow the
 * Windows rules for dots.
 */
#include "data/helpers_carpetas.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// '*' is any run of characters and '?' any single one; case is ignored.
bool matchesWildcards(QStringView name, QStringView pattern) {
    qsizetype n = 0, p = 0;
    qsizetype starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt >= 0) {
            // Going back to the latest star is enough; it takes in one more character each time.
            // With "a*bc" on "abbc", the star first covers nothing, "c" fails on the second "b",
            // and the star then takes the first "b".
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Windows extras: a final ".*" also matches names without an extension ("*.*" matches "LEEME"), and a
// final "." matches only names without one ("*.").
bool matchesWindowsMask(const QString &name, const QString &mask) {
    if (mask.endsWith(u".*"))
        return matchesWildcards(name, mask) || matchesWildcards(name, QStringView(mask).chopped(2));
    if (mask.endsWith(u'.'))
        return !name.contains(u'.') && matchesWildcards(name, QStringView(mask).chopped(1));
    return matchesWildcards(name, mask);
}

} // namespace

QString dirwindows() {
    QString folder = qEnvironmentVariable("PUMBREL_CONFIG_DIR");
    if (folder.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
        // A relative or empty XDG_CONFIG_HOME is passed over for ~/.config.
        const QString base = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.config");
        folder = base + QStringLiteral("/pumbrel");
    }
    folder = QDir::cleanPath(folder);
    // mkpath also succeeds on a folder that exists; an empty result means it could not be made.
    return QDir().mkpath(folder) ? folder : QString();
}

QString dirimagenes() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

QStringList listaficheros(const QString &mascara) {
    const qsizetype slash = mascara.lastIndexOf(u'/');
    // Without a slash the index is -1: the current folder is listed and mid(0) takes the whole
    // mask.
    const QString folder = slash >= 0 ? mascara.left(slash + 1) : QStringLiteral(".");
    QString mask = mascara.mid(slash + 1);
    if (mask.isEmpty())
        mask = QStringLiteral("*.*");

    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.removeIf([&mask](const QString &name) { return !matchesWindowsMask(name, mask); });
    return names;
}

QStringList listasubdirectorios(const QString &carpeta) {
    QStringList names =
        QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString &name) { return name.contains(u'.'); });
    return names;
}

QString rutaComparable(const QString &carpeta) {
    const QFileInfo info(carpeta);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty when nothing exists there; the cleaned absolute path then
    // serves, with symbolic links unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
