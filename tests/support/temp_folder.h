#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder removed with everything in it when the object goes away. Files are written and read
// back as raw bytes, independently of the code under test.
class TempFolder {
public:
    TempFolder();

    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Creates the file (and the folders leading to it) with exactly these bytes; returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_folder;
};
