#pragma once

// Reads the keys of one section straight from a settings file's bytes, without the program's own
// INI reader, to check what was really written.

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

inline QMap<QString, QString> seccionIni(const QString &path, const QString &section) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> keys;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
            inside = text.mid(1, text.size() - 2).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (inside && equals > 0)
            keys.insert(text.left(equals).trimmed(), text.mid(equals + 1).trimmed());
    }
    return keys;
}
