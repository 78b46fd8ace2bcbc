/*
 * Reads a picture on first request and keeps the result, failures included: a file created later
 * stays null.
 */
#include "printing/image_files.h"

#include <QDir>

namespace printing {

QImage ImageFiles::image(const QString& file)
{
    const QString path = QDir(m_folder).absoluteFilePath(file);
    auto it = m_images.constFind(path);
    if (it == m_images.constEnd())
        it = m_images.insert(path, QImage(path));
    return *it;
}

} // namespace printing
