#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace printing {

// The picture files of a template's components, each read from disk once. A relative name is
// taken from `folder`; a file that cannot be read gives a null image.
class ImageFiles {
public:
    explicit ImageFiles(QString folder) : m_folder(std::move(folder)) {}

    QImage image(const QString& file);

private:
    QString m_folder;
    QHash<QString, QImage> m_images; // by absolute path
};

} // namespace printing
