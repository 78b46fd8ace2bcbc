#pragma once

#include <QString>

// "descargas.txt" in the work folder: the remote names of the last FTP download, one per line.
// The FTP restore takes the archive named by the last line.
namespace lista_descargas {

QString ruta(const QString &carpetaTrabajo);

// The downloaded archive the last line names, in the work folder. The file is looked up without
// regard to case: downloads are saved in lower case while the list keeps the name as listed.
// Empty when there is no list or its last line is empty.
QString ultimoArchivo(const QString &carpetaTrabajo);

} // namespace lista_descargas
