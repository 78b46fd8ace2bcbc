#pragma once

#include <QString>
#include <QStringList>

// "descargas.txt" in the work folder: the remote names of the last FTP download, one per line.
// The FTP restore takes the archive named by the last line.
namespace lista_descargas {

QString ruta(const QString &carpetaTrabajo);

// The downloaded archive the last line names, in the work folder. The file is looked up without
// regard to case: downloads are saved in lower case while the list keeps the name as listed.
// Empty when there is no list or its last line is empty.
QString ultimoArchivo(const QString &carpetaTrabajo);

// Replaces the list with these names, one per line, in one step: a failure keeps the earlier list.
// False with the reason in error when it cannot be written.
bool escribe(const QString &carpetaTrabajo, const QStringList &nombres, QString *error = nullptr);

} // namespace lista_descargas
