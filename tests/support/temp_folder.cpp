/*
 * Writes and reads files in a temporary folder, creating missing parent folders on a write.
 * Failures are recorded with ADD_FAILURE, which marks the test as failed but lets it run on, so
 * callers still get a path or an empty array.
 */
#include "temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempFolder::TempFolder() {
    if (!m_folder.isValid())
        ADD_FAILURE() << "no se pudo crear la carpeta temporal: " << m_folder.errorString().toStdString();
}

QString TempFolder::writeFile(const QString &name, const QByteArray &bytes) const {
    const QString path = filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "no se pudo escribir " << path.toStdString();
    return path;
}

QByteArray TempFolder::readFile(const QString &name) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no se pudo leer " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}
